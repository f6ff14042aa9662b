// Opening real files made by the test run, the item list, the keys and the
// hotkey handler.

#include <QTest>
#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "frmmain_harness.h"
#include "vessora/platform/system.h"

using namespace vessora;
using namespace vessora::testing;

namespace {

// A tool folder whose mkvinfo takes as long as it is let over a file whose
// name holds "slow" (it starts a sleeping child, writes both process ids to
// "pids" and waits for the child) and is the real mkvinfo for any other
// file. The other tools are the real ones.
class SlowInfoTools {
 public:
  // Fills the folder with the script and with links to the two real tools. The real folder's path
  // is put directly before a tool's name, so it has to end with a slash.
  SlowInfoTools() {
    const QString real = QString::fromStdString(platform::FindToolFolder());
    QFile info(dir_.filePath(QStringLiteral("mkvinfo")));
    if (!info.open(QIODevice::WriteOnly)) qFatal("cannot write the stand-in mkvinfo");
    // The pattern is matched against all arguments joined together. The ids go to a temporary file
    // that is then renamed, so a reader finds either no file or both ids. "wait" keeps the shell
    // alive as long as its child, and "exec" replaces the shell, so the real mkvinfo runs under
    // the same process id with the same arguments. Both paths are filled in by one arg call, so a
    // percent sign in the first is not taken for a placeholder.
    info.write(QStringLiteral("#!/bin/sh\n"
                              "case \"$*\" in *slow*)\n"
                              "  sleep 600 &\n"
                              "  echo $$ $! > '%1.tmp' && mv '%1.tmp' '%1'\n"
                              "  wait\n"
                              "  exit 0;;\n"
                              "esac\n"
                              "exec '%2mkvinfo' \"$@\"\n")
                   .arg(PidFile(), real)
                   .toUtf8());
    // Closed before it is used: the text must be written out, and Linux refuses to run a file that
    // is still open for writing.
    info.close();
    // The owner needs the read bit as well as the execute bit, since the shell has to read the
    // script it runs.
    QFile::setPermissions(info.fileName(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const char* tool : {"mkvextract", "mkvmerge"})
      QFile::link(real + QLatin1String(tool), dir_.filePath(QLatin1String(tool)));
  }
  // With the slash at the end, as the tools' names are appended to it.
  std::string Folder() const { return QFile::encodeName(dir_.path() + "/").toStdString(); }
  QString PidFile() const { return dir_.filePath(QStringLiteral("pids")); }
  // The stand-in's process ids (the tool, its child) once it has started.
  QList<pid_t> Pids() const {
    // The file is missing until the script has started its child, so an empty list means "not yet"
    // and callers poll for two entries: first the tool, then the child.
    QFile file(PidFile());
    QList<pid_t> pids;
    if (!file.open(QIODevice::ReadOnly)) return pids;
    // simplified() drops the newline that echo adds; splitting an empty text still gives one empty
    // word, which is skipped.
    for (const QByteArray& word : file.readAll().simplified().split(' '))
      if (!word.isEmpty()) pids << static_cast<pid_t>(word.toLong());
    return pids;
  }

 private:
  QTemporaryDir dir_;
};

// Whether `pid` still names a process that has not ended. The tool itself
// must be reaped by us (a zombie of ours counts as there); its child, once
// orphaned, is reaped by whoever adopts it, so an ended one counts as gone.
bool Alive(pid_t pid, bool orphan) {
  // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means that it does
  // not; a refusal for lack of permission still means it is there.
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  if (!orphan) return true;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  // The process may end between the call above and this one; then its entry is gone and so is the
  // process.
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  // The line reads like "42 (sleep) Z 1": the name in brackets may itself hold spaces and
  // brackets, so the last closing one is sought. Here it is at index 9, and the state letter two
  // places on, at 11.
  const qsizetype close = text.lastIndexOf(')');
  // A text without a bracket cannot be judged and counts as alive, so the caller goes on waiting.
  return close < 0 || text.mid(close + 2, 1) != "Z";
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  // The filter sees each event before the widget does. Qt drops it when the counter is destroyed,
  // so a counter may go before its widget.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // The base class returns false, so the event goes on to the widget and painting is not
    // disturbed.
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

// Each test opens files in a window of its own and reads the outcome from three places: the list
// with its keys and marks, the status line, and what the recorder caught (message boxes, beeps,
// taskbar states). Tests with a _data method run once for each of its rows. The crash and
// slow-load tests replace the tool folder; the others leave it at the harness's default.
class FrmMainOpenFileTest : public QObject {
  Q_OBJECT

 private slots:
  void listsEveryItemOfAFile();
  void listsOtherFiles_data();
  void listsOtherFiles();
  void failedOpenEmptiesTheList_data();
  void failedOpenEmptiesTheList();
  void unreadableFileIsBlamedOnItsPermissions();
  void crashingToolIsNamedWithItsError();
  void forgedFileListsOnlyTheRealItemsAndSaysSo();
  void fileCutShortListsWhatTheToolsReadAndSaysSo();
  void firstArgumentIsOpenedByAbsolutePath();
  void droppedMatroskaFileIsOpened();
  void reopeningDropsTheMarks();
  void userToggleRebuildsTheList_data();
  void userToggleRebuildsTheList();
  void hotkeyTogglesALineOrBeeps_data();
  void hotkeyTogglesALineOrBeeps();
  void shortcutsActWhateverHasTheFocus();
  void enterPressesTheExtractButton();
  void slowLoadKeepsTheWindowLiveAndEndsItsTool_data();
  void slowLoadKeepsTheWindowLiveAndEndsItsTool();
};

void FrmMainOpenFileTest::listsEveryItemOfAFile() {
  Harness h;
  // A copy, taken before the file is opened, so that its length still marks where the states of
  // this open begin.
  const QList<int> atStart = h.rec.states;
  QVERIFY(h.Open(Media("basic.mkv")));
  QCOMPARE(h.form->TrackCaptionList(), kBasicCaptions);
  QCOMPARE(h.form->ExtList(), kBasicKeys);
  QCOMPARE(h.Lines(), kBasicCaptions);
  QCOMPARE(h.Marks(), QList<bool>(7, false));
  QCOMPARE(h.Input(), Media("basic.mkv"));
  // An empty output folder takes the file's folder.
  QCOMPARE(h.Get<QLineEdit>("edOutput")->text(), Media(QString()));
  QCOMPARE(h.StatusText(), QString());
  QVERIFY(h.rec.messages.isEmpty());
  // Skips the states recorded at start-up: busy while the file is read, then none.
  QCOMPARE(h.rec.states.mid(atStart.size()),
           (QList<int>{tbpsIndeterminate, tbpsNone}));
  QVERIFY(h.Get<QPushButton>("btnExtract")->isEnabled());
}

void FrmMainOpenFileTest::listsOtherFiles_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QStringList>("keys");
  QTest::addColumn<QString>("lastCaption");
  // The list shows chapters as a single line, and the number in it counts both editions.
  QTest::newRow("two editions count as two")
      << "two_editions.mkv" << QStringList{"tracks=1", "chapters"} << QStringLiteral("章节: 2");
  QTest::newRow("nothing to list") << "no_items.mkv" << QStringList{} << QString();
}

void FrmMainOpenFileTest::listsOtherFiles() {
  QFETCH(QString, file);
  QFETCH(QStringList, keys);
  QFETCH(QString, lastCaption);
  Harness h;
  QVERIFY(h.Open(Media(file)));
  QCOMPARE(h.form->ExtList(), keys);
  QCOMPARE(h.List()->count(), keys.size());
  // An empty list has no last line to compare.
  if (!keys.isEmpty()) QCOMPARE(h.Lines().last(), lastCaption);
  QVERIFY(h.rec.messages.isEmpty());
  QCOMPARE(h.rec.states.last(), int(tbpsNone));
}

void FrmMainOpenFileTest::failedOpenEmptiesTheList_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QList<int>>("states");
  // No states means that the failure is told before the taskbar shows any work; the rows with two
  // states fail after reading has begun.
  QTest::newRow("missing file") << Media("no_such_file.mkv") << QStringLiteral("文件不存在！")
                                << QList<int>{};
  QTest::newRow("not Matroska") << Media("not_matroska.mkv")
                                << QStringLiteral("mkvinfo 无法识别该文件！")
                                << QList<int>{tbpsIndeterminate, tbpsError};
  QTest::newRow("empty file") << Media("empty.mkv") << QStringLiteral("mkvinfo 无法识别该文件！")
                              << QList<int>{tbpsIndeterminate, tbpsError};
  // Told before any tool runs, like a missing file.
  QTest::newRow("folder") << Media(QString()) << QStringLiteral("这是一个文件夹，不是文件！")
                          << QList<int>{};
  // A kernel file that refuses to be read even by root, whom mode bits would not stop.
  QTest::newRow("no permission, for root too")
      << QStringLiteral("/proc/sys/vm/drop_caches") << QStringLiteral("没有读取该文件的权限！")
      << QList<int>{};
  // This row and the next two damage the file in different places and must all give the same
  // message.
  QTest::newRow("cut to its first kilobyte")
      << Media("truncated_1k.mkv") << QStringLiteral("文件已损坏或不完整！")
      << QList<int>{tbpsIndeterminate, tbpsError};
  QTest::newRow("cut before its track list")
      << Media("truncated_headers.mkv") << QStringLiteral("文件已损坏或不完整！")
      << QList<int>{tbpsIndeterminate, tbpsError};
  QTest::newRow("segment header overwritten")
      << Media("damaged_header.mkv") << QStringLiteral("文件已损坏或不完整！")
      << QList<int>{tbpsIndeterminate, tbpsError};
}

void FrmMainOpenFileTest::failedOpenEmptiesTheList() {
  QFETCH(QString, file);
  QFETCH(QString, message);
  QFETCH(QList<int>, states);
  Harness h;
  // A good file goes first: seven lines are there, so the empty list below is the work of the
  // failed open.
  QVERIFY(h.Open(Media("basic.mkv")));
  QCOMPARE(h.List()->count(), 7);
  const qsizetype before = h.rec.states.size();

  // Open gives true for a failed load as well, so it says nothing about success; the checks after
  // it do.
  QVERIFY(h.Open(file));
  QCOMPARE(h.List()->count(), 0);
  QVERIFY(h.form->ExtList().isEmpty());
  QVERIFY(h.form->TrackCaptionList().isEmpty());
  // The field keeps the path that failed, although the list is emptied.
  QCOMPARE(h.Input(), file);
  QCOMPARE(h.StatusText(), QStringLiteral("打开文件时出错."));
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].caption, QStringLiteral("Error"));
  QCOMPARE(h.rec.messages[0].text, message);
  QCOMPARE(h.rec.messages[0].icon, QMessageBox::Critical);
  QCOMPARE(h.rec.messages[0].buttons, QMessageBox::Ok);
  QCOMPARE(h.rec.states.mid(before), states);
}

