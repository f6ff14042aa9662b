// The extraction run as the window drives it: the command lines DoExtract
// asks for, the timer's outcome texts from real runs, pause, resume and
// abort, and closing during a run.

#include <QApplication>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <csignal>
#include <QTest>

#include "frmmain_harness.h"
#include "vessora/desktop/quit_requests.h"
#include "vessora/model/extractor.h"

using namespace vessora;
using namespace vessora::testing;

class FrmMainExtractTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void simulationBuildsOneCommandPerKind_data();
  void simulationBuildsOneCommandPerKind();
  void numbersGoInTextOrder();
  void outputFolderRule_data();
  void outputFolderRule();
  void extractWithoutCheckedLineAsksForOne();
  void runOutcome_data();
  void runOutcome();
  void pauseResumeAbort();
  void closeDuringRun_data();
  void closeDuringRun();
  void existingFilesNeedConsent_data();
  void existingFilesNeedConsent();
  void abortRemovesTheHalfWrittenFile();
  void quitRequestEndsLikeAClose_data();
  void quitRequestEndsLikeAClose();
  void enterInATextFieldExtractsNothing();
  void enterAfterARunExtractsAgain();
  void escAbortsARun();
  void outputFieldShowsWhereFilesGo();
  void subtitlesAsSrt();

 private:
  QTemporaryDir manyDir_;
  QString many_;  // eleven audio tracks
};

void FrmMainExtractTest::initTestCase() {
  QStringList args{QStringLiteral("-q"), QStringLiteral("-o"),
                   many_ = manyDir_.filePath(QStringLiteral("many.mkv"))};
  for (int i = 0; i < 11; ++i) args << Media(QStringLiteral("src/audio_aac.mka"));
  QProcess merge;
  merge.start(QStringLiteral("mkvmerge"), args);
  QVERIFY(merge.waitForFinished(60000));
  // Exit status 1: warnings about the repeated track UIDs, which get new ones.
  QVERIFY2(merge.exitStatus() == QProcess::NormalExit && merge.exitCode() <= 1,
           merge.readAllStandardOutput().constData());
}

// Whether `needles` appear in `text` in this order.
static bool InOrder(const QString& text, const QStringList& needles) {
  qsizetype at = 0;
  for (const QString& needle : needles) {
    at = text.indexOf(needle, at);
    if (at < 0) return false;
    at += needle.size();
  }
  return true;
}

static QStringList Commands(const Harness& h) {
  QStringList commands;
  for (const std::string& c : h.form->Extractor()->Commands())
    commands << QString::fromStdString(c);
  return commands;
}

void FrmMainExtractTest::simulationBuildsOneCommandPerKind_data() {
  QTest::addColumn<QList<int>>("lines");
  QTest::addColumn<int>("format");
  QTest::addColumn<QStringList>("modes");
  QTest::addColumn<bool>("ogm");
  // Lines of basic.mkv: 0-3 tracks, 4-5 attachments, 6 chapters.
  QTest::newRow("chapters only, xml") << QList<int>{6} << 0 << QStringList{"chapters"} << false;
  QTest::newRow("chapters, ogm") << QList<int>{6} << 1 << QStringList{"chapters"} << true;
  QTest::newRow("chapters, no format chosen") << QList<int>{6} << -1 << QStringList{"chapters"}
                                              << false;
  QTest::newRow("attachment and track: tracks first")
      << QList<int>{4, 2} << 0 << QStringList{"tracks", "attachments"} << false;
  QTest::newRow("everything")
      << QList<int>{0, 1, 2, 3, 4, 5, 6} << 1 << QStringList{"tracks", "attachments", "chapters"}
      << true;
}

