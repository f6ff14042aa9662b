#include "vessora/desktop/accessible_name.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QComboBox>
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

// A drop-down list with its name from its label. What a screen reader
// needs besides: the current entry as the value, the popup list as the one
// child (whose entries are read when it opens), and the actions to open
// and close it.
class DropDownList : public QAccessibleWidget {
 public:
  explicit DropDownList(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QComboBox* Box() const { return static_cast<QComboBox*>(object()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Box()->currentText();
    // Name: the accessible name, else the buddy label's text.
    return QAccessibleWidget::text(t);
  }

  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == Box()->view() ? 0 : -1;
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = Box()->view()->isVisible();
    s.collapsed = !s.expanded;
    return s;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == showMenuAction() || name == pressAction()) {
      if (Box()->view()->isVisible())
        Box()->hidePopup();
      else
        Box()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(name);
  }
};

QAccessibleInterface* DropDownListFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QComboBox")) return nullptr;
  auto* box = qobject_cast<QComboBox*>(object);
  // An editable box is named by its text field; Qt's own serves it.
  if (box == nullptr || box->isEditable()) return nullptr;
  return new DropDownList(box);
}

}  // namespace

void NameDropDownListsByTheirLabels() { QAccessible::installFactory(DropDownListFactory); }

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
