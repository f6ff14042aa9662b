// The system-wide Ctrl+1 ... Ctrl+9 on a real X server: with the setting
// GlobalHotkeys=1 (the default) the window holds them, so no other program
// can; with GlobalHotkeys=0 it leaves them to the others.

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QGuiApplication>
#include <QTest>
#include <cstdlib>

#include "frmmain_harness.h"

using namespace vessora;
using namespace vessora::testing;

namespace {

// Whether another X client may grab Ctrl+`digit` on the root window now
// (it gives the grab back at once).
bool OthersCanGrab(int digit) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) qFatal("no X display");
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, 0x30 + digit);
  bool free = false;
  if (codes && codes[0] != XCB_NO_SYMBOL) {
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_grab_key_checked(c, 0, root, XCB_MOD_MASK_CONTROL, codes[0], XCB_GRAB_MODE_ASYNC,
                                XCB_GRAB_MODE_ASYNC));
    free = error == nullptr;
    std::free(error);
  }
  std::free(codes);
  xcb_key_symbols_free(symbols);
  xcb_disconnect(c);
  return free;
}

}  // namespace

class FrmMainX11Test : public QObject {
  Q_OBJECT

 private slots:
  void globalHotkeysSetting_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("held");
    QTest::newRow("default") << QByteArray() << true;
    QTest::newRow("GlobalHotkeys=1") << QByteArray("[General]\nGlobalHotkeys=1\n") << true;
    QTest::newRow("GlobalHotkeys=0") << QByteArray("[General]\nGlobalHotkeys=0\n") << false;
  }

  void globalHotkeysSetting() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, held);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(OthersCanGrab(1));
    {
      Harness h(QString(), ini);
      for (int digit : {1, 5, 9}) QCOMPARE(OthersCanGrab(digit), !held);
      QVERIFY(h.form->close());
      // The setting is read, never written.
      QCOMPARE(h.IniText().contains("GlobalHotkeys"), !ini.isEmpty());
    }
    // Closing gives the keys back.
    QVERIFY(OthersCanGrab(1));
  }
};

QTEST_MAIN(FrmMainX11Test)
#include "frmmain_x11_test.moc"
