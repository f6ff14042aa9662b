#include "vessora/auxwindows/egg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QtMath>
#include <chrono>
#include <limits>
#include <random>

#include "ui_egg.h"
#include "vessora/auxwindows/sound_player.h"
#include "vessora/auxwindows/utils.h"
#include "window_placement.h"

namespace vessora {

namespace {

// A fresh generator for each draw, seeded from the clock and the system's
// entropy, so that no state carries over from one opening to the next.
std::size_t PickRandomSound() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                     static_cast<std::uint32_t>(std::random_device{}())};
  std::mt19937 generator(seed);
  std::uniform_int_distribution<std::size_t> pick(0, TfrmEgg::kRandomSounds.size() - 1);
  return pick(generator);
}

}  // namespace

TfrmEgg::TfrmEgg(QWidget* parent, SoundPlayer* player)
    // Dialog frame: title and close box, no minimise or maximise.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TfrmEgg>()),
      FPlayer(player) {
  InitAuxWindowResources();
  ui->setupUi(this);
  setFixedSize(size());
  // The picture is decoded when the window is first shown: most runs of
  // the program never show it, and decoding it would delay every start.
  ui->Image1->installEventFilter(this);
  connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmEgg::~TfrmEgg() { ui->Image1->removeEventFilter(this); }

void TfrmEgg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(event);
}

QLabel* TfrmEgg::Image1() const { return ui->Image1; }
QPushButton* TfrmEgg::Button1() const { return ui->Button1; }

bool TfrmEgg::Execute() {
  ClickCounter = 0;
  CentreOnScreen(this);
  return exec() == QDialog::Accepted;
}

void TfrmEgg::Image1MouseDown(Qt::MouseButton /*Button*/, int X, int Y) {
  if (!PointInRectInclusive(QPoint(X, Y), kHitSquare)) {
    return;
  }
  SoundPlayer& player = FPlayer != nullptr ? *FPlayer : DefaultSoundPlayer();
  if (ClickCounter == 0) {
    player.Play(QString::fromLatin1(kRandomSounds[PickRandomSound()]));
  } else if (ClickCounter == 7) {
    player.Play(QString::fromLatin1(kEighthSound));
  }
  // Saturates rather than overflowing; only the first eight presses matter.
  if (ClickCounter < std::numeric_limits<std::int32_t>::max()) {
    ++ClickCounter;
  }
}

bool TfrmEgg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->Image1 && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    // The pixel under the press, also at fractional (scaled) positions.
    const QPointF at = press->position();
    Image1MouseDown(press->button(), qFloor(at.x()), qFloor(at.y()));
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmEgg::showEvent(QShowEvent* event) {
  if (ui->Image1->pixmap().isNull()) {
    ui->Image1->setPixmap(QPixmap(EggPictureResourcePath()));
  }
  QDialog::showEvent(event);
}

void TfrmEgg::keyPressEvent(QKeyEvent* event) {
  // The one button is also the cancel button, and its result is OK: Esc
  // closes with OK. Only the close box gives false.
  if (event->matches(QKeySequence::Cancel)) {
    ui->Button1->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vessora
