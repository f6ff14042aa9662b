// The settings file as the window reads it at start-up and writes it on
// close.

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include "frmmain_harness.h"
#include "mainwindow/screen_placement.h"

using namespace vessora;
using namespace vessora::testing;

// The tests write a settings text or keep a file between windows, start a window on it, and
// compare what the window shows and what it saves when closed. Reading happens while the window is
// built and saving when it closes, so each test closes the window before it looks at the file.
class FrmMainSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStartUsesDefaultsAndWritesSevenKeys();
  void loadRules_data();
  void loadRules();
  void valuesComeBackAfterRestart();
  void screenReaderSurvivesEverySave();
  void unwritableFileIsReportedAndCloseGoesOn();
  void unwritablePlaceSavesIntoTheFallback();
  void placeOnAMonitorThatIsGone();
  void placementRules();
};

// The value of `key` in an INI text; empty when missing.
static QString Value(const QByteArray& ini, const char* key) {
  // The multiline option lets ^ and $ match at each line, so the key must begin its line. A key
  // with no value and a missing key both give an empty string, and trimming removes a carriage
  // return at the line's end.
  const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QLatin1String(key)),
                                QRegularExpression::MultilineOption);
  return line.match(QString::fromUtf8(ini)).captured(1).trimmed();
}

void FrmMainSettingsTest::firstStartUsesDefaultsAndWritesSevenKeys() {
  Harness h;
  // Starting alone does not make the file; it is written on close.
  QVERIFY(!QFile::exists(h.ini));
  QCOMPARE(h.form->pos(), QPoint(0, 0));
  // Kept from before the close, to be compared with the saved width and height.
  const QSize designSize = h.form->size();
  QCOMPARE(designSize.width(), 444);
  QVERIFY(!h.Get<QCheckBox>("cbSource")->isChecked());
  QCOMPARE(h.Get<QLineEdit>("edOutput")->text(), QString());
  QCOMPARE(h.Get<QComboBox>("cmbChapFormat")->currentText(), QStringLiteral("xml"));
  QVERIFY(!h.form->ScreenReader());

  QVERIFY(h.form->close());
  const QByteArray ini = h.IniText();
  QVERIFY(ini.contains("[General]"));
  QCOMPARE(Value(ini, "Left"), QStringLiteral("0"));
  QCOMPARE(Value(ini, "Top"), QStringLiteral("0"));
  QCOMPARE(Value(ini, "Width"), QString::number(designSize.width()));
  QCOMPARE(Value(ini, "Height"), QString::number(designSize.height()));
  QCOMPARE(Value(ini, "Source"), QStringLiteral("0"));
  // Searched for directly, since Value could not tell an empty folder from a missing key.
  QVERIFY(ini.contains("Output="));
  QCOMPARE(Value(ini, "ChapterFormat"), QStringLiteral("0"));
  // The key is not added for a user who never set it; screenReaderSurvivesEverySave covers a file
  // that has it.
  QVERIFY(!ini.contains("ScreenReader"));
  QVERIFY(h.rec.messages.isEmpty());
}

void FrmMainSettingsTest::loadRules_data() {
  QTest::addColumn<QByteArray>("ini");
  QTest::addColumn<QPoint>("pos");
  QTest::addColumn<QSize>("size");  // empty: the design size
  QTest::addColumn<bool>("source");
  QTest::addColumn<QString>("output");
  QTest::addColumn<int>("format");
  QTest::addColumn<bool>("screenReader");
  QTest::addColumn<QString>("savedFormat");

  // A default QSize is not valid, which loadRules takes as "expect the design size".
  const QSize design;
  // Numbers may also be hexadecimal: 0x20 is 32.
  QTest::newRow("position and size") << QByteArray("[General]\nLeft=30\nTop=0x20\nWidth=600\nHeight=450\n")
                                     << QPoint(30, 32) << QSize(600, 450) << false << QString()
                                     << 0 << false << "0";
  QTest::newRow("too small becomes the minimum")
      << QByteArray("[General]\nWidth=100\nHeight=100\n") << QPoint(0, 0)
      << QSize(TfrmMain::kMinClientWidth, TfrmMain::kMinClientHeight) << false << QString() << 0
      << false << "0";
  // A value is taken whole or not at all: "12px" does not become 12, so the width stays at the
  // design size.
  QTest::newRow("not a number is missing")
      << QByteArray("[General]\nLeft=abc\nWidth=12px\n") << QPoint(0, 0) << design << false
      << QString() << 0 << false << "0";
  QTest::newRow("Source 5 checks") << QByteArray("[General]\nSource=5\n") << QPoint(0, 0) << design
                                   << true << QString() << 0 << false << "0";
  QTest::newRow("Source yes is missing") << QByteArray("[General]\nSource=yes\n") << QPoint(0, 0)
                                         << design << false << QString() << 0 << false << "0";
  // A comma and a backslash have meanings of their own in QSettings' INI format; here the path
  // must come back exactly as written.
  QTest::newRow("output folder") << QByteArray("[General]\nOutput=/srv/a, b\\c\n") << QPoint(0, 0)
                                 << design << false << QStringLiteral("/srv/a, b\\c") << 0
                                 << false << "0";
  QTest::newRow("ChapterFormat 1 is ogm") << QByteArray("[General]\nChapterFormat=1\n")
                                          << QPoint(0, 0) << design << false << QString() << 1
                                          << false << "1";
  // Index -1 is a combo box with nothing chosen. The number out of range is not kept: 7 is read as
  // none and saved as -1.
  QTest::newRow("ChapterFormat 7 is none, saved as -1")
      << QByteArray("[General]\nChapterFormat=7\n") << QPoint(0, 0) << design << false << QString()
      << -1 << false << "-1";
  QTest::newRow("screen reader") << QByteArray("[General]\nScreenReader=1\n") << QPoint(0, 0)
                                 << design << false << QString() << 0 << true << "0";
}

