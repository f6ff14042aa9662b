// The sound module's player: Qt Multimedia's sound effects, one per sound,
// made on the sound's first use and kept.

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <map>
#include <memory>

#include "sound_module.h"

namespace vessora {
namespace {

class QtMultimediaOutput final : public SoundPlayer {
 public:
  void Play(const QString& resourcePath) override {
    // Without an output a sound effect could only fail, with console noise.
    if (QMediaDevices::defaultAudioOutput().isNull()) return;
    std::unique_ptr<QSoundEffect>& effect = FEffects[resourcePath];
    if (!effect) {
      effect = std::make_unique<QSoundEffect>();
      effect->setSource(QUrl(QStringLiteral("qrc") + resourcePath));
    }
    if (FCurrent != nullptr) FCurrent->stop();
    FCurrent = effect.get();
    // Starts at once when loaded, else as soon as loading ends.
    FCurrent->play();
  }

 private:
  std::map<QString, std::unique_ptr<QSoundEffect>> FEffects;
  QSoundEffect* FCurrent = nullptr;
};

}  // namespace
}  // namespace vessora

extern "C" Q_DECL_EXPORT vessora::SoundPlayer* vessora_create_sound_output() {
  return new vessora::QtMultimediaOutput;
}
