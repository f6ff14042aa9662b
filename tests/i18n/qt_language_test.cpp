// Our texts and Qt's own in the chosen language: the embedded .qm files,
// Qt's translations (Debian's copy here; the Windows package's folder
// beside the program under Wine), and switching while the program runs.

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "vessora/i18n/qt_language.h"

namespace vessora::i18n {

// Counts the LanguageChange events a widget receives, as a window that
// retranslates itself would.
class LanguageChangeCounter : public QWidget {
 public:
  int count = 0;

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::LanguageChange) ++count;
    QWidget::changeEvent(event);
  }
};

class QtLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void textsFollowTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("extract");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("lookInMark");  // a character of the file dialog's "Look in:"
    QTest::newRow("Simplified") << int(Language::SimplifiedChinese) << QStringLiteral("提取")
                                << QStringLiteral("取消") << QStringLiteral("查");
    QTest::newRow("Traditional") << int(Language::TraditionalChinese) << QStringLiteral("擷取")
                                 << QStringLiteral("取消") << QStringLiteral("尋");
    QTest::newRow("English") << int(Language::English) << QStringLiteral("Extract")
                             << QStringLiteral("Cancel") << QStringLiteral("Look");
  }

  void textsFollowTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, extract);
    QFETCH(QString, cancel);
    QFETCH(QString, lookInMark);
    QVERIFY(InstallTranslations(static_cast<Language>(language)));
    QCOMPARE(CurrentLanguage(), static_cast<Language>(language));
    QCOMPARE(QCoreApplication::translate("TfrmMain", "Extract"), extract);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), cancel);
    // Qt's own file dialog, as the folder browser and the open dialog show
    // it where the desktop offers none.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    QVERIFY(lookIn);
    QVERIFY2(lookIn->text().contains(lookInMark), qPrintable(lookIn->text()));
  }

  void traditionalIsNotSimplified() {
    QVERIFY(InstallTranslations(Language::TraditionalChinese));
    QCOMPARE(QCoreApplication::translate("TfrmMain", "Vessora"), QStringLiteral("Vessora 漢化版"));
    QVERIFY(InstallTranslations(Language::SimplifiedChinese));
    QCOMPARE(QCoreApplication::translate("TfrmMain", "Vessora"), QStringLiteral("Vessora 汉化版"));
  }

  // A switch reaches the open windows, and the old translators are gone:
  // English after Chinese shows the sources again.
  void switchingTellsTheWidgets() {
    QVERIFY(InstallTranslations(Language::SimplifiedChinese));
    LanguageChangeCounter widget;
    QVERIFY(InstallTranslations(Language::English));
    QCoreApplication::sendPostedEvents();
    QVERIFY(widget.count > 0);
    QCOMPARE(QCoreApplication::translate("TfrmMain", "Extract"), QStringLiteral("Extract"));
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
  }

  // The system's language as the environment names it (CTest runs this
  // with LANGUAGE and LANG set; Qt reads them on Linux).
  void systemLanguageFromTheEnvironment() {
    const QByteArray expected = qgetenv("VESSORA_EXPECTED_SYSTEM_LANGUAGE");
    if (expected.isEmpty()) QSKIP("no expected system language given");
    QCOMPARE(QString::fromLatin1(CodeOf(SystemLanguage())), QString::fromLatin1(expected));
    QCOMPARE(ChooseLanguage(QStringLiteral("en")), Language::English);
    QCOMPARE(ChooseLanguage(QString()), SystemLanguage());
  }
};

}  // namespace vessora::i18n

QTEST_MAIN(vessora::i18n::QtLanguageTest)
#include "qt_language_test.moc"
