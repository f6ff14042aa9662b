#pragma once

// The keys both windows take before their focused control, as a form's key
// preview does: each window filters the application's key presses through
// this.

class QAbstractButton;
class QKeyEvent;
class QObject;
class QPushButton;
class QWidget;

namespace vessora {

// For a key pressed in `window` without modifiers (the keypad's aside), on
// its way to `watched` (the focused control first, then each parent the
// control passes it on to): Esc presses `abort` (when enabled) while
// `running`; Enter in a text field (a line edit, a spin box, an editable
// combo box, a text edit) is the field's own (it confirms what was typed)
// and goes no further; any other Enter presses the focused push or tool
// button of the window, otherwise `defaultButton`, when that is enabled
// and visible.
// Returns whether the key was taken; any other key is left to the control.
bool TakeWindowKey(QWidget* window, const QObject* watched, const QKeyEvent* key, bool running,
                   QAbstractButton* abort, QPushButton* defaultButton);

}  // namespace vessora
