// Linux: Qt Multimedia, from the sound module beside the program (see
// sound_module.h), so that a start never pays for loading it.

#include <QCoreApplication>
#include <QLibrary>
#include <QString>

#include "sound_module.h"
#include "sound_output.h"

namespace vessora {

std::unique_ptr<SoundPlayer> MakeSoundOutput() {
  // The module's place relative to the executable is the same in the build
  // tree and in an installation. It stays loaded for the rest of the
  // process: the players it made live on.
  QLibrary module(QCoreApplication::applicationDirPath() +
                  QStringLiteral("/" VESSORA_SOUND_MODULE));
  auto create = reinterpret_cast<CreateSoundOutputFunction>(
      module.resolve(kCreateSoundOutputSymbol));
  if (create == nullptr) return nullptr;
  return std::unique_ptr<SoundPlayer>(create());
}

}  // namespace vessora
