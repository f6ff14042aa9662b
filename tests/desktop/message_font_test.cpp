#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "desktop_font_expectation.h"
#include "vessora/desktop/message_font.h"

namespace vessora {

class MessageFontTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Stands in for whatever the application font was before: the step must
    // replace it with the desktop's font.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 31));
    InitializeMessageFont();
  }

  void desktopFontBecomesTheDefault() {
    const QFont desktop = SystemMessageFont();
    VerifyIsDesktopMessageFont(desktop);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(QApplication::font(), desktop);
    QWidget madeAfterwards;
    QCOMPARE(madeAfterwards.font(), desktop);
  }

  void everyWindowGetsItAndOwnFontsStay() {
    const QFont shared = SystemMessageFont();
    // The design's fonts, which the assignment must override on windows and
    // on controls that follow their window.
    const QFont design(QStringLiteral("DejaVu Serif"), 27);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(shared.pointSize() + 7);
    QVERIFY(fixed != shared);

    QWidget mainWindow;
    mainWindow.setFont(design);
    auto* layout = new QVBoxLayout(&mainWindow);
    auto* button = new QPushButton(QStringLiteral("提取"), &mainWindow);
    auto* label = new QLabel(QStringLiteral("输出"), &mainWindow);
    layout->addWidget(button);
    layout->addWidget(label);

    QDialog commandList;
    commandList.setFont(design);
    auto* text = new QPlainTextEdit(&commandList);
    text->setFont(fixed);
    auto* copy = new QPushButton(QStringLiteral("复制"), &commandList);

    QWidget hiddenWindow;  // never shown, still a window of ours

    ApplyMessageFont();

    QCOMPARE(mainWindow.font(), shared);
    QCOMPARE(button->font(), shared);
    QCOMPARE(label->font(), shared);
    QCOMPARE(commandList.font(), shared);
    QCOMPARE(copy->font(), shared);
    QCOMPARE(hiddenWindow.font(), shared);
    QCOMPARE(text->font().family(), fixed.family());
    QCOMPARE(text->font().pointSize(), fixed.pointSize());
  }

  // The desktop entry names the icon "vessora"; the theme sizes must hold
  // images of exactly their size.
  void iconSizes_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 64, 128, 256}) QTest::addRow("%dx%d", size, size) << size;
  }
  void iconSizes() {
    QFETCH(int, size);
    const QString path =
        QStringLiteral(VESSORA_ICON_DIR "/%1x%1/vessora.png").arg(size);
    QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
  }
};

}  // namespace vessora

QTEST_MAIN(vessora::MessageFontTest)
#include "message_font_test.moc"
