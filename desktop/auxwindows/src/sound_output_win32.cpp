// Windows: PlaySoundW straight from the WAV bytes in memory, asynchronous,
// as the system's own sounds are played; winmm is part of every Windows, so
// nothing is loaded on top of it.

#include <windows.h>
#include <mmsystem.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <map>

#include "sound_output.h"

namespace vessora {
namespace {

class PlaySoundOutput final : public SoundPlayer {
 public:
  PlaySoundOutput() = default;
  PlaySoundOutput(const PlaySoundOutput&) = delete;
  PlaySoundOutput& operator=(const PlaySoundOutput&) = delete;

  // The system plays from our bytes after PlaySoundW has returned; they go
  // only after it has been told to stop.
  ~PlaySoundOutput() override { PlaySoundW(nullptr, nullptr, 0); }

  void Play(const QString& resourcePath) override {
    // Each sound is read once and kept: the bytes of a sound that is still
    // playing must stay where they are.
    QByteArray& bytes = FSounds[resourcePath];
    if (bytes.isEmpty()) {
      QFile file(resourcePath);
      if (!file.open(QIODevice::ReadOnly)) return;
      bytes = file.readAll();
      if (bytes.isEmpty()) return;
    }
    // SND_ASYNC returns at once and stops a sound still playing;
    // SND_NODEFAULT keeps the system's default sound out when the bytes
    // cannot be played (no output device). The result is not looked at:
    // a sound that cannot play is silence.
    PlaySoundW(reinterpret_cast<LPCWSTR>(bytes.constData()), nullptr,
               SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
  }

 private:
  std::map<QString, QByteArray> FSounds;
};

}  // namespace

std::unique_ptr<SoundPlayer> MakeSoundOutput() { return std::make_unique<PlaySoundOutput>(); }

}  // namespace vessora
