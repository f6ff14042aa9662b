// X11: the hotkeys are passive key grabs on the root window, so the X server
// hands them to us whichever window has the focus.

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <cstdlib>
#include <vector>

#include "vessora/desktop/global_hotkeys.h"

namespace vessora {
namespace {

// A grab matches the modifier state exactly, so NumLock (Mod2 on every
// common keymap) and CapsLock would each hide the hotkey; grab every
// combination of the two as well.
constexpr std::uint16_t kLockVariants[] = {
    0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

struct Grab {
  xcb_window_t root;
  xcb_keycode_t keycode;
  std::uint16_t modifiers;
  int digit;
};

}  // namespace

struct GlobalDigitHotkeys::Impl : QAbstractNativeEventFilter {
  std::function<void(int)> onDigit;
  xcb_connection_t* connection = nullptr;
  std::vector<Grab> grabs;
  // Deliveries are posted through this object, so none arrives after the
  // hotkeys are gone.
  QObject postbox;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (grabs.empty() || eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    for (const Grab& grab : grabs) {
      if (grab.root == key->event && grab.keycode == key->detail &&
          (key->state & XCB_MOD_MASK_CONTROL)) {
        // Handled after the native event is done, so the handler may run
        // anything (message boxes, nested event loops) safely.
        const int digit = grab.digit;
        QMetaObject::invokeMethod(
            &postbox, [this, digit] { onDigit(digit); }, Qt::QueuedConnection);
        return true;
      }
    }
    return false;
  }

  static std::vector<xcb_window_t> Roots(xcb_connection_t* c) {
    std::vector<xcb_window_t> roots;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
      roots.push_back(it.data->root);
    return roots;
  }
};

GlobalDigitHotkeys::GlobalDigitHotkeys(std::function<void(int)> onDigit)
    : impl_(std::make_unique<Impl>()) {
  impl_->onDigit = std::move(onDigit);
}

GlobalDigitHotkeys::~GlobalDigitHotkeys() { Unregister(); }

int GlobalDigitHotkeys::Register() {
  Unregister();
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return 0;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
  if (!symbols) return 0;

  impl_->connection = connection;
  const std::vector<xcb_window_t> roots = Impl::Roots(connection);
  // Every grab is sent first and the replies are checked afterwards: one
  // round trip to the server for all of them, not one per grab.
  struct Pending {
    Grab grab;
    xcb_void_cookie_t cookie;
  };
  std::vector<Pending> pending;
  for (int digit = 1; digit <= 9; ++digit) {
    // The digit keys of the main keyboard (keysyms '1'..'9'), not the keypad.
    xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, 0x30 + digit);
    if (!keycodes) continue;
    for (xcb_keycode_t* kc = keycodes; *kc != XCB_NO_SYMBOL; ++kc) {
      for (xcb_window_t root : roots) {
        for (std::uint16_t lock : kLockVariants) {
          const std::uint16_t modifiers = XCB_MOD_MASK_CONTROL | lock;
          pending.push_back({{root, *kc, modifiers, digit},
                             xcb_grab_key_checked(connection, 0, root, modifiers, *kc,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
        }
      }
    }
    std::free(keycodes);
  }
  bool plainHeld[10] = {};
  for (const Pending& p : pending) {
    // BadAccess: another client holds the combination; it stays theirs.
    if (xcb_generic_error_t* error = xcb_request_check(connection, p.cookie)) {
      std::free(error);
      continue;
    }
    impl_->grabs.push_back(p.grab);
    if (p.grab.modifiers == XCB_MOD_MASK_CONTROL) plainHeld[p.grab.digit] = true;
  }
  int registered = 0;
  for (int digit = 1; digit <= 9; ++digit)
    if (plainHeld[digit]) ++registered;
  xcb_key_symbols_free(symbols);
  if (!impl_->grabs.empty()) QCoreApplication::instance()->installNativeEventFilter(impl_.get());
  return registered;
}

void GlobalDigitHotkeys::Unregister() {
  if (impl_->grabs.empty()) return;
  // After the application object is gone its connection is too; the server
  // drops our grabs with the connection anyway.
  if (QCoreApplication::instance()) {
    QCoreApplication::instance()->removeNativeEventFilter(impl_.get());
    for (const Grab& grab : impl_->grabs)
      xcb_ungrab_key(impl_->connection, grab.keycode, grab.root, grab.modifiers);
    xcb_flush(impl_->connection);
  }
  impl_->grabs.clear();
}

}  // namespace vessora
