#pragma once

// The one part of the sounds that differs per OS: the output that plays an
// embedded WAV.

#include <memory>

#include "vessora/auxwindows/sound_player.h"

namespace vessora {

// Makes the desktop's sound output: a player whose Play() takes a Qt
// resource path (":/vessora/sounds/NAME.wav") rather than a sound's name,
// starts the sound and returns, a new sound replacing one still playing.
// Null when the OS part cannot be had. Called once, on the first sound, on
// the UI thread; the player is deleted while the application object exists.
std::unique_ptr<SoundPlayer> MakeSoundOutput();

}  // namespace vessora
