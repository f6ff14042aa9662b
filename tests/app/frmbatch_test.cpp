// The batch window as people reach and use it: opened from the main window
// by a drop, the open dialog, the command line, Ctrl+B and the list's menu;
// the rule editor and what it picks in real files; the template's preview;
// a run over a season of generated episodes in which one file fails, an
// aborted run, the media-library choices (flags and sizes in rules, one
// entry per language, the media-server names, tracks in Matroska files,
// subtitles without byte-order mark, an output folder made), and its
// choices kept in the settings file.

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QHeaderView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include "batchwindow/frmbatch.h"
#include "frmmain_harness.h"
#include "vessora/app/profile_store.h"
#include "vessora/i18n/qt_language.h"

using namespace vessora;
using namespace vessora::testing;

namespace {

// Runs a tool and fails the test when it does not end well.
bool Run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(120000)) return false;
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() > 1) {
    qWarning("%s", process.readAllStandardError().constData());
    qWarning("%s", process.readAllStandardOutput().constData());
    return false;
  }
  return true;
}

// Rules in their text form.
std::vector<SelectionRule> Rules(std::initializer_list<const char*> texts) {
  std::vector<SelectionRule> rules;
  for (const char* text : texts) {
    const ParsedRule parsed = ParseRule(text);
    if (!parsed.rule) qFatal("not a rule: %s", text);
    rules.push_back(*parsed.rule);
  }
  return rules;
}

// The language list's entries: what each shows, and the value it puts into
// a rule.
QStringList Entries(QListWidget* list, int role) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->item(i)->data(role).toString();
  return entries;
}

// The files below `folder`, relative, sorted.
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

template <typename T>
T* Find(QWidget* window, const char* name) {
  T* widget = window->findChild<T*>(QLatin1String(name));
  if (!widget) qFatal("no control %s", name);
  return widget;
}

}  // namespace

class FrmBatchTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void opensFromTheMainWindow_data();
  void opensFromTheMainWindow();
  void openDialogTakesSeveralFiles();
  void editorRulesPickItems_data();
  void editorRulesPickItems();
  void editorFlagsAndSizeMakeTheTypedRule_data();
  void editorFlagsAndSizeMakeTheTypedRule();
  void oneLanguageEntryPerLanguage();
  void runWritesWhatTheOutputChoicesSay_data();
  void runWritesWhatTheOutputChoicesSay();
  void anOutputFolderThatCannotBeMadeStartsNothing();
  void fileTableShowsTheItemsDetails();
  void previewShowsTheFirstFilesNames_data();
  void previewShowsTheFirstFilesNames();
  void oneFailingFileDoesNotStopTheOthers();
  void aFileCutShortIsReadyWithANoteAndEndsWithAWarning();
  void abortEndsTheBatchAndRemovesPartialOutputs();
  void skipKeepsTheFilesThereAndExtractsTheRest();
  void closingDuringARunAsksFirst_data();
  void closingDuringARunAsksFirst();
  void choicesAreKeptInTheSettings();
  void aProfileSavedHereIsTheCommandLines();
  void enterInATextFieldStartsNoRun_data();
  void enterInATextFieldStartsNoRun();

 private:
  // Opens the batch window on `paths` from the main window and waits until
  // the files are read.
  static TfrmBatch* OpenAndRead(Harness& h, const QStringList& paths);
  static QStringList Column(TfrmBatch* batch, int column);
  // Starts extracting the audio of six names of big.mkv into `out` and
  // waits until the table shows the tool working on one of them; null when
  // it does not. One file takes the tool about half a second, no more than
  // the window's tick: six make a run that a tick is sure to see.
  static TfrmBatch* StartBigRun(Harness& h, const QString& out);
  // After an abort: the files finished before it are there, the one the
  // tool was working on left nothing behind, and none came after it.
  static void ExpectAbortedCleanly(TfrmBatch* batch, const QString& out);

  QTemporaryDir seasonDir_;
  QString season_;  // ep1.mkv, ep2.mkv, ep10.mkv
  QStringList episodes_;
};

// Three episodes named so that only a natural sort puts them in order. Each
// has Japanese AAC audio, French subtitles (default), English subtitles
// ("Signs & Songs", forced) and chapters.
void FrmBatchTest::initTestCase() {
  season_ = seasonDir_.filePath(QStringLiteral("season"));
  QVERIFY(QDir().mkpath(season_));
  for (const char* name : {"ep10", "ep2", "ep1"}) {
    const QString file = season_ + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".mkv");
    QVERIFY(Run(QStringLiteral("mkvmerge"),
                {"-q", "-o", file, "--language", "0:jpn", Media("src/audio_aac.mka"),
                 "--language", "0:fre", "--default-track-flag", "0:1", Media("src/subs.srt"),
                 "--language", "0:eng", "--default-track-flag", "0:0", "--forced-display-flag",
                 "0:1", "--track-name", "0:Signs & Songs", Media("src/subs.srt"), "--chapters",
                 Media("src/chapters.xml")}));
  }
  for (const char* name : {"ep1", "ep2", "ep10"})
    episodes_ << season_ + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".mkv");
}

TfrmBatch* FrmBatchTest::OpenAndRead(Harness& h, const QStringList& paths) {
  h.form->OpenBatch(paths);
  TfrmBatch* batch = h.form->BatchWindow();
  if (!batch) return nullptr;
  if (!QTest::qWaitFor([batch] { return !batch->Reading(); }, 60000)) return nullptr;
  return batch;
}

QStringList FrmBatchTest::Column(TfrmBatch* batch, int column) {
  auto* table = Find<QTableWidget>(batch, "tblFiles");
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row) texts << table->item(row, column)->text();
  return texts;
}

TfrmBatch* FrmBatchTest::StartBigRun(Harness& h, const QString& out) {
  QStringList paths;
  for (int i = 1; i <= 6; ++i) {
    // Hard links: six names without six copies of 256 MiB.
    const QString name = h.dir.filePath(QStringLiteral("big%1.mkv").arg(i));
    if (::link(QFile::encodeName(Media("big.mkv")).constData(),
               QFile::encodeName(name).constData()) != 0 &&
        !QFile::copy(Media("big.mkv"), name))
      return nullptr;
    paths << name;
  }
  TfrmBatch* batch = OpenAndRead(h, paths);
  if (!batch || !QDir().mkpath(out)) return nullptr;
  batch->SetRules(Rules({"audio"}));
  Find<QRadioButton>(batch, "rbFolder")->setChecked(true);
  Find<QLineEdit>(batch, "edOutput")->setText(out);
  batch->btnStartClick();
  if (!batch->Running()) return nullptr;
  const bool working = QTest::qWaitFor(
      [batch] { return Column(batch, 2).contains(QStringLiteral("提取中")); }, 60000);
  return working ? batch : nullptr;
}

