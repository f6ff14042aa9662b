#pragma once

// The window program's side of the interface language: Qt's translators
// for our texts (the .qm files built from translations/*.ts and embedded in
// the program) and for Qt's own (file dialogs, standard buttons, the
// context menus of text fields).

#include <QLocale>

#include "vessora/i18n/language.h"

namespace vessora::i18n {

// The system's choice: the first of QLocale::system().uiLanguages() that we
// have (on Linux from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, on Windows
// the user's display languages), else English.
Language SystemLanguage();

// The language named by `setting` (a Language= value), else the system's.
Language ChooseLanguage(const QString& setting);

// The locale whose texts a language stands for (zh_CN, zh_TW, en_US).
QLocale LocaleOf(Language language);

// Makes `language` the application's: removes the translators installed by
// an earlier call and installs ours and Qt's for `language` (none for
// English, whose texts are the sources). Installing and removing
// translators sends QEvent::LanguageChange to every widget, which
// retranslates itself there. Qt's own texts are read from the folder
// "translations" beside the executable (where the Windows package puts
// qtbase_*.qm) or else Qt's translations folder (Debian:
// qt6-translations-l10n); without them Qt's texts stay English. Returns
// false when our own translation could not be loaded. Call with the
// QCoreApplication in place.
bool InstallTranslations(Language language);

// The language of the last InstallTranslations() call; English before.
Language CurrentLanguage();

}  // namespace vessora::i18n
