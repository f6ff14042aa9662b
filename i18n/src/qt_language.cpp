#include "vessora/i18n/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace vessora::i18n {
namespace {

// Owned by the application object, so they live exactly as long as the
// texts they translate may be asked for.
struct Installed {
  QTranslator* ours = nullptr;
  QTranslator* qts = nullptr;
  Language language = Language::English;
};
Installed gInstalled;

void Remove(QTranslator*& translator) {
  if (translator == nullptr) return;
  QCoreApplication::removeTranslator(translator);
  delete translator;
  translator = nullptr;
}

QTranslator* Load(const QString& name, const QStringList& folders) {
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  for (const QString& folder : folders) {
    if (translator->load(name, folder)) {
      QCoreApplication::installTranslator(translator.get());
      return translator.release();
    }
  }
  return nullptr;
}

}  // namespace

Language SystemLanguage() {
  std::vector<std::string> tags;
  for (const QString& tag : QLocale::system().uiLanguages()) tags.push_back(tag.toStdString());
  return LanguageFromTags(tags);
}

Language ChooseLanguage(const QString& setting) {
  if (const std::optional<Language> chosen = LanguageFromCode(setting.toStdString())) return *chosen;
  return SystemLanguage();
}

QLocale LocaleOf(Language language) {
  switch (language) {
    case Language::SimplifiedChinese:
      return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    case Language::TraditionalChinese:
      return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    case Language::English:
      break;
  }
  return QLocale(QLocale::English, QLocale::UnitedStates);
}

bool InstallTranslations(Language language) {
  Remove(gInstalled.ours);
  Remove(gInstalled.qts);
  gInstalled.language = language;
  if (language == Language::English) return true;
  const QString code = QString::fromLatin1(CodeOf(language));
  // "qtbase" holds the widgets' and dialogs' texts; the "qt" catalogue
  // would only pull in the modules we do not use. A copy that travels with
  // the program comes first; then Qt's own folder, which on Linux is the
  // distribution's.
  gInstalled.qts = Load(QStringLiteral("qtbase_") + code,
                        {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
  // Installed last, so it is asked first.
  gInstalled.ours = Load(QStringLiteral("vessora_") + code, {QStringLiteral(":/vessora/i18n")});
  return gInstalled.ours != nullptr;
}

Language CurrentLanguage() { return gInstalled.language; }

}  // namespace vessora::i18n
