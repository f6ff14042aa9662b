#pragma once

// The sound module: a shared library beside the program (the build's and
// the installation's <libdir>/vessora) that holds everything linking Qt
// Multimedia, loaded with QLibrary on the first sound.

#include "vessora/auxwindows/sound_player.h"

namespace vessora {

// The module's one exported function, by this name: makes a player whose
// Play() takes a Qt resource path (":/vessora/sounds/NAME.wav") rather than
// a sound's name. The caller owns the player and deletes it while the
// application object exists.
inline constexpr const char* kCreateSoundOutputSymbol = "vessora_create_sound_output";
using CreateSoundOutputFunction = SoundPlayer* (*)();

}  // namespace vessora