void FrmMainOpenFileTest::unreadableFileIsBlamedOnItsPermissions() {
  // Without this, root would read the file and the test would fail for no fault of the window.
  if (::geteuid() == 0)
    QSKIP("root reads a file whatever its mode bits say; the kernel file row of "
          "failedOpenEmptiesTheList covers permissions for root");
  Harness h;
  const QString locked = h.dir.filePath(QStringLiteral("locked.mkv"));
  // A copy in the test's own folder, so that taking the permissions away does not touch the shared
  // media file.
  QVERIFY(QFile::copy(Media("basic.mkv"), locked));
  QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
  QVERIFY(h.Open(locked));
  QCOMPARE(h.List()->count(), 0);
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].text, QStringLiteral("没有读取该文件的权限！"));
}

void FrmMainOpenFileTest::crashingToolIsNamedWithItsError() {
  QTemporaryDir tools;
  QFile info(tools.filePath(QStringLiteral("mkvinfo")));
  QVERIFY(info.open(QIODevice::WriteOnly));
  // The script writes the kind of line a C++ program leaves when it dies of an uncaught exception,
  // then kills itself with SIGABRT, so the window sees both an error text and a crash.
  info.write("#!/bin/sh\necho '  what():  locale::facet::_S_create_c_locale name not valid' >&2\n"
             "kill -ABRT $$\n");
  info.close();
  // The same script stands in for mkvextract, so the folder holds both names.
  QVERIFY(QFile::copy(tools.filePath(QStringLiteral("mkvinfo")),
                      tools.filePath(QStringLiteral("mkvextract"))));
  for (const char* tool : {"mkvinfo", "mkvextract"})
    QVERIFY(QFile::setPermissions(tools.filePath(QLatin1String(tool)),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  Harness h({}, {}, QFile::encodeName(tools.path() + "/").toStdString());
  QVERIFY(h.Open(Media("basic.mkv")));
  QCOMPARE(h.List()->count(), 0);
  QCOMPARE(h.StatusText(), QStringLiteral("打开文件时出错."));
  QCOMPARE(h.rec.messages.size(), 1);
  // The tool's name comes first, then its error line without the two spaces it began with.
  QCOMPARE(h.rec.messages[0].text,
           QStringLiteral("mkvinfo 出错: what():  locale::facet::_S_create_c_locale name not valid"));
  QCOMPARE(h.rec.states.last(), int(tbpsError));
}

void FrmMainOpenFileTest::forgedFileListsOnlyTheRealItemsAndSaysSo() {
  Harness h;
  QVERIFY(h.Open(Media("forged_attachment.mkv")));
  // Three keys are all that may be listed, whatever else the file's contents make the report look
  // like.
  QCOMPARE(h.form->ExtList(),
           (QStringList{"tracks=1", "attachments=1", "attachments=2"}));
  // The caption goes on after a line break but still belongs to one line of the list.
  QVERIFY(h.Lines()[0].startsWith(QStringLiteral("轨道 1: audio, A_AAC [und] x\n")));
  QCOMPARE(h.Lines()[2], QStringLiteral("附件: notes.txt, text/plain, 21 字节 "));
  QCOMPARE(h.StatusText(),
           QStringLiteral("文件报告与 mkvmerge 的识别结果不一致，已按 mkvmerge 的识别结果列出。"));
  QVERIFY(h.rec.messages.isEmpty());
  QCOMPARE(h.rec.states.last(), int(tbpsNone));
  // An honest file opened next clears the note.
  QVERIFY(h.Open(Media("basic.mkv")));
  QCOMPARE(h.StatusText(), QString());
}

// A partial download: no error box, every item the tools read, and a note
// in the status line that the next whole file clears.
void FrmMainOpenFileTest::fileCutShortListsWhatTheToolsReadAndSaysSo() {
  Harness h;
  QVERIFY(h.Open(Media("cut_end.mkv")));
  // Every key of the whole file is there, although its end is missing.
  QCOMPARE(h.form->ExtList(), kBasicKeys);
  QCOMPARE(h.StatusText(),
           QStringLiteral("文件不完整（可能未下载完），只列出了工具能读到的部分。"));
  QVERIFY(h.rec.messages.isEmpty());
  QCOMPARE(h.rec.states.last(), int(tbpsNone));
  QVERIFY(h.Open(Media("basic.mkv")));
  QCOMPARE(h.StatusText(), QString());
}

void FrmMainOpenFileTest::firstArgumentIsOpenedByAbsolutePath() {
  const QString relative = QDir::current().relativeFilePath(Media("basic.mkv"));
  // Makes sure that the argument really is relative; otherwise the test would show nothing.
  QVERIFY(!QDir::isAbsolutePath(relative));
  Harness h(relative);
  QCOMPARE(h.Input(), QDir::cleanPath(Media("basic.mkv")));
  QCOMPARE(h.form->ExtList(), kBasicKeys);
  // The controls are set up after the file is listed.
  QVERIFY(h.Get<QPushButton>("btnExtract")->isEnabled());
  QVERIFY(!h.Get<QPushButton>("btnPause")->isEnabled());
}

void FrmMainOpenFileTest::droppedMatroskaFileIsOpened() {
  Harness h;
  // The extension test ignores case; the content decides the rest.
  const QString copy = h.dir.filePath(QStringLiteral("A.MKA"));
  QVERIFY(QFile::copy(Media("basic.mkv"), copy));
  // Called directly with the path, as a drop would be. The load goes on after the call, so the
  // test waits for it before looking at the list.
  h.form->WMDropFiles({copy});
  QVERIFY(WaitUntilLoaded(*h.form));
  QCOMPARE(h.Input(), copy);
  QCOMPARE(h.form->ExtList(), kBasicKeys);
  QVERIFY(h.rec.messages.isEmpty());
}

void FrmMainOpenFileTest::reopeningDropsTheMarks() {
  Harness h;
  QVERIFY(h.Open(Media("basic.mkv")));
  // Marks the second line, so there is a mark to lose when the same file is opened again.
  h.form->WMHotKey(2);
  QCOMPARE(h.form->CheckedCount(), 1);
  QVERIFY(h.Open(Media("basic.mkv")));
  QCOMPARE(h.form->CheckedCount(), 0);
}

void FrmMainOpenFileTest::userToggleRebuildsTheList_data() {
  QTest::addColumn<bool>("screenReader");
  QTest::newRow("plain") << false;
  QTest::newRow("screen reader") << true;
}

void FrmMainOpenFileTest::userToggleRebuildsTheList() {
  QFETCH(bool, screenReader);
  Harness h(Media("basic.mkv"),
            screenReader ? QByteArray("[General]\nScreenReader=1\n") : QByteArray());
  QCOMPARE(h.form->ScreenReader(), screenReader);
  // A line that is not toggled below, so that a selection lost in a rebuild would show.
  h.List()->setCurrentRow(3);

  // As the user would, through the item; the window rebuilds afterwards.
  h.Check(1);
  h.Check(4);
  const QString prefix = screenReader ? QStringLiteral("[check] ") : QString();
  // The rebuild comes after the toggle, through the event loop, hence the retrying checks. Only
  // marked lines get the prefix, and only in screen reader mode.
  QTRY_COMPARE(h.Lines()[1], prefix + kBasicCaptions[1]);
  QTRY_COMPARE(h.Lines()[4], prefix + kBasicCaptions[4]);
  QCOMPARE(h.Lines()[0], kBasicCaptions[0]);
  QCOMPARE(h.Marks(), (QList<bool>{false, true, false, false, true, false, false}));
  QCOMPARE(h.List()->currentRow(), 3);

  h.Check(1, false);
  QTRY_COMPARE(h.Lines()[1], kBasicCaptions[1]);
  QCOMPARE(h.form->CheckedCount(), 1);
  QCOMPARE(h.List()->currentRow(), 3);

  // Unlike a user's toggle this has rebuilt the list by the time it returns, so plain comparisons
  // are enough.
  h.form->CheckAllTracks(true);
  QCOMPARE(h.form->CheckedCount(), 7);
  QCOMPARE(h.Lines()[6], prefix + kBasicCaptions[6]);
  h.form->CheckAllTracks(false);
  QCOMPARE(h.form->CheckedCount(), 0);
  QCOMPARE(h.Lines(), kBasicCaptions);
}

// The digit counts lines from one, so Ctrl+3 needs a third line. The expected marks also give the
// number of lines: seven, two or none.
void FrmMainOpenFileTest::hotkeyTogglesALineOrBeeps_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("digit");
  QTest::addColumn<QList<bool>>("marks");
  QTest::addColumn<int>("beeps");
  QTest::newRow("Ctrl+2 toggles the second line")
      << "basic.mkv" << 2 << QList<bool>{false, true, false, false, false, false, false} << 0;
  QTest::newRow("Ctrl+7 toggles the last line")
      << "basic.mkv" << 7 << QList<bool>{false, false, false, false, false, false, true} << 0;
  QTest::newRow("Ctrl+9 past the end beeps")
      << "basic.mkv" << 9 << QList<bool>(7, false) << 1;
  QTest::newRow("Ctrl+3 with two lines beeps")
      << "two_editions.mkv" << 3 << QList<bool>{false, false} << 1;
  QTest::newRow("Ctrl+1 with no lines beeps") << "no_items.mkv" << 1 << QList<bool>{} << 1;
}

void FrmMainOpenFileTest::hotkeyTogglesALineOrBeeps() {
  QFETCH(QString, file);
  QFETCH(int, digit);
  QFETCH(QList<bool>, marks);
  QFETCH(int, beeps);
  Harness h(Media(file), QByteArray("[General]\nScreenReader=1\n"));
  h.List()->setCurrentRow(0);
  h.form->WMHotKey(digit);
  QCOMPARE(h.Marks(), marks);
  QCOMPARE(h.rec.beeps, beeps);
  // The list was rebuilt: the marked line says so, the selection stays.
  for (int i = 0; i < marks.size(); ++i)
    QCOMPARE(h.Lines()[i].startsWith(QStringLiteral("[check] ")), marks[i]);
  if (!marks.isEmpty()) QCOMPARE(h.List()->currentRow(), 0);
  // A second press undoes the first.
  h.form->WMHotKey(digit);
  QCOMPARE(h.Marks(), QList<bool>(marks.size(), false));
}

void FrmMainOpenFileTest::shortcutsActWhateverHasTheFocus() {
  Harness h(Media("basic.mkv"));
  h.form->show();
  // Key presses and focus need an active window, so the test waits for it.
  QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
  QCOMPARE(QApplication::focusWidget(), h.List());

  // An edit would take Ctrl+A as "select all" for itself.
  auto* edit = h.Get<QLineEdit>("edInput");
  edit->setFocus();
  // All seven lines marked shows that the window took the key although the edit had the focus.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(h.form->CheckedCount(), 7);
  QTest::keyClick(h.List(), Qt::Key_U, Qt::ControlModifier);
  QCOMPARE(h.form->CheckedCount(), 0);
  // Also while the controls are switched off for a run.
  h.form->SetControlsEnabled(false);
  // Sent to the window itself, as the controls are disabled at this point.
  QTest::keyClick(h.form.get(), Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(h.form->CheckedCount(), 7);
  h.form->SetControlsEnabled(true);
}

void FrmMainOpenFileTest::enterPressesTheExtractButton() {
  Harness h(Media("basic.mkv"));
  h.form->show();
  QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
  // Nothing is marked, so the press ends in this message and no run: enough to see that Enter
  // reached the button.
  QTest::keyClick(h.List(), Qt::Key_Return);
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].caption, QStringLiteral("检查轨道："));
  QCOMPARE(h.rec.messages[0].text, QStringLiteral("轨道列表中无提取项目!"));
  QCOMPARE(h.rec.messages[0].icon, QMessageBox::Critical);
  QVERIFY(!h.form->Timer1.isActive());
}