void FrmBatchTest::ExpectAbortedCleanly(TfrmBatch* batch, const QString& out) {
  const QStringList states = Column(batch, 2);
  QVERIFY2(states.contains(QStringLiteral("已中止")), qPrintable(states.join(' ')));
  QStringList finished;
  bool aborted = false;
  for (int row = 0; row < states.size(); ++row) {
    if (states[row] == QStringLiteral("成功")) {
      QVERIFY2(!aborted, qPrintable(states.join(' ')));
      finished << QStringLiteral("big%1").arg(row + 1);
    } else if (!aborted) {
      QCOMPARE(states[row], QStringLiteral("已中止"));
      aborted = true;
    } else {
      // The files after the aborted one never began.
      QCOMPARE(states[row], QStringLiteral("未开始"));
    }
  }
  QStringList sources;
  for (const QString& file : QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name))
    sources << file.section(QLatin1Char('_'), 0, 0);
  QCOMPARE(sources, finished);
}

void FrmBatchTest::opensFromTheMainWindow_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QStringList>("paths");  // "S" stands for the season folder
  QTest::addColumn<QStringList>("files");  // the batch list; "-" no batch window
  const QStringList all{"ep1.mkv", "ep2.mkv", "ep10.mkv"};
  QTest::newRow("two files dropped") << "drop" << QStringList{"S/ep2.mkv", "S/ep1.mkv"}
                                     << QStringList{"ep2.mkv", "ep1.mkv"};
  QTest::newRow("a folder dropped") << "drop" << QStringList{"S"} << all;
  QTest::newRow("one file dropped") << "drop" << QStringList{"S/ep2.mkv"} << QStringList{"-"};
  QTest::newRow("two arguments") << "arguments" << QStringList{"S/ep10.mkv", "S/ep1.mkv"}
                                 << QStringList{"ep10.mkv", "ep1.mkv"};
  QTest::newRow("a folder argument") << "arguments" << QStringList{"S"} << all;
  QTest::newRow("Ctrl+B") << "ctrl+b" << QStringList{"S/ep2.mkv"} << QStringList{"ep2.mkv"};
  QTest::newRow("the list's menu") << "menu" << QStringList{"S/ep10.mkv"}
                                   << QStringList{"ep10.mkv"};
}

void FrmBatchTest::opensFromTheMainWindow() {
  QFETCH(QString, how);
  QFETCH(QStringList, paths);
  QFETCH(QStringList, files);
  for (QString& path : paths) path = season_ + path.mid(1);
  QStringList expected;
  for (const QString& file : files)
    expected << (file == QLatin1String("-") ? file : season_ + QLatin1Char('/') + file);

  std::unique_ptr<Harness> h;
  if (how == QLatin1String("arguments")) {
    h = std::make_unique<Harness>(paths.first(), QByteArray(), std::nullopt, std::nullopt,
                                  paths.mid(1));
  } else if (how == QLatin1String("drop")) {
    h = std::make_unique<Harness>();
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(h->form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(h->form.get(), &drop);
  } else {
    h = std::make_unique<Harness>(paths.first());
    h->form->show();
    QVERIFY(QTest::qWaitForWindowActive(h->form.get()));
    if (how == QLatin1String("ctrl+b")) {
      QTest::keyClick(h->List(), Qt::Key_B, Qt::ControlModifier);
    } else {
      // The menu the list shows holds the entry.
      QAction* entry = nullptr;
      for (QAction* action : h->List()->actions())
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_B)) entry = action;
      QVERIFY(entry);
      QCOMPARE(h->List()->contextMenuPolicy(), Qt::ActionsContextMenu);
      QCOMPARE(entry->text(), QStringLiteral("批量提取(&B)..."));
      entry->trigger();
    }
  }
  // The batch window comes up after the main window is there.
  QCoreApplication::processEvents();
  if (expected == QStringList{"-"}) {
    QVERIFY(!h->form->BatchWindow());
    QCOMPARE(h->Input(), paths.first());
    return;
  }
  TfrmBatch* batch = h->form->BatchWindow();
  QVERIFY(batch);
  QVERIFY(batch->isVisible());
  QCOMPARE(batch->windowTitle(), QStringLiteral("批量提取"));
  QCOMPARE(batch->Files(), expected);
  QVERIFY(QTest::qWaitFor([batch] { return !batch->Reading(); }, 60000));
  for (const QString& status : Column(batch, 2)) QCOMPARE(status, QStringLiteral("就绪"));
  QVERIFY(h->rec.messages.isEmpty());
}

void FrmBatchTest::openDialogTakesSeveralFiles() {
  Harness h;
  h.form->show();
  bool seen = false;
  // The dialog is modal: it is answered from inside its own event loop.
  QTimer::singleShot(0, this, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen = dialog->fileMode() == QFileDialog::ExistingFiles;
    dialog->setDirectory(season_);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name) name->setText(QStringLiteral("\"ep1.mkv\" \"ep10.mkv\""));
    static_cast<QDialog*>(dialog)->accept();
  });
  h.form->atnInputFileExecute();
  QVERIFY(seen);
  QCoreApplication::processEvents();
  QVERIFY(h.form->BatchWindow());
  QCOMPARE(h.form->BatchWindow()->Files(), (QStringList{episodes_[0], episodes_[2]}));
  QCOMPARE(h.Input(), QString());
}

