// The picture window: the hit square, the press counter and its sounds, how
// the window closes, and the about text.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "vessora/auxwindows/about.h"
#include "vessora/auxwindows/egg.h"
#include "vessora/auxwindows/sound_player.h"
#include "vessora/auxwindows/utils.h"

using vessora::PointInRectInclusive;
using vessora::TfrmEgg;

namespace {

// Keeps each name in the order Play received it, so a test can check both how many sounds were
// asked for and which came first. Tests declare it before the TfrmEgg that gets its address, so it
// is destroyed after the window.
class RecordingPlayer final : public vessora::SoundPlayer {
 public:
  void Play(const QString& name) override { played << name; }
  QStringList played;
};

// Well within the square that hitSquare_data() spans: 195 lies between 188 and 203, and 200
// between 195 and 210.
const QPoint kInside(195, 200);

bool IsRandomSound(const QString& name) {
  for (const char* candidate : TfrmEgg::kRandomSounds) {
    if (name == QLatin1String(candidate)) {
      return true;
    }
  }
  return false;
}

enum class CloseBy { Button, EnterKey, EscKey, CloseBox };

}  // namespace

// The macro specialises a Qt template, so it must stand at global scope, after the enum and
// outside the unnamed namespace.
Q_DECLARE_METATYPE(CloseBy)

class TestEgg : public QObject {
  Q_OBJECT

 private slots:
  // First: every later test may have played a sound.
  void soundLibraryLoadsWithTheFirstSound();
  void hitSquare_data();
  void hitSquare();
  void pressSequence();
  void everyMouseButtonCounts_data();
  void everyMouseButtonCounts();
  void firstSoundCoversAllFour();
  void reopeningStartsAgain();
  void closing_data();
  void closing();
  void ownPlayerNeverBlocksCounting();
  void pictureShown();
  void aboutText();
};

// Whether Qt Multimedia is loaded into this process.
static bool MultimediaLoaded() {
  // Linux lists the files mapped into the process here. If it cannot be opened the answer is
  // false, which the last check of soundLibraryLoadsWithTheFirstSound() turns into a failure.
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

void TestEgg::soundLibraryLoadsWithTheFirstSound() {
  // A start (and a picture window that is never pressed) costs nothing of
  // Qt Multimedia; the first sound brings it in through the sound module.
#ifdef Q_OS_WIN
  QSKIP("Windows plays the sounds with winmm, which every process has loaded");
#endif
  // The order matters: window alone, unknown name, then a real sound. A library mapped by an
  // earlier step would still be there for the later checks.
  TfrmEgg egg;
  QVERIFY(!MultimediaLoaded());
  vessora::ResourceSoundPlayer player;
  player.Play(QStringLiteral("NO_SUCH_SOUND"));
  QVERIFY(!MultimediaLoaded());
  player.Play(QStringLiteral("PIECE02"));
  QVERIFY(MultimediaLoaded());
}

// Both edges belong to the square, so x runs from 188 to 203 and y from 195 to 210, 16 pixels each
// way. Four of the outside rows miss by a single pixel; the negative one catches a lost sign.
void TestEgg::hitSquare_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<bool>("inside");
  QTest::newRow("top left") << QPoint(188, 195) << true;
  QTest::newRow("top right") << QPoint(203, 195) << true;
  QTest::newRow("bottom left") << QPoint(188, 210) << true;
  QTest::newRow("bottom right") << QPoint(203, 210) << true;
  QTest::newRow("left of it") << QPoint(187, 195) << false;
  QTest::newRow("right of it") << QPoint(204, 200) << false;
  QTest::newRow("above") << QPoint(195, 194) << false;
  QTest::newRow("below") << QPoint(195, 211) << false;
  QTest::newRow("negative") << QPoint(-195, -200) << false;
}

void TestEgg::hitSquare() {
  QFETCH(QPoint, point);
  QFETCH(bool, inside);
  QCOMPARE(PointInRectInclusive(point, TfrmEgg::kHitSquare), inside);

  RecordingPlayer player;
  TfrmEgg egg(nullptr, &player);
  egg.Image1MouseDown(Qt::LeftButton, point.x(), point.y());
  QCOMPARE(egg.ClickCounter, inside ? 1 : 0);
  QCOMPARE(player.played.size(), inside ? 1 : 0);
}

