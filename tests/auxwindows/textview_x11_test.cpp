// The copy button on a real X11 clipboard, read by another program (xclip)
// after the window is gone. On X11 the clipboard holds no data of its own:
// the owning program must keep serving it, so this is where a copy that
// only looked right inside the program would fail.

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "vessora/auxwindows/textview.h"

class TestTextViewX11 : public QObject {
  Q_OBJECT

 private slots:
  void clipboardAfterClose_data();
  void clipboardAfterClose();
};

void TestTextViewX11::clipboardAfterClose_data() {
  QTest::addColumn<bool>("copy");
  QTest::newRow("copy and close") << true;
  QTest::newRow("close") << false;
}

void TestTextViewX11::clipboardAfterClose() {
  QFETCH(bool, copy);
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));

  const QString earlier = QStringLiteral("earlier");
  QGuiApplication::clipboard()->setText(earlier);
  const QString text = vessora::JoinCommandLines(
      {"mkvextract tracks '/媒体/a.mkv' 0:'/媒体/a_track1.h264'", "mkvextract chapters '/媒体/a.mkv'"});

  auto* window = new vessora::TfrmTextView;
  QTimer::singleShot(0, window, [window, copy] {
    QTest::mouseClick(copy ? window->Button2() : window->Button1(), Qt::LeftButton);
  });
  QCOMPARE(window->Execute(text), copy);
  delete window;

  // xclip asks this process for the data, so the event loop must keep
  // running while it reads: wait for it without blocking.
  QProcess xclip;
  xclip.start(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"});
  QVERIFY2(xclip.waitForStarted(10000), "xclip cannot be started");
  QTRY_VERIFY_WITH_TIMEOUT(xclip.state() == QProcess::NotRunning, 20000);
  QCOMPARE(xclip.exitCode(), 0);
  QCOMPARE(xclip.readAllStandardOutput(), (copy ? text : earlier).toUtf8());
}

QTEST_MAIN(TestTextViewX11)
#include "textview_x11_test.moc"