void FrmBatchTest::editorRulesPickItems_data() {
  QTest::addColumn<QStringList>("kinds");     // check box names
  QTest::addColumn<QStringList>("languages");  // entries to check
  QTest::addColumn<QString>("codec");
  QTest::addColumn<QString>("words");
  QTest::addColumn<int>("defaultFlag");  // 0 either, 1 set, 2 not set
  QTest::addColumn<int>("forcedFlag");
  QTest::addColumn<QString>("ruleText");  // the rule as the core writes it
  QTest::addColumn<QStringList>("picked");  // how each picked caption starts, in order
  // Tracks: 1 audio (jpn), 2 subtitles (fre, default), 3 subtitles (eng,
  // forced, "Signs & Songs"); chapters.
  const QStringList both{"字幕 2 ", "字幕 3 "};
  QTest::newRow("all subtitles") << QStringList{"cbKindSubtitles"} << QStringList{} << "" << ""
                                 << 0 << 0 << "subtitles" << both;
  QTest::newRow("French subtitles")
      << QStringList{"cbKindSubtitles"} << QStringList{"fre"} << "" << "" << 0 << 0
      << "subtitles:fre" << QStringList{"字幕 2 "};
  QTest::newRow("forced subtitles") << QStringList{"cbKindSubtitles"} << QStringList{} << ""
                                    << "" << 0 << 1 << "subtitles;forced"
                                    << QStringList{"字幕 3 "};
  QTest::newRow("subtitles not default")
      << QStringList{"cbKindSubtitles"} << QStringList{} << "" << "" << 2 << 0
      << "subtitles;!default" << QStringList{"字幕 3 "};
  QTest::newRow("name words, blanks and case as typed")
      << QStringList{"cbKindSubtitles"} << QStringList{} << "" << "signs  SONGS" << 0 << 0
      << "subtitles;name=signs SONGS" << QStringList{"字幕 3 "};
  QTest::newRow("codec prefix")
      << QStringList{"cbKindAudio", "cbKindSubtitles"} << QStringList{} << "S_TEXT/, A_AAC" << ""
      << 0 << 0 << "audio,subtitles;codec=S_TEXT/,A_AAC" << QStringList{"音频 1 ", "字幕 2 ", "字幕 3 "};
  QTest::newRow("a track's timestamps") << QStringList{"cbKindTimestamps"} << QStringList{"eng"}
                                        << "" << "" << 0 << 0 << "timestamps:eng"
                                        << QStringList{"时间戳 3"};
  // A language is a condition about tracks: chapters have none.
  QTest::newRow("Japanese, audio and chapters")
      << QStringList{"cbKindAudio", "cbKindChapters"} << QStringList{"jpn"} << "" << "" << 0 << 0
      << "audio,chapters:jpn" << QStringList{"音频 1 "};
  QTest::newRow("chapters and the cue sheet")
      << QStringList{"cbKindChapters", "cbKindCueSheet"} << QStringList{} << "" << "" << 0 << 0
      << "chapters,cuesheet" << QStringList{"章节", "CUE"};
}

void FrmBatchTest::editorRulesPickItems() {
  QFETCH(QStringList, kinds);
  QFETCH(QStringList, languages);
  QFETCH(QString, codec);
  QFETCH(QString, words);
  QFETCH(int, defaultFlag);
  QFETCH(int, forcedFlag);
  QFETCH(QString, ruleText);
  QFETCH(QStringList, picked);
  Harness h;
  TfrmBatch* batch = OpenAndRead(h, {season_});
  QVERIFY(batch);
  // The languages on offer are those of the files.
  auto* offered = Find<QListWidget>(batch, "lstLanguages");
  const QStringList entries = Entries(offered, Qt::UserRole);
  for (const char* language : {"eng", "fre", "jpn"})
    QVERIFY2(entries.contains(QLatin1String(language)), qPrintable(entries.join(',')));

  // One new rule, made with the editor's controls.
  batch->SetRules({});
  Find<QPushButton>(batch, "btnAddRule")->click();
  QCOMPARE(batch->CurrentRule(), 0);
  for (const QString& kind : kinds) Find<QCheckBox>(batch, kind.toLatin1().constData())->click();
  for (const QString& language : languages) {
    QCOMPARE(entries.count(language), 1);
    offered->item(entries.indexOf(language))->setCheckState(Qt::Checked);
  }
  Find<QLineEdit>(batch, "edCodec")->setText(codec);
  Find<QLineEdit>(batch, "edNameWords")->setText(words);
  Find<QComboBox>(batch, "cmbDefault")->setCurrentIndex(defaultFlag);
  Find<QComboBox>(batch, "cmbForced")->setCurrentIndex(forcedFlag);

  QCOMPARE(batch->Rules().size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(FormatRule(batch->Rules()[0])), ruleText);
  // Every episode shows the same picks, one caption per picked item.
  const QStringList cells = Column(batch, 1);
  QCOMPARE(cells.size(), 3);
  for (const QString& cell : cells) {
    const QStringList captions = cell.split(QStringLiteral("; "));
    QVERIFY2(captions.size() == picked.size(), qPrintable(cell));
    for (int i = 0; i < picked.size(); ++i)
      QVERIFY2(captions[i].startsWith(picked[i]), qPrintable(cell));
  }
  // The list of rules says what the rule does.
  QVERIFY(!Find<QListWidget>(batch, "lstRules")->item(0)->text().isEmpty());
}

void FrmBatchTest::editorFlagsAndSizeMakeTheTypedRule_data() {
  QTest::addColumn<QStringList>("choices");  // "combo box=index"
  QTest::addColumn<QString>("ruleText");     // the same rule typed
  QTest::addColumn<QStringList>("picked");   // how each picked caption starts
  // library/ep1.mkv: 1 video, 2 audio, subtitles 3 full (default), 4 SDH,
  // 5 forced, 6 commentary; all English, none original or for the
  // visually impaired, none with text descriptions.
  QTest::newRow("hearing impaired") << QStringList{"cmbHearingImpaired=1"} << "subtitles;sdh"
                                    << QStringList{"字幕 4 "};
  QTest::newRow("neither forced nor SDH")
      << QStringList{"cmbForced=2", "cmbHearingImpaired=2"} << "subtitles;!forced;!sdh"
      << QStringList{"字幕 3 ", "字幕 6 "};
  QTest::newRow("commentary") << QStringList{"cmbCommentary=1"} << "subtitles;commentary"
                              << QStringList{"字幕 6 "};
  QTest::newRow("not original, no text descriptions")
      << QStringList{"cmbOriginal=2", "cmbTextDescriptions=2"}
      << "subtitles;!original;!descriptions"
      << QStringList{"字幕 3 ", "字幕 4 ", "字幕 5 ", "字幕 6 "};
  QTest::newRow("visually impaired") << QStringList{"cmbVisualImpaired=1"} << "subtitles;visual"
                                     << QStringList{};
  // The sizes are read when the run starts (see the run below): until then
  // the cell says so.
  const QStringList bySize{"（按大小：读取轨道大小后选定）"};
  QTest::newRow("largest") << QStringList{"cmbSize=1"} << "subtitles;largest" << bySize;
  QTest::newRow("smallest, not the commentary")
      << QStringList{"cmbCommentary=2", "cmbSize=2"} << "subtitles;!commentary;smallest"
      << bySize;
}