void TestEgg::pressSequence() {
  RecordingPlayer player;
  TfrmEgg egg(nullptr, &player);
  QStringList afterPress[12];
  for (int press = 0; press < 12; ++press) {
    egg.Image1MouseDown(Qt::LeftButton, kInside.x(), kInside.y());
    // Presses outside between them change nothing.
    egg.Image1MouseDown(Qt::LeftButton, 10, 10);
    // A snapshot of all sounds so far: index n holds the state after n + 1 inside presses, so
    // afterPress[7] belongs to the eighth.
    afterPress[press] = player.played;
  }
  // 12 and not 24, because the press at (10, 10) in each round is not counted.
  QCOMPARE(egg.ClickCounter, 12);
  QCOMPARE(afterPress[0].size(), 1);
  QVERIFY2(IsRandomSound(afterPress[0][0]), qPrintable(afterPress[0][0]));
  // Presses two to seven are silent, the eighth plays PISSES01, later ones
  // are silent again.
  QCOMPARE(afterPress[6].size(), 1);
  QCOMPARE(afterPress[7].size(), 2);
  QCOMPARE(afterPress[7][1], QStringLiteral("PISSES01"));
  QCOMPARE(afterPress[11].size(), 2);
}

void TestEgg::everyMouseButtonCounts_data() {
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::newRow("left") << Qt::LeftButton;
  QTest::newRow("right") << Qt::RightButton;
  QTest::newRow("middle") << Qt::MiddleButton;
}

void TestEgg::everyMouseButtonCounts() {
  QFETCH(Qt::MouseButton, button);
  RecordingPlayer player;
  TfrmEgg egg(nullptr, &player);
  egg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&egg));
  // Real presses on the picture, in its own coordinates.
  QTest::mousePress(egg.Image1(), button, {}, QPoint(187, 195));
  QCOMPARE(egg.ClickCounter, 0);
  // The picture sits at (8, 8) in the window. If window coordinates were used by mistake, this
  // corner would become (211, 218) and miss, while (187, 195) would become (195, 203) and hit, so
  // the two presses tell the systems apart.
  QTest::mousePress(egg.Image1(), button, {}, QPoint(203, 210));
  QCOMPARE(egg.ClickCounter, 1);
  QCOMPARE(player.played.size(), 1);
}

void TestEgg::firstSoundCoversAllFour() {
  // 200 first presses all missing one of four equally likely sounds has a
  // chance of about 1e-24.
  RecordingPlayer player;
  TfrmEgg egg(nullptr, &player);
  for (int opening = 0; opening < 200; ++opening) {
    // Makes the next press a first press again; without it only the first and the eighth of the
    // 200 would play anything.
    egg.ClickCounter = 0;
    egg.Image1MouseDown(Qt::LeftButton, kInside.x(), kInside.y());
  }
  // The set drops repeats and order, so the comparison fails for a missing sound and also for an
  // unexpected fifth one.
  const QSet<QString> heard(player.played.cbegin(), player.played.cend());
  QCOMPARE(heard, (QSet<QString>{"PIECE02", "IMGOOD12", "JONES04", "SSNORM02"}));
}

void TestEgg::reopeningStartsAgain() {
  RecordingPlayer player;
  TfrmEgg egg(nullptr, &player);
  QList<int> counterOnShow;
  QList<QStringList> soundsPerOpening;
  for (int opening = 0; opening < 2; ++opening) {
    // Queued before Execute(), which returns only once the window is closed; the timer fires in
    // its event loop. The captured locals outlive the call for the same reason.
    QTimer::singleShot(0, &egg, [&] {
      counterOnShow << egg.ClickCounter;
      player.played.clear();
      for (int press = 0; press < 9; ++press) {
        QTest::mousePress(egg.Image1(), Qt::LeftButton, {}, kInside);
      }
      soundsPerOpening << player.played;
      egg.Button1()->click();
    });
    QVERIFY(egg.Execute());
  }
  // The first opening ends after nine presses, so the second zero shows that opening resets the
  // counter. Two entries also prove that the lambda ran both times.
  QCOMPARE(counterOnShow, (QList<int>{0, 0}));
  for (const QStringList& sounds : soundsPerOpening) {
    QCOMPARE(sounds.size(), 2);
    QVERIFY(IsRandomSound(sounds[0]));
    QCOMPARE(sounds[1], QStringLiteral("PISSES01"));
  }
}

