#pragma once

// The one part of the message font that differs per OS: where the desktop
// keeps it.

#include <QFont>

namespace vessora {

// The desktop's font for message and dialog text, read now. Requires a
// QGuiApplication. Where the desktop names none, Qt's general font.
QFont ReadDesktopMessageFont();

}  // namespace vessora