// A rule made with the editor's choices is the rule typed as text (the
// window and vessora-cli --select share the type and the parser), reads as
// that text in the list, and picks what that text picks.
void FrmBatchTest::editorFlagsAndSizeMakeTheTypedRule() {
  QFETCH(QStringList, choices);
  QFETCH(QString, ruleText);
  QFETCH(QStringList, picked);
  Harness h;
  TfrmBatch* batch = OpenAndRead(h, {Media("library/ep1.mkv")});
  QVERIFY(batch);
  batch->SetRules({});
  Find<QPushButton>(batch, "btnAddRule")->click();
  Find<QCheckBox>(batch, "cbKindSubtitles")->click();
  for (const QString& choice : choices) {
    auto* box = Find<QComboBox>(batch, choice.section(QLatin1Char('='), 0, 0).toLatin1().constData());
    QVERIFY(box->isEnabled());
    box->setCurrentIndex(choice.section(QLatin1Char('='), 1).toInt());
  }
  QCOMPARE(batch->Rules(), Rules({ruleText.toUtf8().constData()}));
  QCOMPARE(Find<QListWidget>(batch, "lstRules")->item(0)->toolTip(), ruleText);
  const QString cell = Column(batch, 1).value(0);
  const QStringList captions =
      picked.isEmpty() ? QStringList{} : cell.split(QStringLiteral("; "));
  if (picked.isEmpty()) QCOMPARE(cell, QStringLiteral("(无)"));
  QVERIFY2(captions.size() == picked.size(), qPrintable(cell));
  for (int i = 0; i < picked.size(); ++i)
    QVERIFY2(captions[i].startsWith(picked[i]), qPrintable(cell));

  // Shown again from the rule, the editor holds the same choices.
  batch->SetRules(Rules({"chapters", ruleText.toUtf8().constData()}));
  Find<QListWidget>(batch, "lstRules")->setCurrentRow(1);
  for (const QString& choice : choices)
    QCOMPARE(Find<QComboBox>(batch, choice.section(QLatin1Char('='), 0, 0).toLatin1().constData())
                 ->currentIndex(),
             choice.section(QLatin1Char('='), 1).toInt());
  QCOMPARE(batch->Rules(), Rules({"chapters", ruleText.toUtf8().constData()}));
}

// A language spelt differently in different files ("fre" and "fr", "jpn"
// and "ja") is one entry, named in the window's language; checking it
// takes the tracks of every spelling.
void FrmBatchTest::oneLanguageEntryPerLanguage() {
  Harness h;
  const QString spelt = h.dir.filePath(QStringLiteral("spelt.mkv"));
  QVERIFY(Run(QStringLiteral("mkvmerge"),
              {"-q", "-o", spelt, "--language", "0:ja", Media("src/audio_aac.mka"), "--language",
               "0:fr", Media("src/subs.srt"), "--language", "0:de", Media("src/subs.srt")}));
  TfrmBatch* batch = OpenAndRead(h, {episodes_[0], spelt});
  QVERIFY(batch);
  batch->SetRules(Rules({"subtitles"}));
  auto* offered = Find<QListWidget>(batch, "lstLanguages");
  QStringList shown = Entries(offered, Qt::DisplayRole);
  shown.sort();
  QCOMPARE(shown, (QStringList{"德语 / German", "日语 / Japanese", "法语 / French",
                               "英语 / English"}));
  const QStringList values = Entries(offered, Qt::UserRole);
  const int french = Entries(offered, Qt::DisplayRole).indexOf(QStringLiteral("法语 / French"));
  QVERIFY(french >= 0);
  QCOMPARE(offered->item(french)->toolTip(), QStringLiteral("fra, fre, fr"));
  offered->item(french)->setCheckState(Qt::Checked);
  QCOMPARE(batch->Rules().size(), std::size_t{1});
  QCOMPARE(batch->Rules()[0].languages, std::vector<std::string>{values[french].toStdString()});
  // The French subtitles of both files, whichever spelling each has.
  const QStringList cells = Column(batch, 1);
  QVERIFY2(cells[0].startsWith(QStringLiteral("字幕 2 ")) && !cells[0].contains(QLatin1Char(';')),
           qPrintable(cells[0]));
  QVERIFY2(cells[1].startsWith(QStringLiteral("字幕 2 ")) && !cells[1].contains(QLatin1Char(';')),
           qPrintable(cells[1]));

  // The names follow the window's language, and the check stays.
  QVERIFY(i18n::InstallTranslations(i18n::Language::English));
  QCoreApplication::sendPostedEvents();
  shown = Entries(offered, Qt::DisplayRole);
  QVERIFY(i18n::InstallTranslations(i18n::Language::TraditionalChinese));
  QCoreApplication::sendPostedEvents();
  const QStringList traditional = Entries(offered, Qt::DisplayRole);
  QVERIFY(i18n::InstallTranslations(i18n::Language::SimplifiedChinese));
  QCoreApplication::sendPostedEvents();
  QVERIFY2(shown.contains(QStringLiteral("French")), qPrintable(shown.join(',')));
  QVERIFY2(traditional.contains(QStringLiteral("法語 / French")),
           qPrintable(traditional.join(',')));
  QCOMPARE(offered->item(french)->checkState(), Qt::Checked);
  QCOMPARE(batch->Rules()[0].languages, std::vector<std::string>{values[french].toStdString()});
}

void FrmBatchTest::runWritesWhatTheOutputChoicesSay_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<bool>("mediaServer");
  QTest::addColumn<bool>("matroska");
  QTest::addColumn<bool>("noBom");
  QTest::addColumn<bool>("srt");
  QTest::addColumn<QStringList>("files");  // below the output folder
  QTest::newRow("media server names")
      << "subtitles:eng;!commentary" << true << false << false << false
      << QStringList{"ep1.en.forced.srt", "ep1.en.sdh.srt", "ep1.en.srt",
                     "ep2.en.forced.srt", "ep2.en.sdh.srt", "ep2.en.srt"};
  QTest::newRow("tracks in their own Matroska files")
      << "subtitles;forced" << false << true << false << false
      << QStringList{"ep1_track5_eng.mks", "ep2_track5_eng.mks"};
  // Subtitles that are to be SRT stay SRT, also beside Matroska files.
  QTest::newRow("subtitles as SRT")
      << "subtitles;forced" << false << true << false << true
      << QStringList{"ep1_track5_eng.srt", "ep2_track5_eng.srt"};
  // The run reads the whole files for their track sizes first.
  QTest::newRow("the largest subtitles")
      << "subtitles:eng;!sdh;largest" << false << false << false << false
      << QStringList{"ep1_track3_eng.srt", "ep2_track3_eng.srt"};
  QTest::newRow("subtitles without byte order mark")
      << "subtitles;sdh" << false << false << true << false
      << QStringList{"ep1_track4_eng.srt", "ep2_track4_eng.srt"};
}

