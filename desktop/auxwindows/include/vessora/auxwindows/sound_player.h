#pragma once

// Sound output of the picture window, behind an interface so that the
// window's press rules can be checked without an audio device.

#include <QString>
#include <memory>

namespace vessora {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Starts the embedded sound `name` (see SoundResourcePath) and returns
  // without waiting for it. A sound still playing from an earlier call stops
  // when the new one starts. Failures are silent: nothing is reported.
  virtual void Play(const QString& name) = 0;
};

// Plays the embedded WAVs with the desktop's sound output. On Linux that is
// Qt Multimedia, which (with the dozens of libraries it brings) is loaded
// on the first Play(), from the sound module installed with the program, so
// that a start never pays for it; on Windows it is PlaySoundW from memory.
// Each sound is read once, on its first use, and kept. Needs a
// QGuiApplication and the UI thread; create and destroy it while the
// application object exists.
class ResourceSoundPlayer final : public SoundPlayer {
 public:
  ResourceSoundPlayer();
  ~ResourceSoundPlayer() override;
  ResourceSoundPlayer(const ResourceSoundPlayer&) = delete;
  ResourceSoundPlayer& operator=(const ResourceSoundPlayer&) = delete;

  // Silent when the resource does not exist, the sound output cannot be
  // had (the sound module cannot be loaded) or the desktop has no audio
  // output; otherwise stops the sound that was started last and starts this
  // one (playing begins once the sound is loaded, in the background).
  void Play(const QString& name) override;

 private:
  // The module's player; null until the first Play(), and after a failed
  // load.
  std::unique_ptr<SoundPlayer> FOutput;
  bool FLoadTried = false;
};

// The process-wide player behind PlayResourceSound. Made on first use and
// destroyed when the QCoreApplication is destroyed.
// Precondition: a QGuiApplication exists.
SoundPlayer& DefaultSoundPlayer();

}  // namespace vessora
