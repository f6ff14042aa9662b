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
  // A copy that travels with the program (the Windows package's
  // translations folder beside the executable) comes first; then Qt's own
  // folder, which on Linux is the distribution's.
  const QString folders[] = {
      QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
      QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  for (const QString& folder : folders) {
    // "qtbase" holds the widgets' and dialogs' texts; the "qt" catalogue
    // would only pull in the modules we do not use.
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(translator);
      return true;
    }
  }
  delete translator;
  return false;
}

}  // namespace vessora
