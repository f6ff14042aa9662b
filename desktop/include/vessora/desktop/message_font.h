#pragma once

// The desktop's general (message) font for every window of the application.
//
// Two steps: InitializeMessageFont() makes the desktop's font the default
// before any window exists; ApplyMessageFont() gives it, in one assignment
// each, to every top-level window once start-up has created them. A control
// with a font of its own (a fixed-pitch text box) keeps it.

class QFont;

namespace vessora {

// Call once after the QApplication exists and before any window is made:
// reads the desktop's general font into the shared font and makes it the
// application's default font. The font is read once; later changes on the
// desktop are not followed.
void InitializeMessageFont();

// The shared message font; before InitializeMessageFont() (or if it was never
// called) the application's font of that moment. Requires a QApplication;
// the font is released with it.
const QFont& SystemMessageFont();

// Gives SystemMessageFont() to every top-level widget that exists now, one
// assignment per window; windows made later get only the default font.
void ApplyMessageFont();

}  // namespace vessora
