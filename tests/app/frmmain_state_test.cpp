// The main window without a file: control states, anchors, title, the
// refusal to run without the tools, refused drops.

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
    options.toolFolder = QFile::encodeName(noTools.path() + "/").toStdString();
    options.settingsPath = QFile::encodeName(ini).toStdString();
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
  // A real drop of two files of which neither exists: only the first one
  // is opened, and its relative name is made absolute.
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QStringLiteral("sub/A.MKA")),
                QUrl::fromLocalFile(QStringLiteral("/m/b.Mkv"))});
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(h.form.get(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(h.form.get(), &drop);
  QCOMPARE(h.Input(), QDir::current().absoluteFilePath(QStringLiteral("sub/A.MKA")));
  QCOMPARE(h.Get<QLineEdit>("edOutput")->text(),
           QDir::current().absoluteFilePath(QStringLiteral("sub")) + "/");
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].text, QStringLiteral("文件不存在！"));
  QCOMPARE(h.StatusText(), QStringLiteral("打开文件时出错."));
}

QTEST_MAIN(FrmMainStateTest)
#include "frmmain_state_test.moc"
