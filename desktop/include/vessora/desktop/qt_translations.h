#pragma once

// Qt's own texts (the file dialog, the folder browser, the standard buttons
// of message boxes, the context menus of text boxes) in the interface's
// language, Simplified Chinese, whatever language the desktop runs in.

namespace vessora {

// Installs Qt's translations for Simplified Chinese into the application,
// from the folder "translations" beside the executable (where the Windows
// package puts qtbase_zh_CN.qm) or else Qt's translations folder (Debian:
// qt6-translations-l10n). Call once
// after the QApplication exists and before any window is made. Returns
// false, changing nothing, when the translation files are not installed:
// Qt's texts then stay English.
bool InstallQtTranslations();

}  // namespace vessora
