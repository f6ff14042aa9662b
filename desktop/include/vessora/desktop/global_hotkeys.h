#pragma once

// System-wide hotkeys Ctrl+1 ... Ctrl+9: they act whichever application is
// active. One implementation file per desktop system sits behind this
// interface: X11 through xcb, Windows through RegisterHotKey.
//
// Where the desktop offers no global hotkeys (Wayland, the offscreen
// platform on Linux) or another program already holds a combination,
// registration quietly grabs less: nothing is reported, as a missing hotkey
// is no fault. On Windows the hotkeys belong to the session, not to a
// window system connection, so they work on every Qt platform plugin.

#include <functional>
#include <memory>

namespace vessora {

class GlobalDigitHotkeys {
 public:
  // `onDigit` receives the digit 1..9 of a pressed hotkey, on the UI thread.
  explicit GlobalDigitHotkeys(std::function<void(int digit)> onDigit);
  // Releases whatever is still registered.
  ~GlobalDigitHotkeys();
  GlobalDigitHotkeys(const GlobalDigitHotkeys&) = delete;
  GlobalDigitHotkeys& operator=(const GlobalDigitHotkeys&) = delete;

  // Registers Ctrl+1 ... Ctrl+9. Precondition: the QGuiApplication exists.
  // Returns how many of the nine digits were registered (0 where the
  // desktop has no global hotkeys). Calling it again first releases the
  // earlier registration.
  int Register();

  // Releases every registered digit; harmless when none is registered.
  void Unregister();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vessora
