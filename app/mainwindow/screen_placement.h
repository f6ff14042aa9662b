#pragma once

// Where a window with a stored position goes when the screen it was on is
// no longer there (a monitor unplugged, a laptop off its dock, a smaller
// resolution): onto the nearest screen that is, so that it never opens
// where nobody can see or reach it.

#include <QList>
#include <QRect>

namespace vessora {

// `window` (position and size) moved onto the nearest of `screens` (their
// available areas) unless its top strip, where the title bar is, already
// shows on one of them. Nearest: the screen closest to the window's centre.
// A moved window lies wholly on that screen where it fits, else at its top
// left; its size never changes. No screens: `window` as it is.
QRect PlacedOnScreens(const QRect& window, const QList<QRect>& screens);

}  // namespace vessora
