#pragma once

// What each system's file of the colour scheme supplies to the shared part.

#include "vessora/desktop/color_scheme.h"

namespace vessora::desktop {

// The scheme the system's own settings ask for (no override).
ColorScheme SystemColorScheme();

// What the system needs besides the style and the palette under a dark
// scheme (Windows: dark title bars); nothing elsewhere.
void FollowDarkSchemeInWindowFrames();

}  // namespace vessora::desktop
