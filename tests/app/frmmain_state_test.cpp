// The main window without a file: control states, anchors, title, the
// refusal to run without the tools, refused drops.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>

#include "frmmain_harness.h"
#include "vessora/platform/version.h"
#include "vessora/version.h"

using namespace vessora;
using namespace vessora::testing;

class FrmMainStateTest : public QObject {
  Q_OBJECT

 private slots:
  void controlStates_data();
  void controlStates();
  void anchorsFollowResize_data();
  void anchorsFollowResize();
  void titleCarriesEveryVersionPart();
  void missingToolsEndTheProgram_data();
  void missingToolsEndTheProgram();
  void dropWithoutMatroskaExtensionIsRefused_data();
  void dropWithoutMatroskaExtensionIsRefused();
  void droppedFileIsOpenedByAbsolutePath();
  void everyMatroskaExtensionOpens_data();
  void everyMatroskaExtensionOpens();
  void oneFileOpensHere_data();
  void oneFileOpensHere();
  void tooltipsNameTheShortcuts_data();
  void tooltipsNameTheShortcuts();
  void labelsShowTheirWholeText();
  void boxPicturesFollowThePalette();
  void emptyBoxesShowUnderADarkPalette();
  void focusedControlIsRinged();
  void digitShortcutsActInTheWindow();
};

// Every control whose enabled state the window switches, and the ones it
// must never switch.
static const char* const kControls[] = {
    "SpeedButton1", "SpeedButton2", "CheckListBox1", "cbSource", "btnExtract",
    "edInput",      "edOutput",     "SpeedButton3",  "SpeedButton4", "btnPause",
    "btnAbort",     "btnBatch",     "Label3",        "cmbChapFormat", "Button1",
    "LinkLabel1",   "Label1"};

void FrmMainStateTest::controlStates_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<bool>("source");
  QTest::addColumn<bool>("running");
  QTest::addColumn<QStringList>("disabled");

  QTest::newRow("idle, no input") << QString() << false << false
                                  << QStringList{"btnExtract", "btnPause", "btnAbort"};
  QTest::newRow("idle, input of blanks and control characters")
      << QStringLiteral(" \t\x01 ") << false << false
      << QStringList{"btnExtract", "btnPause", "btnAbort"};
  QTest::newRow("idle, input") << QStringLiteral("/m/a.mkv") << false << false
                               << QStringList{"btnPause", "btnAbort"};
  QTest::newRow("idle, output to the source folder")
      << QStringLiteral("/m/a.mkv") << true << false
      << QStringList{"SpeedButton2", "edOutput", "btnPause", "btnAbort"};
  QTest::newRow("running") << QStringLiteral("/m/a.mkv") << false << true
                           << QStringList{"SpeedButton1", "SpeedButton2", "CheckListBox1",
                                          "cbSource", "btnExtract", "edInput", "edOutput",
                                          "SpeedButton3", "SpeedButton4", "btnBatch", "Label3",
                                          "cmbChapFormat"};
}

void FrmMainStateTest::controlStates() {
  QFETCH(QString, input);
  QFETCH(bool, source);
  QFETCH(bool, running);
  QFETCH(QStringList, disabled);

  Harness h;
  QVERIFY(!h.form->Terminated());
  h.Get<QLineEdit>("edInput")->setText(input);
  h.Get<QCheckBox>("cbSource")->setChecked(source);
  if (running) {
    h.form->SetControlsEnabled(false);
  } else {
    h.form->SetControlsEnabled(true);
    h.form->UpdateSourceControls();
  }
  QStringList actual;
  for (const char* name : kControls)
    if (!h.Get<QWidget>(name)->isEnabled()) actual << QLatin1String(name);
  QCOMPARE(actual, disabled);
  QCOMPARE(h.Get<QPushButton>("btnPause")->text(), QStringLiteral("暂停"));
  // The shortcuts stay usable in every state.
  for (QAction* action : h.form->actions()) QVERIFY(action->isEnabled());
}

void FrmMainStateTest::anchorsFollowResize_data() {
  QTest::addColumn<QString>("name");
  // How the control's left, top, width and height change per pixel of
  // window growth (x, y).
  QTest::addColumn<QRect>("perGrowth");
  QTest::newRow("edInput stretches") << "edInput" << QRect(0, 0, 1, 0);
  QTest::newRow("SpeedButton1 moves right") << "SpeedButton1" << QRect(1, 0, 0, 0);
  QTest::newRow("SpeedButton4 moves right") << "SpeedButton4" << QRect(1, 0, 0, 0);
  QTest::newRow("cbSource stays") << "cbSource" << QRect(0, 0, 0, 0);
  QTest::newRow("CheckListBox1 grows") << "CheckListBox1" << QRect(0, 0, 1, 1);
  QTest::newRow("btnExtract moves down") << "btnExtract" << QRect(0, 1, 0, 0);
  QTest::newRow("Button1 moves right and down") << "Button1" << QRect(1, 1, 0, 0);
  QTest::newRow("cmbChapFormat moves right and down") << "cmbChapFormat" << QRect(1, 1, 0, 0);
  QTest::newRow("Bevel1 stretches and moves down") << "Bevel1" << QRect(0, 1, 1, 0);
  QTest::newRow("LinkLabel1 stretches and moves down") << "LinkLabel1" << QRect(0, 1, 1, 0);
}

