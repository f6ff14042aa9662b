// The batch preview and the about button as the main window drives them:
// what reaches the command list window, and the about text on the first
// press only, the picture window on every later one.

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "frmmain_harness.h"
#include "vessora/auxwindows/egg.h"
#include "vessora/auxwindows/sound_player.h"
#include "vessora/auxwindows/textview.h"
#include "vessora/model/extractor.h"

using namespace vessora;
using namespace vessora::testing;

namespace {

// Records what would be played instead of playing it.
class SilentPlayer : public SoundPlayer {
 public:
  void Play(const QString& name) override { played << name; }
  QStringList played;
};

// Runs `action` on the modal window that opens next, once it shows.
void WhenModalShows(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      WhenModalShows(action);  // not up yet: look again on the next turn
      return;
    }
    action(modal);
  });
}

}  // namespace

class FrmMainAuxTest : public QObject {
  Q_OBJECT

 private slots:
  void batchWithoutCheckedLineShowsNoCommands();
  void batchShowsTheCommandsOfTheCheckedLines();
  void copiedCommandsRunAsAShellScript();
  void aboutShowsTheTextOnceThenThePicture();
};

void FrmMainAuxTest::batchWithoutCheckedLineShowsNoCommands() {
  Harness h(Media(QStringLiteral("basic.mkv")));
  TfrmTextView view(h.form.get());
  h.form->SetAuxWindows(&view, nullptr);
  QString shown;
  WhenModalShows([&](QWidget*) {
    shown = view.Memo1()->toPlainText();
    view.Button2()->click();
  });
  h.form->btnBatchClick();
  // Every line ends in a line break, the last one too.
  QCOMPARE(shown, QStringLiteral("没有处理命令!\n"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("没有处理命令!\n"));
}

void FrmMainAuxTest::batchShowsTheCommandsOfTheCheckedLines() {
  Harness h(Media(QStringLiteral("basic.mkv")));
  TfrmTextView view(h.form.get());
  h.form->SetAuxWindows(&view, nullptr);
  // An earlier preview's line, which this one must not show.
  h.Check(0);
  h.form->DoExtract(true);
  QCOMPARE(h.form->Extractor()->Commands().size(), std::size_t(1));
  h.Check(0, false);
  h.Check(3);
  h.Check(4);
  h.Check(6);
  QString shown;
  WhenModalShows([&](QWidget*) {
    shown = view.Memo1()->toPlainText();
    view.Button1()->click();  // close without copying
  });
  h.form->btnBatchClick();
  const auto& commands = h.form->Extractor()->Commands();
  QCOMPARE(commands.size(), std::size_t(3));
  QVERIFY(QString::fromStdString(commands[0]).contains(QStringLiteral(" tracks ")));
  QVERIFY(QString::fromStdString(commands[1]).contains(QStringLiteral(" attachments ")));
  QVERIFY(QString::fromStdString(commands[2]).contains(QStringLiteral(" chapters ")));
  QCOMPARE(shown.count(QLatin1Char('\n')), 3);
  QVERIFY(shown.endsWith(QLatin1Char('\n')));
  QVERIFY(!shown.contains(QStringLiteral("_track1_")));
  // A preview runs nothing and leaves the window idle.
  QVERIFY(!h.form->Extractor()->IsProcessActive());
  QVERIFY(!h.form->Timer1.isActive());
}

void FrmMainAuxTest::copiedCommandsRunAsAShellScript() {
  Harness h(Media(QStringLiteral("basic.mkv")));
  TfrmTextView view(h.form.get());
  h.form->SetAuxWindows(&view, nullptr);
  const QDir out(h.dir.filePath(QStringLiteral("out")));
  QVERIFY(out.mkpath(QStringLiteral(".")));
  h.Get<QLineEdit>("edOutput")->setText(out.path());
  for (int line : {2, 5, 6}) h.Check(line);
  WhenModalShows([&](QWidget*) { view.Button2()->click(); });
  h.form->btnBatchClick();

  // Pasted into a script as they are, the lines must make exactly the files
  // a run would, the last line's too.
  QFile script(h.dir.filePath(QStringLiteral("extract.sh")));
  QVERIFY(script.open(QIODevice::WriteOnly));
  script.write(QGuiApplication::clipboard()->text().toUtf8());
  script.close();
  QProcess sh;
  sh.start(QStringLiteral("sh"), {script.fileName()});
  QVERIFY(sh.waitForFinished(60000));
  QCOMPARE(sh.exitCode(), 0);
  QCOMPARE(out.entryList(QDir::Files, QDir::Name),
           (QStringList{"basic_chapters.xml", "basic_track3_jpn.aac", "notes.txt"}));
}

void FrmMainAuxTest::aboutShowsTheTextOnceThenThePicture() {
  Harness h(Media(QStringLiteral("basic.mkv")));
  SilentPlayer player;
  TfrmEgg egg(h.form.get(), &player);
  h.form->SetAuxWindows(nullptr, &egg);

  QVERIFY(!h.form->AboutShown());
  h.form->Button1Click();
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].caption, QStringLiteral("概 要..."));
  QCOMPARE(h.rec.messages[0].icon, QMessageBox::Information);
  QVERIFY(h.rec.messages[0].text.startsWith(QStringLiteral("Vessora 1.6.4.1版后续更新概要:\n")));
  QVERIFY(h.form->AboutShown());

  for (int press = 0; press < 2; ++press) {
    bool opened = false;
    WhenModalShows([&](QWidget* modal) {
      opened = modal == &egg;
      egg.reject();  // the close box: the about button treats it like OK
    });
    h.form->Button1Click();
    QVERIFY(opened);
    QCOMPARE(h.rec.messages.size(), 1);  // no second about text
  }
}

QTEST_MAIN(FrmMainAuxTest)
#include "frmmain_aux_test.moc"