void FrmMainOpenFileTest::slowLoadKeepsTheWindowLiveAndEndsItsTool_data() {
  QTest::addColumn<QString>("interruption");
  QTest::newRow("Esc") << "esc";
  QTest::newRow("another file opened") << "open";
  QTest::newRow("window closed") << "close";
}

// While mkvinfo reads a file the window paints and takes keys; whatever ends
// the load ends the tool and its child (none left running, none a zombie).
void FrmMainOpenFileTest::slowLoadKeepsTheWindowLiveAndEndsItsTool() {
  QFETCH(QString, interruption);
  // Declared before the harness and so destroyed after it: the folder with the tools is there as
  // long as the window.
  SlowInfoTools tools;
  Harness h({}, {}, tools.Folder());
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  const QString slow = h.dir.filePath(QStringLiteral("slow.mkv"));
  QVERIFY(QFile::copy(Media("basic.mkv"), slow));

  // Returns while the file is still being read, which the next line confirms.
  h.form->OpenFile(slow);
  QVERIFY(h.form->Loading());
  QCOMPARE(h.StatusText(), QStringLiteral("正在读取文件信息..."));
  QCOMPARE(h.rec.states.last(), int(tbpsIndeterminate));
  // Attached once the load is under way, so paints from showing the window are not counted.
  PaintCounter painted(h.Get<QLabel>("StatusText"));
  // The interruption has to wait until both processes exist, or there would be nothing to end.
  QTRY_VERIFY_WITH_TIMEOUT(tools.Pids().size() == 2, 60000);
  const QList<pid_t> pids = tools.Pids();
  QTRY_VERIFY(painted.paints > 0);
  QVERIFY(h.form->Loading());
  // A key reaches the window meanwhile: Ctrl+2 finds no line and beeps.
  QTest::keyClick(h.form.get(), Qt::Key_2, Qt::ControlModifier);
  QCOMPARE(h.rec.beeps, 1);

  // Each way out leaves its own traces: Esc clears the input field and the status line, another
  // file takes their place, and closing only has to stop the load. Loading() must be false at
  // once, without waiting.
  if (interruption == "esc") {
    QTest::keyClick(h.form.get(), Qt::Key_Escape);
    QVERIFY(!h.form->Loading());
    QCOMPARE(h.Input(), QString());
    QCOMPARE(h.StatusText(), QString());
    QCOMPARE(h.rec.states.last(), int(tbpsNone));
  } else if (interruption == "open") {
    QVERIFY(h.Open(Media("basic.mkv")));
    QCOMPARE(h.Input(), Media("basic.mkv"));
    QCOMPARE(h.form->ExtList(), kBasicKeys);
    QCOMPARE(h.StatusText(), QString());
    QCOMPARE(h.rec.states.last(), int(tbpsNone));
  } else {
    QVERIFY(h.form->close());
    QVERIFY(!h.form->Loading());
  }
  // The tool is the window's own child, so even a zombie fails the check until it has been reaped.
  // The sleeping child is reaped by another process, so it counts as gone once it has ended.
  QTRY_VERIFY_WITH_TIMEOUT(!Alive(pids[0], false) && !Alive(pids[1], true), 60000);
  QVERIFY(h.rec.messages.isEmpty());
  if (interruption != "open") QCOMPARE(h.List()->count(), 0);
}

QTEST_MAIN(FrmMainOpenFileTest)
#include "frmmain_openfile_test.moc"