void FrmMainExtractTest::simulationBuildsOneCommandPerKind() {
  QFETCH(QList<int>, lines);
  QFETCH(int, format);
  QFETCH(QStringList, modes);
  QFETCH(bool, ogm);
  Harness h(Media("basic.mkv"));
  for (int line : lines) h.Check(line);
  h.Get<QComboBox>("cmbChapFormat")->setCurrentIndex(format);
  h.form->Status(QStringLiteral("old text"));
  const qsizetype statesBefore = h.rec.states.size();

  h.form->DoExtract(true);
  QCOMPARE(h.form->Extractor()->OGM_Chapters, ogm);
  const QStringList commands = Commands(h);
  QCOMPARE(commands.size(), modes.size());
  for (int i = 0; i < modes.size(); ++i)
    QVERIFY2(commands[i].contains(QStringLiteral(" ") + modes[i] + QStringLiteral(" ")),
             qPrintable(commands[i]));
  if (modes.contains(QStringLiteral("chapters")))
    QVERIFY(commands.last().contains(ogm ? QStringLiteral("_chapters.ogm")
                                         : QStringLiteral("_chapters.xml")));
  // A preview touches neither the run state nor the taskbar; it only
  // clears the status line.
  QVERIFY(!h.form->Timer1.isActive());
  QVERIFY(!h.form->Extractor()->HasRunner());
  QVERIFY(h.Get<QPushButton>("btnExtract")->isEnabled());
  QCOMPARE(h.rec.states.size(), statesBefore);
  QCOMPARE(h.StatusText(), QString());
}

void FrmMainExtractTest::numbersGoInTextOrder() {
  Harness h(many_);
  QCOMPARE(h.List()->count(), 11);
  for (int line : {0, 1, 9}) h.Check(line);
  h.form->DoExtract(true);
  const QStringList commands = Commands(h);
  QCOMPARE(commands.size(), 1);
  // Lines 1, 2 and 10 are asked for as "1,10,2,"; the tool numbers from 0.
  QVERIFY2(InOrder(commands[0], {" 0:", "_track1_", " 9:", "_track10_", " 1:", "_track2_"}),
           qPrintable(commands[0]));
}

void FrmMainExtractTest::outputFolderRule_data() {
  QTest::addColumn<bool>("source");
  QTest::addColumn<QString>("output");
  QTest::addColumn<QString>("expected");
  QTest::newRow("output folder") << false << "/x/out" << "/x/out/";
  QTest::newRow("output folder ending in a separator") << false << "/x/out/" << "/x/out//";
  QTest::newRow("source folder") << true << "/x/out" << Media(QString());
}

void FrmMainExtractTest::outputFolderRule() {
  QFETCH(bool, source);
  QFETCH(QString, output);
  QFETCH(QString, expected);
  Harness h(Media("basic.mkv"));
  h.Get<QCheckBox>("cbSource")->setChecked(source);
  h.Get<QLineEdit>("edOutput")->setText(output);
  QCOMPARE(QString::fromStdString(h.form->OutputFolder()), expected);
  h.Check(4);
  h.form->DoExtract(true);
  QVERIFY2(Commands(h)[0].contains(expected + QStringLiteral("cover.jpg")),
           qPrintable(Commands(h)[0]));
}

void FrmMainExtractTest::extractWithoutCheckedLineAsksForOne() {
  Harness h(Media("basic.mkv"));
  h.form->btnExtractClick();
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].caption, QStringLiteral("检查轨道："));
  QCOMPARE(h.rec.messages[0].text, QStringLiteral("轨道列表中无提取项目!"));
  QVERIFY(h.form->Extractor()->Commands().empty());
  QVERIFY(!h.form->Timer1.isActive());
}

void FrmMainExtractTest::runOutcome_data() {
  QTest::addColumn<QString>("output");  // empty: a fresh folder
  QTest::addColumn<QString>("outcomePrefix");
  QTest::newRow("success") << QString() << QStringLiteral("提取成功!");
  QTest::newRow("the tool fails") << QStringLiteral("/proc") << QStringLiteral("提取失败: Error:");
}

