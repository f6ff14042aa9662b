#include "vessora/desktop/accessible_name.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>
#include <QString>

namespace vessora {
namespace {

QString* gName = nullptr;

void ReleaseName() {
  delete gName;
  gName = nullptr;
}

// Qt's application object with our name; Qt names it after the
// application name otherwise, which here is the taskbar's text.
class NamedApplication : public QAccessibleApplication {
 public:
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && gName != nullptr) return *gName;
    return QAccessibleApplication::text(t);
  }
};

QAccessibleInterface* ApplicationFactory(const QString& /*className*/, QObject* object) {
  if (object == nullptr || object != QCoreApplication::instance()) return nullptr;
  return new NamedApplication;
}

}  // namespace

void SetAccessibleApplicationName(const QString& name) {
  if (gName == nullptr) {
    gName = new QString(name);
    qAddPostRoutine(ReleaseName);
    QAccessible::installFactory(ApplicationFactory);
  } else {
    *gName = name;
  }
}

}  // namespace vessora
