// The settings file as the window reads it at start-up and writes it on
// close.

#include <QRegularExpression>
#include <QTest>

#include "frmmain_harness.h"

using namespace vessora;
using namespace vessora::testing;

class FrmMainSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStartUsesDefaultsAndWritesSevenKeys();
  void loadRules_data();
  void loadRules();
  void valuesComeBackAfterRestart();
  void screenReaderSurvivesEverySave();
  void unwritableFileIsReportedAndCloseGoesOn();
};

// The value of `key` in an INI text; empty when missing.
static QString Value(const QByteArray& ini, const char* key) {
  const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QLatin1String(key)),
                                QRegularExpression::MultilineOption);
  return line.match(QString::fromUtf8(ini)).captured(1).trimmed();
}

void FrmMainSettingsTest::firstStartUsesDefaultsAndWritesSevenKeys() {
  Harness h;
  QVERIFY(!QFile::exists(h.ini));
  QCOMPARE(h.form->pos(), QPoint(0, 0));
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
  QVERIFY(ini.contains("Output="));
  QCOMPARE(Value(ini, "ChapterFormat"), QStringLiteral("0"));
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

  const QSize design;
  QTest::newRow("position and size") << QByteArray("[General]\nLeft=30\nTop=0x20\nWidth=600\nHeight=450\n")
                                     << QPoint(30, 32) << QSize(600, 450) << false << QString()
                                     << 0 << false << "0";
  QTest::newRow("too small becomes the minimum")
      << QByteArray("[General]\nWidth=100\nHeight=100\n") << QPoint(0, 0)
      << QSize(TfrmMain::kMinClientWidth, TfrmMain::kMinClientHeight) << false << QString() << 0
      << false << "0";
  QTest::newRow("not a number is missing")
      << QByteArray("[General]\nLeft=abc\nWidth=12px\n") << QPoint(0, 0) << design << false
      << QString() << 0 << false << "0";
  QTest::newRow("Source 5 checks") << QByteArray("[General]\nSource=5\n") << QPoint(0, 0) << design
                                   << true << QString() << 0 << false << "0";
  QTest::newRow("Source yes is missing") << QByteArray("[General]\nSource=yes\n") << QPoint(0, 0)
                                         << design << false << QString() << 0 << false << "0";
  QTest::newRow("output folder") << QByteArray("[General]\nOutput=/srv/a, b\\c\n") << QPoint(0, 0)
                                 << design << false << QStringLiteral("/srv/a, b\\c") << 0
                                 << false << "0";
  QTest::newRow("ChapterFormat 1 is ogm") << QByteArray("[General]\nChapterFormat=1\n")
                                          << QPoint(0, 0) << design << false << QString() << 1
                                          << false << "1";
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
  QCOMPARE(Value(h.IniText(), "ChapterFormat"), savedFormat);
}

void FrmMainSettingsTest::valuesComeBackAfterRestart() {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("vessora.ini"));
  {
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
  h.Get<QCheckBox>("cbSource")->setChecked(false);
  QCOMPARE(h.Get<QLineEdit>("edOutput")->text(), QStringLiteral("/data/片 段"));
  QCOMPARE(h.Get<QComboBox>("cmbChapFormat")->currentText(), QStringLiteral("ogm"));
}

void FrmMainSettingsTest::screenReaderSurvivesEverySave() {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("vessora.ini"));
  for (int run = 0; run < 2; ++run) {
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
  Harness h(QString(), {}, std::nullopt, dir.filePath(QStringLiteral("file/vessora.ini")));
  QVERIFY(!h.form->Terminated());
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  QVERIFY(h.form->close());
  QVERIFY(!h.form->isVisible());
  QCOMPARE(h.rec.messages.size(), 1);
  QCOMPARE(h.rec.messages[0].caption, QStringLiteral("Permission problems"));
  QCOMPARE(h.rec.messages[0].text, QStringLiteral("无法保存设置的 ini-文件, 抱歉."));
  QCOMPARE(h.rec.messages[0].icon, QMessageBox::Warning);
  QCOMPARE(h.rec.messages[0].buttons, QMessageBox::Ok);
}

QTEST_MAIN(FrmMainSettingsTest)
#include "frmmain_settings_test.moc"
