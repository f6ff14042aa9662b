#include "window_placement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace vessora {

void CentreOnScreen(QWidget* window) {
  QWidget* parent = window->parentWidget();
  QScreen* screen = parent != nullptr ? parent->screen() : window->screen();
  if (screen == nullptr) {
    return;
  }
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace vessora