// A season of a media library through the output choices, into a folder
// that is not there yet: the folder is made, and the outputs are named and
// written as the choices say.
void FrmBatchTest::runWritesWhatTheOutputChoicesSay() {
  QFETCH(QString, rule);
  QFETCH(bool, mediaServer);
  QFETCH(bool, matroska);
  QFETCH(bool, noBom);
  QFETCH(bool, srt);
  QFETCH(QStringList, files);
  Harness h;
  TfrmBatch* batch = OpenAndRead(h, {Media("library")});
  QVERIFY(batch);
  QCOMPARE(batch->Files().size(), 2);
  batch->SetRules(Rules({rule.toUtf8().constData()}));
  if (mediaServer) Find<QPushButton>(batch, "btnMediaTemplate")->click();
  QCOMPARE(Find<QLineEdit>(batch, "edTemplate")->text(),
           mediaServer ? QStringLiteral("@media") : QString());
  Find<QCheckBox>(batch, "cbMatroska")->setChecked(matroska);
  Find<QCheckBox>(batch, "cbNoBom")->setChecked(noBom);
  Find<QCheckBox>(batch, "cbSrt")->setChecked(srt);
  // The preview shows the names the run writes (by size: once it has read
  // the sizes).
  for (const QString& file : files)
    if (file.startsWith(QStringLiteral("ep1")) && !rule.endsWith(QStringLiteral("largest")))
      QVERIFY2(batch->PreviewText().contains(QStringLiteral("    ") + file),
               qPrintable(batch->PreviewText()));
  const QString out = h.dir.filePath(QStringLiteral("not/there/yet"));
  Find<QRadioButton>(batch, "rbFolder")->setChecked(true);
  Find<QLineEdit>(batch, "edOutput")->setText(out);
  batch->btnStartClick();
  QVERIFY2(h.rec.messages.isEmpty(),
           qPrintable(h.rec.messages.isEmpty() ? QString() : h.rec.messages[0].text));
  QVERIFY(batch->Running());
  QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 120000);
  QCOMPARE(Column(batch, 2), (QStringList{"成功", "成功"}));
  QCOMPARE(FilesBelow(out), files);
  for (const QString& file : files) {
    QFile written(out + QLatin1Char('/') + file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray head = written.read(4);
    if (file.endsWith(QStringLiteral(".mks")))
      QCOMPARE(head, QByteArray("\x1A\x45\xDF\xA3"));  // an EBML head
    else if (noBom)
      QVERIFY2(!head.startsWith("\xEF\xBB\xBF") && head.startsWith('1'), head.constData());
    else
      QVERIFY2(head.startsWith("\xEF\xBB\xBF" "1"), head.constData());
  }
}

// A folder that cannot be made (a file stands where a folder should be)
// is refused with the reason, and nothing runs.
void FrmBatchTest::anOutputFolderThatCannotBeMadeStartsNothing() {
  Harness h;
  TfrmBatch* batch = OpenAndRead(h, {episodes_[0]});
  QVERIFY(batch);
  const QString file = h.dir.filePath(QStringLiteral("a file"));
  {
    QFile made(file);
    QVERIFY(made.open(QIODevice::WriteOnly));
  }
  Find<QRadioButton>(batch, "rbFolder")->setChecked(true);
  Find<QLineEdit>(batch, "edOutput")->setText(file + QStringLiteral("/out"));
  batch->btnStartClick();
  QVERIFY(!batch->Running());
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].caption, QStringLiteral("输出目录"));
  QVERIFY2(h.rec.messages[0].text.contains(file), qPrintable(h.rec.messages[0].text));
  QVERIFY(QFileInfo(file).isFile());
}

// The file's cell shows every item with its details, the picks' cell the
// details of the picked items only.
void FrmBatchTest::fileTableShowsTheItemsDetails() {
  Harness h;
  TfrmBatch* batch = OpenAndRead(h, {Media("library/ep1.mkv")});
  QVERIFY(batch);
  batch->SetRules(Rules({"subtitles;sdh"}));
  auto* table = Find<QTableWidget>(batch, "tblFiles");
  const QString file = table->item(0, 0)->toolTip();
  QVERIFY2(file.contains(Media("library/ep1.mkv")), qPrintable(file));
  // The audio starts 120 ms late; one subtitle track is for the hearing
  // impaired.
  QVERIFY2(file.contains(QStringLiteral("延迟: 120 毫秒")), qPrintable(file));
  QVERIFY2(file.contains(QStringLiteral("听障")), qPrintable(file));
  const QString picked = table->item(0, 1)->toolTip();
  QVERIFY2(picked.contains(QStringLiteral("听障")) && picked.contains(QStringLiteral("S_TEXT/UTF8")),
           qPrintable(picked));
  QVERIFY2(!picked.contains(QStringLiteral("延迟: 120")), qPrintable(picked));
}

void FrmBatchTest::previewShowsTheFirstFilesNames_data() {
  QTest::addColumn<QString>("nameTemplate");
  QTest::addColumn<QString>("preview");
  const QString defaultNames = QStringLiteral(
      "ep1.mkv:\n    ep1_track2_fre.srt\n    ep1_chapters.xml\n"
      "ep2.mkv:\n    ep2_track2_fre.srt\n    ep2_chapters.xml\n"
      "ep10.mkv:\n    ep10_track2_fre.srt\n    ep10_chapters.xml");
  QTest::newRow("default (empty)") << QString() << defaultNames;
  QTest::newRow("default (spelt out)") << "{name}_track{track}_{lang}.{ext}" << defaultNames;
  QTest::newRow("language before the extension")
      << "{name}.{lang}.{ext}"
      << "ep1.mkv:\n    ep1.fre.srt\n    ep1.xml\n"
         "ep2.mkv:\n    ep2.fre.srt\n    ep2.xml\n"
         "ep10.mkv:\n    ep10.fre.srt\n    ep10.xml";
  QTest::newRow("a subfolder per kind")
      << "{type}/{name}.{ext}"
      << "ep1.mkv:\n    subtitles/ep1.srt\n    chapters/ep1.xml\n"
         "ep2.mkv:\n    subtitles/ep2.srt\n    chapters/ep2.xml\n"
         "ep10.mkv:\n    subtitles/ep10.srt\n    chapters/ep10.xml";
  QTest::newRow("unknown placeholder") << "{name}.{nope}" << "命名模板有误: ";
  QTest::newRow("leaving the output folder") << "../{name}.{ext}" << "命名模板有误: ";
}

