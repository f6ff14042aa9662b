#include "common/window_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace vessora {

bool TakeWindowKey(QWidget* window, const QKeyEvent* key, bool running, QAbstractButton* abort,
                   QPushButton* defaultButton) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier) return false;
  // Esc aborts a running extraction, as the abort button does.
  if (key->key() == Qt::Key_Escape && running) {
    if (abort->isEnabled()) abort->click();
    return true;
  }
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // Enter presses the focused push button, otherwise the default button.
  auto* target = qobject_cast<QPushButton*>(QApplication::focusWidget());
  if (!target || target->window() != window) target = defaultButton;
  if (target->isEnabled() && target->isVisible()) target->click();
  return true;
}

}  // namespace vessora