void FrmMainExtractTest::runOutcome() {
  QFETCH(QString, output);
  QFETCH(QString, outcomePrefix);
  Harness h(Media("basic.mkv"));
  const QString folder = output.isEmpty() ? h.dir.filePath(QStringLiteral("out")) : output;
  if (output.isEmpty()) QVERIFY(QDir().mkpath(folder));
  h.Get<QLineEdit>("edOutput")->setText(folder);
  h.form->CheckAllTracks(true);

  auto* progress = h.Get<QProgressBar>("ProgressBar");
  auto* link = h.Get<QLabel>("OpenFolderLink");
  QVERIFY(progress->isHidden());
  h.form->btnExtractClick();
  QVERIFY(h.form->Timer1.isActive());
  QVERIFY(KeepAwake::Held());  // no suspend during the run
  QVERIFY(!progress->isHidden());
  QCOMPARE(h.form->Timer1.interval(), 500);
  QVERIFY(!h.Get<QPushButton>("btnExtract")->isEnabled());
  QVERIFY(h.Get<QPushButton>("btnAbort")->isEnabled());
  QVERIFY(h.rec.states.contains(int(tbpsNormal)));
  QVERIFY(h.rec.values.contains({0, 100}));

  QTRY_VERIFY_WITH_TIMEOUT(!h.form->Timer1.isActive(), 60000);
  QVERIFY(!KeepAwake::Held());
  QVERIFY(progress->isHidden());
  QVERIFY2(h.StatusText().startsWith(outcomePrefix), qPrintable(h.StatusText()));
  // After a success the status line offers the folder the files went to.
  QCOMPARE(link->isHidden(), !output.isEmpty());
  if (output.isEmpty()) {
    emit link->linkActivated(QStringLiteral("folder"));
    QCOMPARE(h.rec.urls, QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/"))});
  }
  QCOMPARE(h.Get<QLabel>("StatusText")->toolTip(), h.StatusText());
  QCOMPARE(h.rec.beeps, 1);
  if (!output.isEmpty()) {
    // A failure also gets a box with the tool's whole line, and the command
    // line and the tool's output behind its details button.
    QCOMPARE(h.rec.messages.size(), 1);
    const MessageRequest& box = h.rec.messages[0];
    QCOMPARE(box.caption, QStringLiteral("提取失败"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(QStringLiteral("提取失败: ") + box.text, h.StatusText());
    QVERIFY2(box.text.startsWith(QStringLiteral("Error:")), qPrintable(box.text));
    QVERIFY2(box.details.contains(QStringLiteral("mkvextract")) &&
                 box.details.contains(QStringLiteral("/proc/basic_track1_und.h264")) &&
                 box.details.contains(box.text),
             qPrintable(box.details));
  } else {
    QVERIFY(h.rec.messages.isEmpty());
  }
  QCOMPARE(h.rec.states.last(), int(tbpsNone));
  QVERIFY(h.Get<QPushButton>("btnExtract")->isEnabled());
  QVERIFY(!h.Get<QPushButton>("btnAbort")->isEnabled());
  QCOMPARE(h.form->CheckedCount(), 7);  // marks stay for another try
  if (output.isEmpty()) {
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{"basic_chapters.xml", "basic_track1_und.h264",
                                 "basic_track2_ger.ac3", "basic_track3_jpn.aac",
                                 "basic_track4_chi.srt", "cover.jpg", "notes.txt"}));
    QFile cover(QDir(folder).filePath(QStringLiteral("cover.jpg")));
    QVERIFY(cover.open(QIODevice::ReadOnly));
    QCOMPARE(cover.readAll(), QByteArray("cover bytes\n"));
  }
}

// Starts extracting the big file's audio and waits until the tool runs.
static void StartBigRun(Harness& h) {
  QVERIFY(h.Open(Media("big.mkv")));
  QCOMPARE(h.List()->count(), 1);
  h.Get<QLineEdit>("edOutput")->setText(h.dir.path());
  h.Check(0);
  h.form->btnExtractClick();
  QTRY_VERIFY(h.form->Extractor()->ToolProcessId() != 0);
}

void FrmMainExtractTest::pauseResumeAbort() {
  Harness h;
  StartBigRun(h);
  auto* pause = h.Get<QPushButton>("btnPause");
  const QString hint = QStringLiteral("[点击恢复继续]");

  pause->click();
  QCOMPARE(pause->text(), QStringLiteral("恢复"));
  QCOMPARE(h.rec.states.last(), int(tbpsPaused));
  QVERIFY2(h.StatusText().startsWith(QStringLiteral("提取 tracks: ")), qPrintable(h.StatusText()));
  QVERIFY2(h.StatusText().endsWith(QStringLiteral("% ") + hint), qPrintable(h.StatusText()));

  pause->click();
  QCOMPARE(pause->text(), QStringLiteral("暂停"));
  QCOMPARE(h.rec.states.last(), int(tbpsNormal));
  QVERIFY2(h.StatusText().endsWith(QStringLiteral("% ")), qPrintable(h.StatusText()));
  // The bar in the status bar shows the percentage of the status line.
  const QString percent = h.StatusText().section(QLatin1Char(' '), 2, 2).chopped(1);
  QCOMPARE(QString::number(h.Get<QProgressBar>("ProgressBar")->value()), percent);

  // Abort while paused: the next tick ends the run quietly.
  pause->click();
  h.Get<QPushButton>("btnAbort")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!h.form->Timer1.isActive(), 10000);
  QCOMPARE(h.StatusText(), QStringLiteral("中止."));
  QCOMPARE(h.rec.beeps, 0);
  QCOMPARE(pause->text(), QStringLiteral("暂停"));
  QVERIFY(!pause->isEnabled());
  QCOMPARE(h.rec.states.last(), int(tbpsNone));
}

