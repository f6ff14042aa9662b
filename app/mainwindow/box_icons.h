#pragma once

// The pictures of the check-all and uncheck-all buttons: stacked boxes,
// empty or with a check mark, drawn at run time so that no image files have
// to travel with the program.

#include <QIcon>

namespace vessora {

// A 16 x 16 icon (with a 32 x 32 form for high-density screens) of stacked
// boxes; the front box holds a check mark when `checkMark` is true.
QIcon StackedBoxesIcon(bool checkMark);

}  // namespace vessora