void FrmMainSettingsTest::loadRules() {
  QFETCH(QByteArray, ini);
  QFETCH(QPoint, pos);
  QFETCH(QSize, size);
  QFETCH(bool, source);
  QFETCH(QString, output);
  QFETCH(int, format);
  QFETCH(bool, screenReader);
  QFETCH(QString, savedFormat);

  // A window without settings tells the design size. It is destroyed at the end of this line,
  // before the window under test is built.
  const QSize designSize = Harness().form->size();
  Harness h(QString(), ini);
  QCOMPARE(h.form->pos(), pos);
  QCOMPARE(h.form->size(), size.isValid() ? size : designSize);
  QCOMPARE(h.Get<QCheckBox>("cbSource")->isChecked(), source);
  // The output-folder rule follows the loaded check box at once.
  QCOMPARE(h.Get<QLineEdit>("edOutput")->isEnabled(), !source);
  QCOMPARE(h.Get<QLineEdit>("edOutput")->text(), output);
  QCOMPARE(h.Get<QComboBox>("cmbChapFormat")->currentIndex(), format);
  QCOMPARE(h.form->ScreenReader(), screenReader);

  QVERIFY(h.form->close());
  // What is saved is the choice in the box, which need not be the text that was loaded.
  QCOMPARE(Value(h.IniText(), "ChapterFormat"), savedFormat);
}

void FrmMainSettingsTest::valuesComeBackAfterRestart() {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("vessora.ini"));
  {
    // The braces end this window before the next one starts on the same file, so the values can
    // come back only through it.
    Harness h(QString(), {}, std::nullopt, ini);
    h.form->move(33, 44);
    h.form->resize(520, 360);
    // The folder is chosen while the field shows it, then the box checked.
    h.Get<QLineEdit>("edOutput")->setText(QStringLiteral("/data/片 段"));
    h.Get<QCheckBox>("cbSource")->setChecked(true);
    h.Get<QComboBox>("cmbChapFormat")->setCurrentIndex(1);
    QVERIFY(h.form->close());
  }
  Harness h(QString(), {}, std::nullopt, ini);
  QCOMPARE(h.form->pos(), QPoint(33, 44));
  QCOMPARE(h.form->size(), QSize(520, 360));
  QVERIFY(h.Get<QCheckBox>("cbSource")->isChecked());
  // Kept for when the box is unchecked; the field shows the source's
  // folder meanwhile (no file is open).
  QCOMPARE(h.form->ChosenOutputFolder(), QStringLiteral("/data/片 段"));
  QCOMPARE(h.Get<QLineEdit>("edOutput")->text(), QString());
  // Unchecking brings the stored folder back into the field, which was empty until now.
  h.Get<QCheckBox>("cbSource")->setChecked(false);
  QCOMPARE(h.Get<QLineEdit>("edOutput")->text(), QStringLiteral("/data/片 段"));
  QCOMPARE(h.Get<QComboBox>("cmbChapFormat")->currentText(), QStringLiteral("ogm"));
}

void FrmMainSettingsTest::screenReaderSurvivesEverySave() {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("vessora.ini"));
  for (int run = 0; run < 2; ++run) {
    // Only the first run supplies a text. The second gets none and reads what the first saved, so
    // a key lost in one save would show there.
    Harness h(QString(), run == 0 ? QByteArray("[General]\nScreenReader=1\nWidth=500\n")
                                  : QByteArray(),
              std::nullopt, ini);
    QVERIFY(h.form->ScreenReader());
    QVERIFY(h.form->close());
    QCOMPARE(Value(h.IniText(), "ScreenReader"), QStringLiteral("1"));
    QCOMPARE(Value(h.IniText(), "Width"), QStringLiteral("500"));
  }
}

void FrmMainSettingsTest::unwritableFileIsReportedAndCloseGoesOn() {
  // A folder that cannot exist, because a regular file is in its place:
  // this fails for root too, unlike permission bits.
  QTemporaryDir dir;
  QFile blocker(dir.filePath(QStringLiteral("file")));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The path leads through the regular file, so neither the folder nor the settings file can be
  // made.
  Harness h(QString(), {}, std::nullopt, dir.filePath(QStringLiteral("file/vessora.ini")));
  QVERIFY(!h.form->Terminated());
  // Shown first, so that being invisible afterwards is the result of the close.
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  QVERIFY(h.form->close());
  QVERIFY(!h.form->isVisible());
  // One warning and no more, and the window closes all the same.
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].caption, QStringLiteral("Permission problems"));
  QCOMPARE(h.rec.messages[0].text, QStringLiteral("无法保存设置的 ini-文件, 抱歉."));
  QCOMPARE(h.rec.messages[0].icon, QMessageBox::Warning);
  QCOMPARE(h.rec.messages[0].buttons, QMessageBox::Ok);
}