void FrmBatchTest::previewShowsTheFirstFilesNames() {
  QFETCH(QString, nameTemplate);
  QFETCH(QString, preview);
  Harness h;
  // Four files; the preview shows the first three, in natural order.
  QTemporaryDir more;
  const QString ep11 = more.filePath(QStringLiteral("ep11.mkv"));
  QVERIFY(QFile::copy(episodes_[0], ep11));
  TfrmBatch* batch = OpenAndRead(h, {season_, ep11});
  QVERIFY(batch);
  QCOMPARE(batch->Files().size(), 4);
  batch->SetRules(Rules({"subtitles:fre", "chapters"}));
  Find<QLineEdit>(batch, "edTemplate")->setText(nameTemplate);
  if (preview.endsWith(QStringLiteral(": "))) {
    QVERIFY2(batch->PreviewText().startsWith(preview), qPrintable(batch->PreviewText()));
    // Such a template starts nothing.
    batch->btnStartClick();
    QCOMPARE(h.rec.messages.size(), 1);
    QVERIFY(h.rec.messages[0].text.startsWith(preview));
    QVERIFY(!batch->Running());
  } else {
    QCOMPARE(batch->PreviewText(), preview);
  }
}

void FrmBatchTest::oneFailingFileDoesNotStopTheOthers() {
  Harness h;
  TfrmBatch* batch = OpenAndRead(h, {season_});
  QVERIFY(batch);
  batch->SetRules(Rules({"subtitles:fre", "chapters"}));
  Find<QLineEdit>(batch, "edTemplate")->setText(QStringLiteral("{name}.{lang}.{ext}"));
  const QString out = h.dir.filePath(QStringLiteral("out"));
  // A folder where ep2's subtitles should go: the tool cannot write there
  // (whoever runs the test), and the outputs that exist need consent first.
  QVERIFY(QDir().mkpath(out + QStringLiteral("/ep2.fre.srt")));
  Find<QRadioButton>(batch, "rbFolder")->setChecked(true);
  Find<QLineEdit>(batch, "edOutput")->setText(out);

  h.rec.answer = QMessageBox::Ok;
  const qsizetype statesBefore = h.rec.states.size();
  const qsizetype valuesBefore = h.rec.values.size();
  batch->btnStartClick();
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].caption, QStringLiteral("文件已存在"));
  QVERIFY(h.rec.messages[0].text.contains(QStringLiteral("ep2.fre.srt")));
  QCOMPARE(h.rec.messages[0].defaultButton, QMessageBox::Cancel);
  QVERIFY(batch->Running());
  QVERIFY(KeepAwake::Held());  // no suspend during the run
  QVERIFY(!Find<QPushButton>(batch, "btnStart")->isEnabled());
  QVERIFY(Find<QPushButton>(batch, "btnAbort")->isEnabled());
  QVERIFY(!Find<QWidget>(batch, "grpRules")->isEnabled());
  QCOMPARE(h.rec.states.value(statesBefore), int(tbpsNormal));
  QCOMPARE(h.rec.values.value(valuesBefore), (std::pair<std::uint64_t, std::uint64_t>{0, 100}));

  QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 120000);
  QVERIFY(!KeepAwake::Held());
  QVERIFY2(batch->SummaryText().startsWith(QStringLiteral("2 个文件成功, 1 个失败")),
           qPrintable(batch->SummaryText()));
  QCOMPARE(h.rec.states.last(), int(tbpsNone));
  QCOMPARE(Find<QProgressBar>(batch, "pbTotal")->value(), 100);
  QCOMPARE(h.rec.beeps, 1);
  const QStringList status = Column(batch, 2);
  QCOMPARE(status[0], QStringLiteral("成功"));
  QVERIFY2(status[1].startsWith(QStringLiteral("失败")), qPrintable(status[1]));
  QCOMPARE(status[2], QStringLiteral("成功"));
  QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
           (QStringList{"ep1.fre.srt", "ep1.xml", "ep10.fre.srt", "ep10.xml"}));
  QVERIFY(QFileInfo(out + QStringLiteral("/ep2.fre.srt")).isDir());
  QVERIFY(QFileInfo(out + QStringLiteral("/ep1.fre.srt")).size() > 0);

  // The tool's messages on request: the button, and a double click.
  auto* details = Find<QPushButton>(batch, "btnDetails");
  QVERIFY(details->isEnabled());
  details->click();
  QCOMPARE(h.rec.messages.size(), 2);
  const MessageRequest box = h.rec.messages[1];
  QCOMPARE(box.caption, QStringLiteral("提取失败"));
  QVERIFY2(box.text.startsWith(QStringLiteral("ep2.mkv: 失败")), qPrintable(box.text));
  QVERIFY2(box.details.contains(QStringLiteral("mkvextract")) &&
               box.details.contains(QStringLiteral("ep2.fre.srt")),
           qPrintable(box.details));
  auto* table = Find<QTableWidget>(batch, "tblFiles");
  emit table->cellDoubleClicked(1, 0);
  QCOMPARE(h.rec.messages.size(), 3);
  QCOMPARE(h.rec.messages[2].text, box.text);
  // A successful file has no messages to show.
  emit table->cellDoubleClicked(0, 0);
  QCOMPARE(h.rec.messages.size(), 3);
}

// A partial download stands in the table as ready but incomplete, and its
// extraction ends with a warning that says why.
void FrmBatchTest::aFileCutShortIsReadyWithANoteAndEndsWithAWarning() {
  Harness h;
  TfrmBatch* batch = OpenAndRead(h, {Media("cut_end.mkv"), Media("basic.mkv")});
  QVERIFY(batch);
  const QString note = QStringLiteral("文件不完整（可能未下载完），只列出了工具能读到的部分。");
  QCOMPARE(Column(batch, 2), (QStringList{QStringLiteral("就绪（文件不完整）"), QStringLiteral("就绪")}));
  QVERIFY(Find<QTableWidget>(batch, "tblFiles")->item(0, 2)->toolTip().contains(note));
  batch->SetRules(Rules({"chapters"}));
  Find<QRadioButton>(batch, "rbFolder")->setChecked(true);
  Find<QLineEdit>(batch, "edOutput")->setText(h.dir.path());
  batch->btnStartClick();
  QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 120000);
  QCOMPARE(Column(batch, 2),
           (QStringList{QStringLiteral("完成，但有警告: ") + note, QStringLiteral("成功")}));
  QVERIFY(QFile::exists(h.dir.filePath(QStringLiteral("cut_end_chapters.xml"))));
}

