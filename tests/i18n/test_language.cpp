// Linked into every Qt test program: installs the translations of the
// language VESSORA_TEST_LANGUAGE names ("zh_CN", "zh_TW", "en"; unset: the
// system's) as soon as the application object exists, the way the
// programs install the language of their settings at start. The window
// suites check the Chinese texts, so CTest names zh_CN for them.

#include <QCoreApplication>

#include "vessora/i18n/qt_language.h"

namespace {

void InstallTestLanguage() {
  vessora::i18n::InstallTranslations(
      vessora::i18n::ChooseLanguage(qEnvironmentVariable("VESSORA_TEST_LANGUAGE")));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallTestLanguage)
