// Linux: Qt's platform services (xdg-open and the desktop portal) and the
// window system's bell.

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include "vessora/desktop/shell.h"

namespace vessora {

bool OpenWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

void DefaultBeep() { QApplication::beep(); }

}  // namespace vessora