void FrmMainStateTest::anchorsFollowResize() {
  QFETCH(QString, name);
  QFETCH(QRect, perGrowth);
  Harness h;
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  auto* control = h.Get<QWidget>(name.toLatin1().constData());
  const QRect before = control->geometry();
  const int dx = 100, dy = 60;
  h.form->resize(h.form->width() + dx, h.form->height() + dy);
  QTRY_COMPARE(control->geometry(),
               QRect(before.x() + perGrowth.x() * dx, before.y() + perGrowth.y() * dy,
                     before.width() + perGrowth.width() * dx,
                     before.height() + perGrowth.height() * dy));
}

void FrmMainStateTest::titleCarriesEveryVersionPart() {
  QCOMPARE(ComposeTitle(QStringLiteral("Vessora 汉化版"), platform::PackVersion(3, 1, 0, 0)),
           QStringLiteral("Vessora 汉化版-3.1.0.0 (\"Kestrow\")"));
  Harness h;
  QCOMPARE(h.form->windowTitle(),
           QStringLiteral("Vessora 汉化版-%1.%2.%3.%4 (\"Kestrow\")")
               .arg(VESSORA_VERSION_MAJOR)
               .arg(VESSORA_VERSION_MINOR)
               .arg(VESSORA_VERSION_PATCH)
               .arg(VESSORA_VERSION_TWEAK));
}

void FrmMainStateTest::missingToolsEndTheProgram_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("pageOpened");
  QTest::newRow("OK opens the download page") << int(QMessageBox::Ok) << true;
  QTest::newRow("Cancel does not") << int(QMessageBox::Cancel) << false;
}

void FrmMainStateTest::missingToolsEndTheProgram() {
  QFETCH(int, answer);
  QFETCH(bool, pageOpened);
  QTemporaryDir noTools;
  QTemporaryDir settings;
  const QString ini = settings.filePath(QStringLiteral("vessora.ini"));
  {
    // The recorder must answer before the window exists: the question is
    // asked while it is made.
    TfrmMainOptions options;
    Recorder rec;
    rec.answer = QMessageBox::StandardButton(answer);
    options.toolFolder = (noTools.path() + "/").toStdString();
    options.settingsPath = ini.toStdString();
    options.services = rec.Services();
    TfrmMain form(std::move(options));
    QVERIFY(form.Terminated());
    QCOMPARE(form.Extractor(), nullptr);
    QCOMPARE(rec.messages.size(), 1);
    const MessageRequest& m = rec.messages.first();
    QCOMPARE(m.caption, form.windowTitle());
    QVERIFY(m.caption.endsWith(QStringLiteral(" (\"Kestrow\")")));
    QCOMPARE(m.icon, QMessageBox::Critical);
    QCOMPARE(m.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(m.text, QStringLiteral("请将程序放在\"Mkvtoolnix\"的目录中运行!\n\n"
                                    "如果没有\"Mkvtoolnix\"程序，请点击 \"确定\" "
                                    "从以下网站下载:\n") +
                         QLatin1String(kToolsDownloadPage));
    QCOMPARE(rec.urls.isEmpty(), !pageOpened);
    if (pageOpened) QCOMPARE(rec.urls.first(), QUrl(QLatin1String(kToolsDownloadPage)));
    QVERIFY(!form.acceptDrops());
    form.close();
  }
  QVERIFY(!QFile::exists(ini));
}

void FrmMainStateTest::dropWithoutMatroskaExtensionIsRefused_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("other extension") << "/m/c.mk";
  QTest::newRow("a dot and no extension") << "/m/d.";
  QTest::newRow("no extension") << "/m/e";
  QTest::newRow("dot only in a folder name") << "/m.mkv/e";
  QTest::newRow("not a local file") << "";
}

void FrmMainStateTest::dropWithoutMatroskaExtensionIsRefused() {
  QFETCH(QString, name);
  Harness h;
  h.form->WMDropFiles({name, QStringLiteral("/m/ok.mkv")});
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].caption, QStringLiteral("Error"));
  QCOMPARE(h.rec.messages[0].text, QStringLiteral("仅支持 matroska 类型文件!"));
  QCOMPARE(h.rec.messages[0].icon, QMessageBox::Critical);
  QCOMPARE(h.Input(), QString());
}