void FrmBatchTest::abortEndsTheBatchAndRemovesPartialOutputs() {
  Harness h;
  const QString out = h.dir.filePath(QStringLiteral("out"));
  TfrmBatch* batch = StartBigRun(h, out);
  QVERIFY(batch);

  // Pause and resume on the way, as in the main window.
  auto* pause = Find<QPushButton>(batch, "btnPause");
  pause->click();
  QCOMPARE(pause->text(), QStringLiteral("恢复(&P)"));
  QCOMPARE(h.rec.states.last(), int(tbpsPaused));
  pause->click();
  QCOMPARE(pause->text(), QStringLiteral("暂停(&P)"));
  QCOMPARE(h.rec.states.last(), int(tbpsNormal));

  // Esc aborts, as the abort button does.
  QTest::keyClick(Find<QTableWidget>(batch, "tblFiles"), Qt::Key_Escape);
  QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 60000);
  QVERIFY2(batch->SummaryText().startsWith(QStringLiteral("中止.")),
           qPrintable(batch->SummaryText()));
  ExpectAbortedCleanly(batch, out);
  if (QTest::currentTestFailed()) return;
  QCOMPARE(h.rec.beeps, 0);
  QCOMPARE(h.rec.states.last(), int(tbpsNone));
  QVERIFY(Find<QPushButton>(batch, "btnStart")->isEnabled());
}

// 跳过 in the question keeps the files that exist: one the record of
// outputs does not know stays and its output goes beside it under another
// name (a warning); once the record holds the outputs as done, a file whose
// outputs are all there is skipped. Nothing is ever replaced.
void FrmBatchTest::skipKeepsTheFilesThereAndExtractsTheRest() {
  Harness h;
  TfrmBatch* batch = OpenAndRead(h, {season_});
  QVERIFY(batch);
  batch->SetRules(Rules({"chapters"}));
  Find<QLineEdit>(batch, "edTemplate")->setText(QStringLiteral("{name}.{ext}"));
  const QString out = h.dir.filePath(QStringLiteral("out"));
  QVERIFY(QDir().mkpath(out));
  {
    QFile earlier(out + QStringLiteral("/ep2.xml"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier run's file");
  }
  Find<QRadioButton>(batch, "rbFolder")->setChecked(true);
  Find<QLineEdit>(batch, "edOutput")->setText(out);

  h.rec.answer = QMessageBox::Ignore;
  batch->btnStartClick();
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].buttons, QMessageBox::Ok | QMessageBox::Ignore | QMessageBox::Cancel);
  QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 120000);
  const QStringList outcomes = Column(batch, 2);
  QCOMPARE(outcomes.size(), 3);
  QCOMPARE(outcomes[0], QStringLiteral("成功"));
  QVERIFY2(outcomes[1].contains(out + QStringLiteral("/ep2_2.xml")), qPrintable(outcomes[1]));
  QCOMPARE(outcomes[2], QStringLiteral("成功"));
  auto earlierIsKept = [&] {
    QFile earlier(out + QStringLiteral("/ep2.xml"));
    return earlier.open(QIODevice::ReadOnly) && earlier.readAll() == "an earlier run's file";
  };
  QVERIFY(earlierIsKept());
  const QStringList files{"ep1.xml", "ep10.xml", "ep2.xml", "ep2_2.xml"};
  QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), files);

  // The record now holds this run's outputs as done: 跳过 skips them all.
  h.rec.messages.clear();
  batch->btnStartClick();
  QCOMPARE(h.rec.messages.size(), 1);
  QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 120000);
  QCOMPARE(Column(batch, 2), (QStringList{"已跳过（输出文件已存在）", "已跳过（输出文件已存在）",
                                          "已跳过（输出文件已存在）"}));
  QVERIFY(earlierIsKept());
  QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), files);
}

void FrmBatchTest::closingDuringARunAsksFirst_data() {
  QTest::addColumn<bool>("mainWindow");  // else the batch window is closed
  QTest::newRow("the batch window") << false;
  QTest::newRow("the main window") << true;
}

void FrmBatchTest::closingDuringARunAsksFirst() {
  QFETCH(bool, mainWindow);
  Harness h;
  h.form->show();
  const QString out = h.dir.filePath(QStringLiteral("out"));
  TfrmBatch* batch = StartBigRun(h, out);
  QVERIFY(batch);
  QWidget* window = mainWindow ? static_cast<QWidget*>(h.form.get()) : batch;

  // 取消 keeps the run and the window.
  h.rec.answer = QMessageBox::Cancel;
  QVERIFY(!window->close());
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].caption, QStringLiteral("警告"));
  QVERIFY(batch->Running());

  // 确定 aborts it; the half-written output goes.
  h.rec.answer = QMessageBox::Ok;
  QVERIFY(window->close());
  QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 60000);
  ExpectAbortedCleanly(batch, out);
  if (QTest::currentTestFailed()) return;
  QVERIFY(h.IniText().contains("[Batch]"));
}

