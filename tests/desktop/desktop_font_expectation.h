#pragma once

// Where each desktop keeps its font for message text, read by the test on
// its own, so that the font the module chose can be checked against it.

#include <QFont>

namespace vessora {

// Fails the running test (QtTest) unless `font` is the desktop's message font.
void VerifyIsDesktopMessageFont(const QFont& font);

}  // namespace vessora
