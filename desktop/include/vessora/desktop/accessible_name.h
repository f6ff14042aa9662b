#pragma once

// The name under which screen readers list the application.

class QString;

namespace vessora {

// Makes `name` the application's accessible name (the root of its
// accessibility tree, which AT-SPI lists among the desktop's applications),
// whatever QCoreApplication::applicationName() says. Call once after the
// QApplication exists and before the first window is shown.
void SetAccessibleApplicationName(const QString& name);

// Makes screen readers name a drop-down list (a QComboBox that cannot be
// edited) by its accessible name, or else by the label whose buddy it is,
// and give its current entry as its value. (Qt on Linux names it by its
// current entry, so that "xml" is announced instead of "Chapter format".)
// Call once after the QApplication exists and before the first window is
// shown.
void NameDropDownListsByTheirLabels();

}  // namespace vessora
