#pragma once

// The name under which screen readers list the application.

class QString;

namespace vessora {

// Makes `name` the application's accessible name (the root of its
// accessibility tree, which AT-SPI lists among the desktop's applications),
// whatever QCoreApplication::applicationName() says. Call once after the
// QApplication exists and before the first window is shown.
void SetAccessibleApplicationName(const QString& name);

}  // namespace vessora
