#include "vessora/desktop/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vessora {

bool InstallQtTranslations() {
  // The interface is Chinese by design, not by the desktop's locale, so the
  // language is fixed here rather than taken from QLocale::system().
  const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
  // Owned by the application, so it lives exactly as long as the texts it
  // translates may be asked for.
  auto* translator = new QTranslator(QCoreApplication::instance());
  // "qtbase" holds the widgets' and dialogs' texts; the "qt" catalogue
  // would only pull in the modules we do not use.
  if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace vessora
