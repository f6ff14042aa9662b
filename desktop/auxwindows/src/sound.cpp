#include <QCoreApplication>
#include <QFile>
#include <QPoint>
#include <QRect>

#include "sound_output.h"
#include "vessora/auxwindows/sound_player.h"
#include "vessora/auxwindows/utils.h"

// Q_INIT_RESOURCE declares the registration function where it is used, so
// it must be used outside any namespace.
static void RegisterAuxWindowResources() { Q_INIT_RESOURCE(vessora_auxwindows); }

namespace vessora {

void InitAuxWindowResources() { RegisterAuxWindowResources(); }

QString SoundResourcePath(const QString& name) {
  return QStringLiteral(":/vessora/sounds/") + name + QStringLiteral(".wav");
}

QString EggPictureResourcePath() { return QStringLiteral(":/vessora/pictures/egg.jpg"); }

bool PointInRectInclusive(const QPoint& point, const QRect& rect) {
  return rect.left() <= point.x() && point.x() <= rect.right() && rect.top() <= point.y() &&
         point.y() <= rect.bottom();
}

ResourceSoundPlayer::ResourceSoundPlayer() { InitAuxWindowResources(); }

ResourceSoundPlayer::~ResourceSoundPlayer() = default;

void ResourceSoundPlayer::Play(const QString& name) {
  const QString path = SoundResourcePath(name);
  if (!QFile::exists(path)) {
    return;
  }
  if (!FLoadTried) {
    FLoadTried = true;
    FOutput = MakeSoundOutput();
  }
  if (FOutput) {
    FOutput->Play(path);
  }
}

namespace {

ResourceSoundPlayer* gDefaultPlayer = nullptr;

void DestroyDefaultPlayer() {
  delete gDefaultPlayer;
  gDefaultPlayer = nullptr;
}

}  // namespace

SoundPlayer& DefaultSoundPlayer() {
  if (gDefaultPlayer == nullptr) {
    gDefaultPlayer = new ResourceSoundPlayer;
    // Sound effects must go while the application object still exists,
    // not at static destruction.
    qAddPostRoutine(DestroyDefaultPlayer);
  }
  return *gDefaultPlayer;
}

void PlayResourceSound(const QString& name) { DefaultSoundPlayer().Play(name); }

}  // namespace vessora
