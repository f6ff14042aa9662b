#include "mainwindow/screen_placement.h"

#include <algorithm>
#include <limits>

namespace vessora {
namespace {

// Enough of the title bar to grab it with the mouse.
constexpr int kGrabWidth = 48;
constexpr int kGrabHeight = 16;

long long DistanceSquared(const QPoint& point, const QRect& rect) {
  const long long dx = point.x() < rect.left()    ? rect.left() - point.x()
                       : point.x() > rect.right() ? point.x() - rect.right()
                                                  : 0;
  const long long dy = point.y() < rect.top()      ? rect.top() - point.y()
                       : point.y() > rect.bottom() ? point.y() - rect.bottom()
                                                   : 0;
  return dx * dx + dy * dy;
}

int Clamped(int position, int length, int screenStart, int screenLength) {
  if (length >= screenLength) return screenStart;
  return std::clamp(position, screenStart, screenStart + screenLength - length);
}

}  // namespace

QRect PlacedOnScreens(const QRect& window, const QList<QRect>& screens) {
  if (screens.isEmpty()) return window;
  const QRect titleStrip(window.left(), window.top(), window.width(),
                         std::min(kGrabHeight, window.height()));
  for (const QRect& screen : screens) {
    const QRect shown = titleStrip.intersected(screen);
    if (shown.width() >= std::min(kGrabWidth, window.width()) &&
        shown.height() >= titleStrip.height())
      return window;
  }
  const QRect* nearest = &screens.front();
  long long best = std::numeric_limits<long long>::max();
  for (const QRect& screen : screens) {
    const long long distance = DistanceSquared(window.center(), screen);
    if (distance < best) {
      best = distance;
      nearest = &screen;
    }
  }
  QRect moved = window;
  moved.moveTo(Clamped(window.left(), window.width(), nearest->left(), nearest->width()),
               Clamped(window.top(), window.height(), nearest->top(), nearest->height()));
  return moved;
}

}  // namespace vessora