void FrmBatchTest::choicesAreKeptInTheSettings() {
  Harness h(Media("basic.mkv"));
  SelectionRule subtitles;
  subtitles.kinds = {ItemKind::Subtitles};
  subtitles.languages = {"chi", "zh-Hans"};
  subtitles.isForced = false;
  subtitles.hearingImpaired = true;
  subtitles.commentary = false;
  subtitles.size = SelectionRule::SizePick::Largest;
  SelectionRule chapters;
  chapters.kinds = {ItemKind::Chapters, ItemKind::Tags};
  chapters.nameWords = {"a", "b"};
  {
    TfrmBatch* batch = OpenAndRead(h, {});
    QVERIFY(batch);
    // Nothing stored yet: one rule for the subtitles.
    QCOMPARE(batch->Rules().size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(FormatRule(batch->Rules()[0])), QStringLiteral("subtitles"));
    batch->SetRules({subtitles, chapters});
    Find<QLineEdit>(batch, "edTemplate")->setText(QStringLiteral("{name}/{lang}.{ext}"));
    Find<QRadioButton>(batch, "rbFolder")->setChecked(true);
    Find<QLineEdit>(batch, "edOutput")->setText(QStringLiteral("/x/分集"));
    Find<QCheckBox>(batch, "cbRecursive")->setChecked(true);
    Find<QComboBox>(batch, "cmbChapFormat")->setCurrentIndex(1);
    Find<QCheckBox>(batch, "cbMatroska")->setChecked(true);
    Find<QCheckBox>(batch, "cbNoBom")->setChecked(true);
    // Closing the main window closes the batch window and saves both.
    h.form->close();
  }
  const QByteArray ini = h.IniText();
  QVERIFY2(ini.contains("[Batch]") && ini.contains("[General]"), ini.constData());

  Harness again({}, {}, std::nullopt, h.ini);
  TfrmBatch* batch = OpenAndRead(again, {});
  QVERIFY(batch);
  QCOMPARE(batch->Rules(), (std::vector<SelectionRule>{subtitles, chapters}));
  QCOMPARE(Find<QLineEdit>(batch, "edTemplate")->text(), QStringLiteral("{name}/{lang}.{ext}"));
  QVERIFY(Find<QRadioButton>(batch, "rbFolder")->isChecked());
  QCOMPARE(Find<QLineEdit>(batch, "edOutput")->text(), QStringLiteral("/x/分集"));
  QVERIFY(Find<QCheckBox>(batch, "cbRecursive")->isChecked());
  QCOMPARE(Find<QComboBox>(batch, "cmbChapFormat")->currentIndex(), 1);
  QVERIFY(batch->Naming().ogmChapters);
  QVERIFY(Find<QCheckBox>(batch, "cbMatroska")->isChecked());
  QVERIFY(batch->Naming().container == BatchNaming::TrackContainer::Matroska);
  QVERIFY(Find<QCheckBox>(batch, "cbNoBom")->isChecked());
  QVERIFY(batch->NoByteOrderMark());
  // The editor shows the stored rule's flags and size.
  QCOMPARE(Find<QComboBox>(batch, "cmbHearingImpaired")->currentIndex(), 1);
  QCOMPARE(Find<QComboBox>(batch, "cmbCommentary")->currentIndex(), 2);
  QCOMPARE(Find<QComboBox>(batch, "cmbSize")->currentIndex(), 1);

  // No rules at all is a choice too, and stays one.
  batch->SetRules({});
  batch->CloseNow();
  Harness third({}, {}, std::nullopt, h.ini);
  batch = OpenAndRead(third, {});
  QVERIFY(batch);
  QVERIFY(batch->Rules().empty());
}

// "保存为配置…" stores the window's choices as a profile of the settings
// file, as vessora-cli reads it; a bad name and an existing profile ask.
void FrmBatchTest::aProfileSavedHereIsTheCommandLines() {
  Harness h(Media("basic.mkv"));
  TfrmBatch* batch = OpenAndRead(h, {});
  QVERIFY(batch);
  QVERIFY(Find<QPushButton>(batch, "btnSaveProfile"));
  SelectionRule audio;
  audio.kinds = {ItemKind::Audio};
  audio.languages = {"jpn"};
  batch->SetRules({audio});
  Find<QLineEdit>(batch, "edTemplate")->setText(QStringLiteral("@media"));
  Find<QRadioButton>(batch, "rbFolder")->setChecked(true);
  Find<QLineEdit>(batch, "edOutput")->setText(QStringLiteral("/srv/分集"));
  Find<QCheckBox>(batch, "cbMatroska")->setChecked(true);
  QVERIFY(batch->SaveAsProfile(QStringLiteral("动画")));
  QCOMPARE(h.rec.messages.size(), 0);

  const std::optional<ParsedProfile> stored = ReadProfile(ProfileFile(h.ini.toStdString()), "动画");
  QVERIFY(stored && stored->profile);
  QCOMPARE(stored->profile->rules, std::vector<SelectionRule>{audio});
  QCOMPARE(stored->profile->nameTemplate, std::string("@media"));
  QCOMPARE(stored->profile->outFolder, std::string("/srv/分集"));
  QVERIFY(stored->profile->container == BatchNaming::TrackContainer::Matroska);
  QVERIFY(stored->profile->existing == ExistingOutputPolicy::Refuse);

  // A name no profile can have is refused with a word why.
  QVERIFY(!batch->SaveAsProfile(QStringLiteral("a/b")));
  QCOMPARE(h.rec.messages.size(), 1);
  // The same name again replaces only when the answer is yes.
  batch->SetRules({});
  h.rec.answer = QMessageBox::No;
  QVERIFY(!batch->SaveAsProfile(QStringLiteral("动画")));
  QCOMPARE(h.rec.messages.size(), 2);
  QCOMPARE(ReadProfile(ProfileFile(h.ini.toStdString()), "动画")->profile->rules.size(),
           std::size_t{1});
  h.rec.answer = QMessageBox::Yes;
  QVERIFY(batch->SaveAsProfile(QStringLiteral("动画")));
  QVERIFY(ReadProfile(ProfileFile(h.ini.toStdString()), "动画")->profile->rules.empty());
}

// Enter in a text field confirms what was typed there and starts nothing;
// on the start button it still starts the run.
void FrmBatchTest::enterInATextFieldStartsNoRun_data() {
  QTest::addColumn<QString>("field");
  QTest::newRow("template") << "edTemplate";
  QTest::newRow("output folder") << "edOutput";
  QTest::newRow("codec") << "edCodec";
  QTest::newRow("name words") << "edNameWords";
}

void FrmBatchTest::enterInATextFieldStartsNoRun() {
  QFETCH(QString, field);
  Harness h;
  TfrmBatch* batch = OpenAndRead(h, {episodes_[0]});
  QVERIFY(batch);
  batch->SetRules(Rules({"chapters"}));
  Find<QRadioButton>(batch, "rbFolder")->setChecked(true);
  Find<QLineEdit>(batch, "edOutput")->setText(h.dir.path());
  QApplication::setActiveWindow(batch);
  QVERIFY(QTest::qWaitForWindowActive(batch));
  auto* edit = Find<QLineEdit>(batch, field.toLatin1().constData());
  edit->setFocus();
  QCOMPARE(QApplication::focusWidget(), edit);
  QSignalSpy confirmed(edit, &QLineEdit::returnPressed);
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
  QCOMPARE(confirmed.size(), 2);
  QVERIFY(!batch->Running());
  QVERIFY2(h.rec.messages.isEmpty(), qPrintable(h.rec.messages.value(0).text));
  QCOMPARE(QApplication::focusWidget(), edit);
  auto* start = Find<QPushButton>(batch, "btnStart");
  start->setFocus();
  QTest::keyClick(start, Qt::Key_Return);
  QVERIFY(batch->Running());
  QTRY_VERIFY_WITH_TIMEOUT(!batch->Running(), 60000);
}

QTEST_MAIN(FrmBatchTest)
#include "frmbatch_test.moc"
