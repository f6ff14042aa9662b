// Qt's own texts in Chinese once the translations are installed, whatever
// the desktop's language (CTest runs this with LANG=C).

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "vessora/desktop/qt_translations.h"

namespace vessora {

class QtTranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogsSpeakChinese() {
    QDialogButtonBox before(QDialogButtonBox::Cancel);
    QCOMPARE(before.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));

    QVERIFY(InstallQtTranslations());
    QDialogButtonBox after(QDialogButtonBox::Cancel);
    QCOMPARE(after.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    // Qt's own file dialog, as the folder browser and the open dialog show
    // it where the desktop offers none.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    QVERIFY(lookIn);
    QVERIFY2(lookIn->text() != QStringLiteral("Look in:") &&
                 lookIn->text().contains(QChar(0x67E5)),  // 查
             qPrintable(lookIn->text()));
  }
};

}  // namespace vessora

QTEST_MAIN(vessora::QtTranslationsTest)
#include "qt_translations_test.moc"