void FrmMainStateTest::droppedFileIsOpenedByAbsolutePath() {
  Harness h;
  QVERIFY(h.form->acceptDrops());
  // A real drop of one file that does not exist: it is opened here (the
  // batch window takes several), and its relative name is made absolute.
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QStringLiteral("sub/A.MKA"))});
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(h.form.get(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(h.form.get(), &drop);
  // Shown as the OS writes paths (backslashes on Windows).
  QCOMPARE(h.Input(),
           QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("sub/A.MKA"))));
  QCOMPARE(h.Get<QLineEdit>("edOutput")->text(),
           QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("sub")) + "/"));
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].text, QStringLiteral("文件不存在！"));
  QCOMPARE(h.StatusText(), QStringLiteral("打开文件时出错."));
  QVERIFY(!h.form->BatchWindow());
}

void FrmMainStateTest::everyMatroskaExtensionOpens_data() {
  QTest::addColumn<QString>("name");
  for (const char* name : {"/m/a.mkv", "/m/b.MKA", "/m/c.mks", "/m/d.mk3d", "/m/e.WebM"})
    QTest::newRow(name) << QString::fromLatin1(name);
}

void FrmMainStateTest::everyMatroskaExtensionOpens() {
  QFETCH(QString, name);
  Harness h;
  h.form->WMDropFiles({name});
  // Taken for Matroska: looked for, not refused.
  QCOMPARE(h.Input(), QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()));
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].text, QStringLiteral("文件不存在！"));
}

void FrmMainStateTest::oneFileOpensHere_data() {
  QTest::addColumn<bool>("dropped");  // else passed on the command line
  QTest::addColumn<QString>("copyName");  // empty: the medium itself
  QTest::newRow("dropped") << true << QString();
  QTest::newRow("argument") << false << QString();
  // Paths pass to the platform layer as UTF-8, never through the ANSI code
  // page, which cannot spell this name on any Windows.
  QTest::newRow("argument named beyond any code page")
      << false << QStringLiteral("视频 ☃ Ελληνικά 😀.mkv");
}

// Several files go to the batch window (its own tests); one file stays here.
void FrmMainStateTest::oneFileOpensHere() {
  QFETCH(bool, dropped);
  QFETCH(QString, copyName);
  QTemporaryDir settings;
  QString file = Media("basic.mkv");
  if (!copyName.isEmpty()) {
    QVERIFY(QFile::copy(file, settings.filePath(copyName)));
    file = settings.filePath(copyName);
  }
  Recorder rec;
  TfrmMainOptions options;
  options.settingsPath = settings.filePath("vessora.ini").toStdString();
  options.services = rec.Services();
  if (!dropped) options.firstArgument = file;
  TfrmMain form(std::move(options));
  if (dropped) form.WMDropFiles({file});
  QVERIFY(WaitUntilLoaded(form));
  QCOMPARE(form.TrackCaptionList(), kBasicCaptions);
  QCOMPARE(form.findChild<QLabel*>("StatusText")->text(), QString());
  QVERIFY(rec.messages.isEmpty());
  QVERIFY(!form.BatchWindow());
}

void FrmMainStateTest::tooltipsNameTheShortcuts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("tip");
  QTest::newRow("input file") << "SpeedButton1" << "打开需处理的文件 (Ctrl+I)";
  QTest::newRow("output folder") << "SpeedButton2" << "选择保存目录 (Ctrl+O)";
  QTest::newRow("check all") << "SpeedButton4" << "全选轨道 (Ctrl+A)";
  QTest::newRow("uncheck all") << "SpeedButton3" << "不选轨道 (Ctrl+U)";
  QTest::newRow("extract") << "btnExtract" << "提取已选项目 (Enter)";
  QTest::newRow("abort") << "btnAbort" << "中止提取 (Esc)";
}

void FrmMainStateTest::tooltipsNameTheShortcuts() {
  QFETCH(QString, name);
  QFETCH(QString, tip);
  Harness h;
  QCOMPARE(h.Get<QWidget>(name.toLatin1().constData())->toolTip(), tip);
}

void FrmMainStateTest::labelsShowTheirWholeText() {
  Harness h;
  // A large desktop font, as the program gives every window at start-up.
  QFont font = h.form->font();
  font.setPointSizeF(font.pointSizeF() * 1.5);
  h.form->setFont(font);
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  for (const char* name : {"edInputLabel", "edOutputLabel", "Label1", "Label3"}) {
    auto* label = h.Get<QLabel>(name);
    QVERIFY2(label->width() >= label->sizeHint().width(), name);
  }
}

