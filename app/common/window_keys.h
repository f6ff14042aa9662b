#pragma once

// The keys both windows take before their focused control, as a form's key
// preview does: each window filters the application's key presses through
// this.

class QAbstractButton;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace vessora {

// For a key pressed in `window` without modifiers (the keypad's aside):
// Esc presses `abort` (when enabled) while `running`; Enter presses the
// focused push button of the window, otherwise `defaultButton`, when that
// is enabled and visible. Returns whether the key was taken; any other key
// is left to the control.
bool TakeWindowKey(QWidget* window, const QKeyEvent* key, bool running, QAbstractButton* abort,
                   QPushButton* defaultButton);

}  // namespace vessora
