#pragma once

// The desktop's light or dark colour scheme, which the windows follow.
//
// Linux: the settings portal's org.freedesktop.appearance "color-scheme"
// (1: prefers dark); where the portal says nothing, the GTK theme
// ($GTK_THEME, else gtk-theme-name and gtk-application-prefer-dark-theme of
// ~/.config/gtk-3.0/settings.ini) whose name ends in "-dark" or ":dark".
// Windows: AppsUseLightTheme under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize
// (0: dark). On both, the environment variable VESSORA_COLOR_SCHEME
// ("dark" or "light") overrides what the desktop says, for tests and for a
// desktop that says nothing.
//
// A process-wide service that never fails: a desktop that cannot be asked
// counts as light.

namespace vessora {

enum class ColorScheme { Light, Dark };

// The scheme the desktop asks for at this moment.
ColorScheme DesktopColorScheme();

// Under a dark scheme, gives the application the Fusion style and a dark
// palette in which every text, frame, check box and focus mark keeps its
// contrast, and (Windows) every window a dark title bar; under a light
// one, the platform's own style and palette. Call after the QApplication
// exists and before any window is made: from then on the windows also
// follow a change of the desktop's scheme while the program runs (the
// portal's SettingChanged signal, Windows' WM_SETTINGCHANGE of
// "ImmersiveColorSet"). Calling it again applies the scheme of the moment.
void FollowColorScheme();

}  // namespace vessora
