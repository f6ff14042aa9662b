#pragma once

// What each system's file of the colour scheme supplies to the shared part.

#include <functional>

#include "vessora/desktop/color_scheme.h"

namespace vessora::desktop {

// The scheme the system's own settings ask for (no override).
ColorScheme SystemColorScheme();

// Calls `changed` on the UI thread whenever the system's scheme may have
// changed, for the rest of the program; a second call adds nothing.
void WatchSystemColorScheme(std::function<void()> changed);

// Draws the frames of the windows, shown and to come, in `scheme` where the
// program draws them (Windows: the title bar); nothing elsewhere.
void ShowSchemeInWindowFrames(ColorScheme scheme);

}  // namespace vessora::desktop