void FrmMainExtractTest::closeDuringRun_data() {
  QTest::addColumn<bool>("running");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closes");
  QTest::newRow("idle closes without asking") << false << int(QMessageBox::Ok) << true;
  QTest::newRow("Cancel keeps window and run") << true << int(QMessageBox::Cancel) << false;
  QTest::newRow("OK aborts and closes") << true << int(QMessageBox::Ok) << true;
}

void FrmMainExtractTest::closeDuringRun() {
  QFETCH(bool, running);
  QFETCH(int, answer);
  QFETCH(bool, closes);
  Harness h;
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  if (running) StartBigRun(h);
  const long child = running ? h.form->Extractor()->ToolProcessId() : 0;
  h.rec.answer = QMessageBox::StandardButton(answer);

  QCOMPARE(h.form->close(), closes);
  QCOMPARE(h.rec.messages.size(), running ? 1 : 0);
  if (running) {
    QCOMPARE(h.rec.messages[0].caption, QStringLiteral("警告"));
    QCOMPARE(h.rec.messages[0].text, QStringLiteral("提取过程将被中止，是否立即中止程序？"));
    QCOMPARE(h.rec.messages[0].icon, QMessageBox::Warning);
    QCOMPARE(h.rec.messages[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
  }
  if (closes) {
    // Settings saved, extractor (and with it the tool) gone, and no
    // half-written file left.
    QVERIFY(h.IniText().contains("ChapterFormat="));
    QVERIFY(!QFile::exists(QDir(h.dir.path()).filePath(QStringLiteral("big_track1_und.wav"))));
    QCOMPARE(h.form->Extractor(), nullptr);
    QVERIFY(!h.form->Timer1.isActive());
    if (child) QVERIFY(!QFile::exists(QStringLiteral("/proc/%1").arg(child)));
  } else {
    QVERIFY(h.form->isVisible());
    QVERIFY(h.form->Timer1.isActive());
    QVERIFY(h.form->Extractor()->IsProcessActive());
    QVERIFY(!QFile::exists(h.ini));
    h.form->btnAbortClick();
    QTRY_VERIFY_WITH_TIMEOUT(!h.form->Timer1.isActive(), 10000);
  }
}

void FrmMainExtractTest::existingFilesNeedConsent_data() {
  QTest::addColumn<int>("answer");
  QTest::newRow("取消 starts nothing") << int(QMessageBox::Cancel);
  QTest::newRow("覆盖 replaces") << int(QMessageBox::Ok);
  QTest::newRow("跳过 keeps them and extracts the rest") << int(QMessageBox::Ignore);
}

void FrmMainExtractTest::existingFilesNeedConsent() {
  QFETCH(int, answer);
  Harness h(Media("basic.mkv"));
  const QDir folder(h.dir.path());
  h.Get<QLineEdit>("edOutput")->setText(folder.path());
  for (const char* name : {"notes.txt", "basic_track2_ger.ac3"}) {
    QFile file(folder.filePath(QLatin1String(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("the user's own file");
  }
  h.Check(1);
  h.Check(3);
  h.Check(5);
  h.rec.answer = QMessageBox::StandardButton(answer);
  h.form->btnExtractClick();

  QCOMPARE(h.rec.messages.size(), 1);
  const MessageRequest& box = h.rec.messages[0];
  QCOMPARE(box.caption, QStringLiteral("文件已存在"));
  QCOMPARE(box.okText, QStringLiteral("覆盖"));
  QCOMPARE(box.defaultButton, QMessageBox::Cancel);
  QCOMPARE(box.buttons, QMessageBox::Ok | QMessageBox::Ignore | QMessageBox::Cancel);
  // The attachment's stored name is the file's choice: it never replaces
  // the user's notes.txt, so that file is not asked about.
  QVERIFY2(box.text.contains(QStringLiteral("basic_track2_ger.ac3")) &&
               !box.text.contains(QStringLiteral("notes.txt")) &&
               !box.text.contains(QStringLiteral("basic_track4")),
           qPrintable(box.text));
  auto contentOf = [&](const char* name) {
    QFile file(folder.filePath(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  if (answer == QMessageBox::Cancel) {
    QVERIFY(!h.form->Timer1.isActive());
    QVERIFY(!h.form->Extractor()->HasRunner());
    QCOMPARE(contentOf("notes.txt"), QByteArray("the user's own file"));
    QVERIFY(!folder.exists(QStringLiteral("basic_track4_chi.srt")));
    QVERIFY(h.Get<QPushButton>("btnExtract")->isEnabled());
  } else if (answer == QMessageBox::Ignore) {
    // The user's files stay; what the record does not know as done is
    // written beside them, and a warning names both.
    QTRY_VERIFY_WITH_TIMEOUT(!h.form->Timer1.isActive(), 60000);
    QCOMPARE(h.StatusText(), QStringLiteral("提取成功!"));
    QCOMPARE(contentOf("notes.txt"), QByteArray("the user's own file"));
    QCOMPARE(contentOf("basic_track2_ger.ac3"), QByteArray("the user's own file"));
    QCOMPARE(contentOf("notes_2.txt"), QByteArray("notes about the file\n"));
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("basic_track2_ger_2.ac3"))).size() > 0);
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("basic_track4_chi.srt"))).size() > 0);
    QCOMPARE(h.rec.messages.size(), 2);
    QVERIFY2(h.rec.messages[1].text.contains(QStringLiteral("basic_track2_ger_2.ac3")),
             qPrintable(h.rec.messages[1].text));
    // Once all is there, 跳过 has nothing left to do.
    h.rec.messages.clear();
    h.form->btnExtractClick();
    QCOMPARE(h.rec.messages.size(), 1);
    QVERIFY(!h.form->Timer1.isActive());
    QCOMPARE(h.StatusText(), QStringLiteral("输出文件均已存在，无需提取。"));
  } else {
    // 覆盖 replaces the file it listed, never the user's notes.
    QTRY_VERIFY_WITH_TIMEOUT(!h.form->Timer1.isActive(), 60000);
    QCOMPARE(h.StatusText(), QStringLiteral("提取成功!"));
    QVERIFY(contentOf("basic_track2_ger.ac3") != QByteArray("the user's own file"));
    QCOMPARE(contentOf("notes.txt"), QByteArray("the user's own file"));
    QCOMPARE(contentOf("notes_2.txt"), QByteArray("notes about the file\n"));
    QVERIFY(folder.exists(QStringLiteral("basic_track4_chi.srt")));
  }
}

// The size of the file named `name` in a temporary folder of `folder`,
// where the tool writes it before it takes its place; 0 when there is none.
static qint64 WrittenSoFar(const QString& folder, const QString& name) {
  const QDir dir(folder);
  for (const QString& sub : dir.entryList({QStringLiteral(".vessora-tmp-*")},
                                          QDir::Dirs | QDir::Hidden))
    if (const QFileInfo file(dir.filePath(sub + QLatin1Char('/') + name)); file.exists())
      return file.size();
  return 0;
}

// Starts the big run and waits until the tool has begun writing its file.
static void StartBigRunWriting(Harness& h, QString& wav) {
  StartBigRun(h);
  wav = QDir(h.dir.path()).filePath(QStringLiteral("big_track1_und.wav"));
  QTRY_VERIFY_WITH_TIMEOUT(WrittenSoFar(h.dir.path(), QStringLiteral("big_track1_und.wav")) > 0,
                           30000);
}

void FrmMainExtractTest::abortRemovesTheHalfWrittenFile() {
  Harness h;
  QString wav;
  StartBigRunWriting(h, wav);
  if (QTest::currentTestFailed()) return;
  h.Get<QPushButton>("btnAbort")->click();
  QTRY_VERIFY_WITH_TIMEOUT(!h.form->Timer1.isActive(), 10000);
  QCOMPARE(h.StatusText(), QStringLiteral("中止."));
  QCOMPARE(h.Get<QLabel>("StatusText")->toolTip(),
           QStringLiteral("中止. 已删除 1 个不完整的输出文件。"));
  QVERIFY(!QFile::exists(wav));
  QVERIFY(h.rec.messages.isEmpty());
}

void FrmMainExtractTest::quitRequestEndsLikeAClose_data() {
  QTest::addColumn<int>("signal");
  QTest::newRow("SIGTERM") << SIGTERM;
  QTest::newRow("SIGINT") << SIGINT;
  QTest::newRow("SIGHUP (a logout)") << SIGHUP;
}

void FrmMainExtractTest::quitRequestEndsLikeAClose() {
  QFETCH(int, signal);
  Harness h;
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  QString wav;
  StartBigRunWriting(h, wav);
  if (QTest::currentTestFailed()) return;
  const long child = h.form->Extractor()->ToolProcessId();
  QuitRequests requests;
  QObject::connect(&requests, &QuitRequests::requested, h.form.get(),
                   [&h] { h.form->EndOnRequest(); });
  QSignalSpy spy(&requests, &QuitRequests::requested);
  std::raise(signal);
  QTRY_VERIFY_WITH_TIMEOUT(!h.form->isVisible(), 10000);
  QCOMPARE(spy.count(), 1);
  QVERIFY(h.rec.messages.isEmpty());  // nobody is asked
  QVERIFY(h.IniText().contains("ChapterFormat="));
  QCOMPARE(h.form->Extractor(), nullptr);
  QVERIFY(!QFile::exists(QStringLiteral("/proc/%1").arg(child)));
  QVERIFY(!QFile::exists(wav));
}

// Enter in the input or output field confirms the field and extracts
// nothing, whatever is checked.
void FrmMainExtractTest::enterInATextFieldExtractsNothing() {
  Harness h(Media("basic.mkv"));
  h.Get<QLineEdit>("edOutput")->setText(h.dir.path());
  h.form->show();
  QApplication::setActiveWindow(h.form.get());
  QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
  h.Check(6);
  for (const char* name : {"edInput", "edOutput"}) {
    auto* edit = h.Get<QLineEdit>(name);
    edit->setFocus();
    QSignalSpy confirmed(edit, &QLineEdit::returnPressed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(confirmed.size(), 1);
    QVERIFY2(!h.form->Timer1.isActive(), name);
    QCOMPARE(QApplication::focusWidget(), edit);
  }
  QVERIFY(h.rec.messages.isEmpty());
  // Enter on the list still extracts.
  h.List()->setFocus();
  QTest::keyClick(h.List(), Qt::Key_Return);
  QVERIFY(h.form->Timer1.isActive());
  QTRY_VERIFY_WITH_TIMEOUT(!h.form->Timer1.isActive(), 60000);
}

void FrmMainExtractTest::enterAfterARunExtractsAgain() {
  Harness h(Media("basic.mkv"));
  h.Get<QLineEdit>("edOutput")->setText(h.dir.path());
  h.form->show();
  QApplication::setActiveWindow(h.form.get());
  QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
  QListWidget* list = h.List();
  QCOMPARE(QApplication::focusWidget(), list);
  h.Check(6);

  for (int run = 0; run < 2; ++run) {
    // The second run finds the chapters file of the first and asks; the
    // recorder answers 覆盖.
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY2(h.form->Timer1.isActive(), qPrintable(h.StatusText()));
    QTRY_VERIFY_WITH_TIMEOUT(!h.form->Timer1.isActive(), 60000);
    QCOMPARE(h.StatusText(), QStringLiteral("提取成功!"));
    // Back where it was, not on the about button, the one control a run
    // leaves enabled.
    QCOMPARE(QApplication::focusWidget(), list);
  }
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].caption, QStringLiteral("文件已存在"));
  QVERIFY(!h.form->AboutShown());
}

void FrmMainExtractTest::escAbortsARun() {
  Harness h;
  h.form->show();
  QApplication::setActiveWindow(h.form.get());
  QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
  // Esc with nothing running does nothing.
  QTest::keyClick(h.form.get(), Qt::Key_Escape);
  QVERIFY(h.form->isVisible());
  StartBigRun(h);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTRY_VERIFY_WITH_TIMEOUT(!h.form->Timer1.isActive(), 10000);
  QCOMPARE(h.StatusText(), QStringLiteral("中止."));
  QVERIFY(h.form->isVisible());
}

void FrmMainExtractTest::outputFieldShowsWhereFilesGo() {
  Harness h(Media("basic.mkv"));
  auto* field = h.Get<QLineEdit>("edOutput");
  auto* toSource = h.Get<QCheckBox>("cbSource");
  field->setText(QStringLiteral("/x/out"));

  toSource->setChecked(true);
  QCOMPARE(field->text(), Media(QString()));
  QCOMPARE(QString::fromStdString(h.form->OutputFolder()), field->text());
  // Another file: the field follows it.
  QVERIFY(h.Open(Media("audio_only.mka")));
  QCOMPARE(field->text(), Media(QString()));
  QVERIFY(h.Open(QStringLiteral("/elsewhere/missing.mkv")));
  QCOMPARE(field->text(), QStringLiteral("/elsewhere/"));
  QCOMPARE(h.form->ChosenOutputFolder(), QStringLiteral("/x/out"));

  toSource->setChecked(false);
  QCOMPARE(field->text(), QStringLiteral("/x/out"));
  QCOMPARE(QString::fromStdString(h.form->OutputFolder()), QStringLiteral("/x/out/"));

  // Closed while checked, the chosen folder is what the settings keep.
  toSource->setChecked(true);
  QVERIFY(h.form->close());
  QVERIFY2(h.IniText().contains("Output=/x/out\n"), h.IniText().constData());
}

// "Subtitles as SRT": the image track is read by OCR after the extraction;
// only the SRT comes out, and the preview shows the conversion.
void FrmMainExtractTest::subtitlesAsSrt() {
  Harness h(QStringLiteral(VESSORA_SUBTITLE_SET_DIR "/en-pgs.mkv"));
  const QString folder = h.dir.filePath(QStringLiteral("out"));
  QVERIFY(QDir().mkpath(folder));
  h.Get<QLineEdit>("edOutput")->setText(folder);
  h.Get<QCheckBox>("cbSrt")->setChecked(true);
  h.form->CheckAllTracks(true);
  const std::vector<std::string> preview = h.form->PreviewCommands();
  QCOMPARE(preview.size(), std::size_t(2));
  QVERIFY2(QString::fromStdString(preview[1]).contains(QStringLiteral(" convert --format pgs ")),
           preview[1].c_str());
  h.form->btnExtractClick();
  QTRY_VERIFY_WITH_TIMEOUT(!h.form->Timer1.isActive(), 120000);
  QVERIFY2(h.StatusText().startsWith(QStringLiteral("提取成功!")), qPrintable(h.StatusText()));
  QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
           QStringList{QStringLiteral("en-pgs_track1_eng.srt")});
  QFile srt(QDir(folder).filePath(QStringLiteral("en-pgs_track1_eng.srt")));
  QVERIFY(srt.open(QIODevice::ReadOnly));
  QVERIFY2(srt.readAll().contains("I told you, I don't know where he went."), "the first cue");
}

QTEST_MAIN(FrmMainExtractTest)
#include "frmmain_extract_test.moc"