// Windows' %APPDATA% copy: a program folder that cannot be written sends
// the settings there, without a warning, and the next start reads them.
void FrmMainSettingsTest::unwritablePlaceSavesIntoTheFallback() {
  QTemporaryDir dir;
  QFile blocker(dir.filePath(QStringLiteral("program")));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Recorder rec;
  // Builds a window with both paths, the first of them blocked by the file above. The recorder is
  // declared before the windows, as they use its services.
  auto start = [&] {
    TfrmMainOptions options;
    options.settingsPath = dir.filePath(QStringLiteral("program/vessora.ini")).toStdString();
    options.settingsFallbackPath =
        dir.filePath(QStringLiteral("appdata/Vessora/vessora.ini")).toStdString();
    options.services = rec.Services();
    return std::make_unique<TfrmMain>(std::move(options));
  };
  {
    auto form = start();
    QVERIFY(!form->Terminated());
    // A place other than the default 0,0, so that the second window can have it only from the
    // saved file.
    form->move(33, 44);
    QVERIFY(form->close());
  }
  QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.value(0).text));
  // Two levels of folders that did not exist before, so the save had to make them.
  QVERIFY(QFile::exists(dir.filePath(QStringLiteral("appdata/Vessora/vessora.ini"))));
  auto again = start();
  QCOMPARE(again->pos(), QPoint(33, 44));
}

// A window stored on a monitor that is no longer there opens on one that is.
void FrmMainSettingsTest::placeOnAMonitorThatIsGone() {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Well past the primary screen's lower right corner; moved the shortest way back, the window
  // ends up in that corner.
  const QPoint far = screen.bottomRight() + QPoint(3000, 2000);
  Harness h(QString(), QStringLiteral("[General]\nLeft=%1\nTop=%2\n")
                           .arg(far.x())
                           .arg(far.y())
                           .toUtf8());
  const QRect placed(h.form->pos(), h.form->size());
  // The whole window must be inside the area left free by panels, not just its title bar.
  QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
  QCOMPARE(placed.bottomRight(), screen.bottomRight());  // the nearest corner
}

void FrmMainSettingsTest::placementRules() {
  const QRect left(0, 0, 1920, 1040);      // a laptop's screen, less its taskbar
  const QRect right(1920, 0, 1280, 1024);  // a monitor to its right
  const QList<QRect> both{left, right};
  struct Case {
    const char* what;
    QRect window;
    QList<QRect> screens;
    QPoint expected;
  };
  // A window stays put while enough of it shows: the one at 1800 ends at 2244, across the border
  // at 1920, and is left alone. The one at 1900 shows 20 pixels and moves to 1920 - 444 = 1476. At
  // 2000,1500 the column belongs to the right monitor, so only the height changes, to 1024 - 406 =
  // 618. A window larger than the screen goes to its top left corner, and without screens the
  // place is returned as it came.
  const Case cases[] = {
      {"on a screen", QRect(100, 100, 444, 406), both, QPoint(100, 100)},
      {"on the second screen", QRect(2500, 300, 444, 406), both, QPoint(2500, 300)},
      {"across both", QRect(1800, 300, 444, 406), both, QPoint(1800, 300)},
      {"partly below, title bar shown", QRect(100, 900, 444, 406), both, QPoint(100, 900)},
      {"title bar above the top", QRect(100, -30, 444, 406), both, QPoint(100, 0)},
      {"monitor unplugged", QRect(2500, 300, 444, 406), {left}, QPoint(1920 - 444, 300)},
      {"left of everything", QRect(-3000, 500, 444, 406), both, QPoint(0, 500)},
      {"below the monitor", QRect(2000, 1500, 444, 406), both, QPoint(2000, 1024 - 406)},
      {"larger than the screen", QRect(5000, 5000, 2000, 1200), {left}, QPoint(0, 0)},
      {"only a sliver showing", QRect(1900, 10, 444, 406), {left}, QPoint(1920 - 444, 10)},
      {"no screens", QRect(5000, 5000, 444, 406), {}, QPoint(5000, 5000)},
  };
  for (const Case& c : cases) {
    const QRect placed = PlacedOnScreens(c.window, c.screens);
    QVERIFY2(placed.topLeft() == c.expected,
             qPrintable(QStringLiteral("%1: %2,%3").arg(QLatin1String(c.what)).arg(placed.x()).arg(placed.y())));
    // Only the place may change, even for a window that does not fit the screen.
    QCOMPARE(placed.size(), c.window.size());
  }
}

QTEST_MAIN(FrmMainSettingsTest)
#include "frmmain_settings_test.moc"