// The colour of the icon's 16 x 16 picture at (x, y).
static QColor IconPixel(const QAbstractButton* button, int x, int y) {
  return button->icon().pixmap(QSize(16, 16), 1.0).toImage().pixelColor(x, y);
}

// A dark palette as desktops' dark themes give it.
static QPalette DarkPalette(QPalette palette) {
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Window, QColor(53, 53, 53));
    palette.setColor(group, QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(group, QPalette::Base, QColor(35, 35, 35));
    palette.setColor(group, QPalette::Button, QColor(53, 53, 53));
    palette.setColor(group, QPalette::Text, QColor(240, 240, 240));
  }
  return palette;
}

// How far from `background` the lightest or darkest pixel of `area` lies.
static int Contrast(const QImage& image, const QRect& area, const QColor& background) {
  int most = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      most = std::max(most, std::abs(image.pixelColor(x, y).lightness() - background.lightness()));
  return most;
}

void FrmMainStateTest::boxPicturesFollowThePalette() {
  Harness h;
  const QPalette dark = DarkPalette(h.form->palette());
  h.form->setPalette(dark);
  auto* checkAll = h.Get<QAbstractButton>("SpeedButton4");
  auto* uncheckAll = h.Get<QAbstractButton>("SpeedButton3");
  for (QAbstractButton* button : {checkAll, uncheckAll}) {
    // The front box's frame and face, in the dark theme's colours.
    QCOMPARE(IconPixel(button, 0, 10), dark.color(QPalette::WindowText));
    QCOMPARE(IconPixel(button, 9, 14), dark.color(QPalette::Base));
  }
  // The check mark stands out against the face.
  QCOMPARE(IconPixel(checkAll, 4, 12), dark.color(QPalette::Text));
  QCOMPARE(IconPixel(uncheckAll, 4, 12), dark.color(QPalette::Base));
}

void FrmMainStateTest::emptyBoxesShowUnderADarkPalette() {
  Harness h(Media("basic.mkv"));
  const QPalette dark = DarkPalette(h.form->palette());
  h.form->setPalette(dark);
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  const QColor face = dark.color(QPalette::Base);

  // An unchecked, unselected line: its box, left of the text, must stand
  // out against the list's own colour.
  QListWidget* list = h.List();
  list->setCurrentRow(-1);
  const QRect row = list->visualItemRect(list->item(1));
  const QImage lines = list->viewport()->grab().toImage();
  QVERIFY2(Contrast(lines, QRect(row.left(), row.top(), row.height(), row.height()), face) > 80,
           "the line's empty box is not visible");
  // "输出至来源目录", unchecked.
  auto* toSource = h.Get<QCheckBox>("cbSource");
  const QImage box = toSource->grab().toImage();
  QVERIFY2(Contrast(box, QRect(0, 0, box.height(), box.height()), face) > 80,
           "the empty check box is not visible");
}

void FrmMainStateTest::focusedControlIsRinged() {
  Harness h;
  h.form->show();
  QApplication::setActiveWindow(h.form.get());
  QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
  auto* ring = h.form->findChild<QWidget*>(QStringLiteral("FocusRing"));
  QVERIFY(ring);
  for (const char* name : {"btnBatch", "Button1", "edInput", "CheckListBox1"}) {
    auto* control = h.Get<QWidget>(name);
    control->setFocus();
    QTRY_VERIFY2(ring->isVisible() && ring->geometry() == control->geometry().adjusted(-2, -2, 2, 2),
                 name);
    // Drawn in the highlight colour just outside the control.
    const QImage window = h.form->grab().toImage();
    const QPoint outside = control->mapTo(h.form.get(), QPoint(-1, control->height() / 2));
    QCOMPARE(window.pixelColor(outside), h.form->palette().color(QPalette::Highlight));
  }
}

void FrmMainStateTest::digitShortcutsActInTheWindow() {
  Harness h(Media("basic.mkv"), QByteArray("[General]\nGlobalHotkeys=0\n"));
  h.form->show();
  QApplication::setActiveWindow(h.form.get());
  QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
  QTest::keyClick(h.List(), Qt::Key_2, Qt::ControlModifier);
  QTest::keyClick(h.Get<QComboBox>("cmbChapFormat"), Qt::Key_7, Qt::ControlModifier);
  QCOMPARE(h.Marks(), (QList<bool>{false, true, false, false, false, false, true}));
  // A digit past the last line beeps, as the system-wide keys do.
  QTest::keyClick(h.List(), Qt::Key_9, Qt::ControlModifier);
  QCOMPARE(h.rec.beeps, 1);
}

QTEST_MAIN(FrmMainStateTest)
#include "frmmain_state_test.moc"
