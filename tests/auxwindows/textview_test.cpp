// The command list window: what Execute returns, what reaches the clipboard
// and what the user can do with the text while the window shows.

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include "vessora/auxwindows/textview.h"
#include "vessora/platform/system.h"

using vessora::JoinCommandLines;
using vessora::TfrmTextView;

namespace {

enum class CloseBy { CopyButton, EnterKey, CloseButton, EscKey, WindowClose };

// Selects characters 1..3 of the box, so a copy that took the user's
// selection would show.
void SelectPart(QPlainTextEdit* memo) {
  QTextCursor cursor = memo->textCursor();
  cursor.setPosition(1);
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  memo->setTextCursor(cursor);
}

// The box's selection with the box's paragraph separators as "\n".
QString SelectedText(const QPlainTextEdit* memo) {
  return memo->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

}  // namespace

Q_DECLARE_METATYPE(CloseBy)

class TestTextView : public QObject {
  Q_OBJECT

 private slots:
  void joinCommandLines_data();
  void joinCommandLines();
  void closing_data();
  void closing();
  void whileShown();
  void keepsOwnFontAndSize();
};

void TestTextView::joinCommandLines_data() {
  QTest::addColumn<std::vector<std::string>>("lines");
  QTest::addColumn<QString>("text");
  // Written with LF; each stands for the OS's line end (LF on Linux, where a
  // carriage return would end up in the last argument of every line pasted
  // into a script, "font.ttf\r"; CR LF on Windows).
  QTest::newRow("none") << std::vector<std::string>{} << QString();
  QTest::newRow("nothing to do") << std::vector<std::string>{"没有处理命令!"}
                                 << QStringLiteral("没有处理命令!\n");
  QTest::newRow("two, UTF-8 names")
      << std::vector<std::string>{"mkvextract tracks '/m/电影.mkv' 0:'/o/电影_track1.h264'",
                                  "mkvextract chapters '/m/电影.mkv'"}
      << QStringLiteral(
             "mkvextract tracks '/m/电影.mkv' 0:'/o/电影_track1.h264'\n"
             "mkvextract chapters '/m/电影.mkv'\n");
  QTest::newRow("empty line kept") << std::vector<std::string>{"a", "", "b"}
                                   << QStringLiteral("a\n\nb\n");
}

void TestTextView::joinCommandLines() {
  QFETCH(std::vector<std::string>, lines);
  QFETCH(QString, text);
  QCOMPARE(JoinCommandLines(lines),
           text.replace(QLatin1Char('\n'), QLatin1String(vessora::platform::LineEnd())));
}

void TestTextView::closing_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<CloseBy>("closeBy");
  QTest::addColumn<bool>("accepted");

  const QString commands = JoinCommandLines({"mkvextract tracks 'a.mkv' 0:'a_track1.h264'",
                                             "mkvextract attachments 'a.mkv' 1:'封面.jpg'"});
  const QString none = JoinCommandLines({"没有处理命令!"});
  QTest::newRow("copy button") << commands << CloseBy::CopyButton << true;
  QTest::newRow("copy button, nothing to do") << none << CloseBy::CopyButton << true;
  QTest::newRow("Enter in the text box") << commands << CloseBy::EnterKey << true;
  QTest::newRow("close button") << commands << CloseBy::CloseButton << false;
  QTest::newRow("Esc") << commands << CloseBy::EscKey << false;
  QTest::newRow("window closed") << none << CloseBy::WindowClose << false;
}

void TestTextView::closing() {
  QFETCH(QString, text);
  QFETCH(CloseBy, closeBy);
  QFETCH(bool, accepted);

  const QString earlier = QStringLiteral("earlier clipboard content");
  QGuiApplication::clipboard()->setText(earlier);

  TfrmTextView window;
  QTimer::singleShot(0, &window, [&] {
    QPlainTextEdit* memo = window.Memo1();
    SelectPart(memo);
    switch (closeBy) {
      case CloseBy::CopyButton:
        QTest::mouseClick(window.Button2(), Qt::LeftButton);
        break;
      case CloseBy::EnterKey:
        QTest::keyClick(memo, Qt::Key_Return);
        break;
      case CloseBy::CloseButton:
        QTest::mouseClick(window.Button1(), Qt::LeftButton);
        break;
      case CloseBy::EscKey:
        QTest::keyClick(memo, Qt::Key_Escape);
        break;
      case CloseBy::WindowClose:
        window.close();
        break;
    }
  });
  QCOMPARE(window.Execute(text), accepted);
  QVERIFY(!window.isVisible());
  // Copied exactly as given (every line ended by its line end), never only
  // what the user had selected; closing without the copy leaves the clipboard alone.
  QCOMPARE(QGuiApplication::clipboard()->text(), accepted ? text : earlier);
}

void TestTextView::whileShown() {
  const QString first = JoinCommandLines({"left over from an earlier preview"});
  const QString text = JoinCommandLines({"mkvextract tracks 'x.mkv' 0:'x_track1.aac'",
                                         "mkvextract chapters 'x.mkv' -r 'x_chapters.xml'"});
  TfrmTextView window;

  // A first opening, so that the second shows whether Execute replaces it.
  QTimer::singleShot(0, &window, [&] { window.reject(); });
  QVERIFY(!window.Execute(first));

  bool focused = false;
  QString selectedOnShow;
  QString afterTyping;
  QTimer::singleShot(0, &window, [&] {
    QPlainTextEdit* memo = window.Memo1();
    focused = QTest::qWaitFor([memo] { return memo->hasFocus(); }, 5000);
    selectedOnShow = SelectedText(memo);
    // Ctrl+C on the preselected text copies everything at once.
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("typed"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Delete);
    afterTyping = memo->toPlainText();
    QTest::keyClick(memo, Qt::Key_Escape);
  });
  QVERIFY(!window.Execute(text));

  // The box shows the lines as given (a text box holds every line end as
  // LF); Ctrl+C copies them with the OS's line ends, like the copy button.
  const QString shown = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QVERIFY(focused);
  QCOMPARE(selectedOnShow, shown);
  QCOMPARE(afterTyping, shown);
  QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

void TestTextView::keepsOwnFontAndSize() {
  TfrmTextView window;
  const QString memoFamily = window.Memo1()->font().family();
  // What start-up does with the desktop's message font to every window.
  window.setFont(QFont(QStringLiteral("Serif"), 17));
  QCOMPARE(window.Memo1()->font().family(), memoFamily);
  // Fixed pitch as drawn (fontconfig does not flag every monospace font).
  const QFontMetricsF metrics(window.Memo1()->font());
  QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));

  QCOMPARE(window.minimumSize(), QSize(724, 144));
  QCOMPARE(window.maximumSize(), QSize(724, 144));
  const Qt::WindowFlags flags = window.windowFlags();
  QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinMaxButtonsHint)));
}

QTEST_MAIN(TestTextView)
#include "textview_test.moc"