void TestEgg::closing_data() {
  QTest::addColumn<CloseBy>("closeBy");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("button") << CloseBy::Button << true;
  QTest::newRow("Enter") << CloseBy::EnterKey << true;
  // Esc gives true like the button, unlike QDialog's own handling, which rejects. Only the close
  // box gives false.
  QTest::newRow("Esc") << CloseBy::EscKey << true;
  QTest::newRow("close box") << CloseBy::CloseBox << false;
}

void TestEgg::closing() {
  QFETCH(CloseBy, closeBy);
  QFETCH(bool, accepted);
  RecordingPlayer player;
  TfrmEgg egg(nullptr, &player);
  QTimer::singleShot(0, &egg, [&] {
    switch (closeBy) {
      case CloseBy::Button:
        QTest::mouseClick(egg.Button1(), Qt::LeftButton);
        break;
      case CloseBy::EnterKey:
        QTest::keyClick(&egg, Qt::Key_Return);
        break;
      case CloseBy::EscKey:
        QTest::keyClick(&egg, Qt::Key_Escape);
        break;
      case CloseBy::CloseBox:
        egg.close();
        break;
    }
  });
  QCOMPARE(egg.Execute(), accepted);
  QVERIFY(!egg.isVisible());
}

void TestEgg::ownPlayerNeverBlocksCounting() {
  // The program's real player: an unknown sound is silence, and whether a
  // sound can play here (the test machine may have no audio output) does not
  // change the counting.
  vessora::ResourceSoundPlayer player;
  player.Play(QStringLiteral("NO_SUCH_SOUND"));
  TfrmEgg egg(nullptr, &player);
  // Nine presses go past the eighth, so both the random sound and PISSES01 are requested from the
  // real player.
  for (int press = 0; press < 9; ++press) {
    egg.Image1MouseDown(Qt::RightButton, kInside.x(), kInside.y());
  }
  QCOMPARE(egg.ClickCounter, 9);
  vessora::PlayResourceSound(QStringLiteral("NO_SUCH_SOUND"));
}

void TestEgg::pictureShown() {
  TfrmEgg egg;
  // Decoded only for the window that shows it, not at every start.
  QVERIFY(egg.Image1()->pixmap().isNull());
  egg.show();
  const QPixmap picture = egg.Image1()->pixmap();
  QCOMPARE(picture.size(), QSize(300, 448));
  QCOMPARE(egg.Image1()->geometry(), QRect(8, 8, 300, 448));
  // Equal minimum and maximum fix the window's size. The picture ends at 8 + 300 = 308 across and
  // 8 + 448 = 456 down, leaving 9 and 42 pixels.
  QCOMPARE(egg.minimumSize(), QSize(317, 498));
  QCOMPARE(egg.maximumSize(), QSize(317, 498));
}

void TestEgg::aboutText() {
  const QStringList lines = vessora::AboutText().split(QLatin1Char('\n'));
  const QStringList fixed{
      "Vessora 1.6.4.1版后续更新概要:",
      "",
      "+ 增加了 .ogm章节提取",
      "+ 增加了 命令行支持",
      "+ 增加了 进度指示器",
      "+ 增加了 过程控制",
      "+ 增加了 章节提取",
      "+ 增加了 语言-ID显示",
      "",
  };
  // Strictly more lines, so that last() below cannot be the blank line closing the fixed part.
  QVERIFY(lines.size() > fixed.size());
  QCOMPARE(lines.mid(0, fixed.size()), fixed);
  QVERIFY(lines.last().contains(QLatin1String("the Vessora contributors")));
  QVERIFY(lines.mid(fixed.size()).join(QLatin1Char(' ')).contains(QLatin1String("GPL-3.0-or-later")));
  // Splitting at the line feed alone would leave a carriage return at the end of a line.
  QVERIFY(!vessora::AboutText().contains(QLatin1Char('\r')));
}

QTEST_MAIN(TestEgg)
#include "egg_test.moc"
