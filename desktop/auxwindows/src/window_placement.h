#pragma once

class QWidget;

namespace vessora {

// Moves the hidden top-level `window` so that it shows at the centre of the
// available area of its parent's screen (its own screen without a parent).
// Moving it explicitly keeps QDialog from centring it over the parent
// instead.
void CentreOnScreen(QWidget* window);

}  // namespace vessora
