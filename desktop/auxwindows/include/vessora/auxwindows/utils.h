#pragma once

// Small routines of the picture window: the hit test and sound by name, and
// the places of the embedded data in the Qt resource system.

#include <QString>

class QPoint;
class QRect;

namespace vessora {

// True exactly when rect.left() <= x <= rect.right() and
// rect.top() <= y <= rect.bottom(): every edge is inside, so the rectangle
// (188,195)-(203,210) covers 16 x 16 pixels. Signed comparisons; a rectangle
// whose right is left of its left (or bottom above top) contains nothing.
bool PointInRectInclusive(const QPoint& point, const QRect& rect);

// Starts the embedded sound `name` (e.g. "PIECE02") through
// DefaultSoundPlayer() and returns at once; a sound still playing stops.
// An unknown name, or a desktop without an audio output, gives silence.
// Precondition: a QGuiApplication exists; UI thread only.
void PlayResourceSound(const QString& name);

// The resource path of the embedded sound `name`: ":/vessora/sounds/NAME.wav".
// The file exists only for the five names the program ships.
QString SoundResourcePath(const QString& name);

// The resource path of the picture window's JPEG.
QString EggPictureResourcePath();

// Registers the embedded sounds and picture with the Qt resource system.
// Linking vessora_auxwindows registers them already, and TfrmEgg and
// the player call this themselves, so callers need it only to read the
// resources directly before any of those exists. Safe to call repeatedly.
void InitAuxWindowResources();

}  // namespace vessora
