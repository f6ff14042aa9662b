#pragma once

// The pictures of the check-all and uncheck-all buttons: stacked boxes,
// empty or with a check mark, drawn at run time from the palette, so that
// they show under a light and a dark theme alike and no image files have to
// travel with the program.

#include <QIcon>

class QPalette;

namespace vessora {

// A 16 x 16 icon (with a 32 x 32 form for high-density screens) of stacked
// boxes in the colours of `palette` (frames in its window text, faces in
// its base colour, the back ones shaded toward the window colour); the front
// box holds a check mark in the text colour when `checkMark` is true. The
// disabled form uses the palette's disabled group.
QIcon StackedBoxesIcon(bool checkMark, const QPalette& palette);

}  // namespace vessora
