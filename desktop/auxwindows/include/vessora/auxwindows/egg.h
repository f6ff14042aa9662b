#pragma once

// The hidden picture window that the about button opens from its second
// press on. Presses in a small square of the picture play sounds: the first
// in each opening a random one of four, the eighth PISSES01.

#include <QDialog>
#include <QRect>
#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class TfrmEgg;
}

namespace vessora {

class SoundPlayer;

class TfrmEgg : public QDialog {
 public:
  // The square of the picture that reacts, both corners inclusive.
  static constexpr QRect kHitSquare{QPoint(188, 195), QPoint(203, 210)};
  // The first press in each opening plays one of these, picked uniformly.
  static constexpr std::array<const char*, 4> kRandomSounds{"PIECE02", "IMGOOD12", "JONES04",
                                                            "SSNORM02"};
  // Played by the eighth press in one opening.
  static constexpr const char* kEighthSound = "PISSES01";

  // Made once, hidden, at start-up and reused. `player` must outlive the
  // window; null means DefaultSoundPlayer().
  explicit TfrmEgg(QWidget* parent = nullptr, SoundPlayer* player = nullptr);
  ~TfrmEgg() override;

  // Resets ClickCounter, shows the window modally at the centre of the
  // screen and waits until it closes. Returns true when it was closed with
  // "祈祷吧!" (or Enter, or Esc), false when the close box closed it.
  bool Execute();

  // A press on the picture at (X, Y), in the picture's own pixels, with any
  // mouse button (the button is not looked at). Outside kHitSquare nothing
  // happens; inside, the press sounds as described above and counts.
  void Image1MouseDown(Qt::MouseButton Button, int X, int Y);

  // Presses inside the square since the window was last opened.
  std::int32_t ClickCounter = 0;

  QLabel* Image1() const;
  QPushButton* Button1() const;

 protected:
  // Retranslates the window's texts when the interface language changes.
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Loads the picture on the first showing.
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::TfrmEgg> ui;
  SoundPlayer* FPlayer;
};

}  // namespace vessora
