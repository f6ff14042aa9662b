// Windows: RegisterHotKey on a message-only window of our own. Each digit's
// hotkey is registered under the id of the global atom "hotkey<digit>", and
// WM_HOTKEY comes back with that id.
//
// The window's procedure receives WM_HOTKEY wherever the UI thread
// dispatches messages: in Qt's event loop, and also in the modal loops that
// the shell runs itself (the native file dialog, the folder browser), where
// Qt's native event filters never see a message for a window that is not
// Qt's. A hotkey registered for the thread instead of a window would be
// dropped by those loops.

#include <windows.h>

#include <QCoreApplication>
#include <QObject>
#include <array>
#include <string>

#include "vessora/desktop/global_hotkeys.h"

namespace vessora {
namespace {

constexpr wchar_t kWindowClass[] = L"VessoraGlobalDigitHotkeys";

}  // namespace

struct GlobalDigitHotkeys::Impl {
  std::function<void(int)> onDigit;
  HWND window = nullptr;
  // atoms[d]: the id under which digit d is registered; 0 when it is not.
  std::array<ATOM, 10> atoms{};
  // Deliveries are posted through this object, so none arrives after the
  // hotkeys are gone.
  QObject postbox;

  void Deliver(WPARAM id) {
    for (int digit = 1; digit <= 9; ++digit) {
      if (atoms[digit] != 0 && atoms[digit] == id) {
        // Handled after the message is done, so the handler may run anything
        // (message boxes, nested event loops) safely.
        QMetaObject::invokeMethod(
            &postbox, [this, digit] { onDigit(digit); }, Qt::QueuedConnection);
        return;
      }
    }
  }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY) {
      if (auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
        self->Deliver(wParam);
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  bool EnsureWindow() {
    if (window != nullptr) return true;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    // Registered once per process; a second object finds it there.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      return false;
    window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             instance, nullptr);
    if (window == nullptr) return false;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
  }
};

GlobalDigitHotkeys::GlobalDigitHotkeys(std::function<void(int)> onDigit)
    : impl_(std::make_unique<Impl>()) {
  impl_->onDigit = std::move(onDigit);
}

GlobalDigitHotkeys::~GlobalDigitHotkeys() {
  Unregister();
  if (impl_->window != nullptr) DestroyWindow(impl_->window);
}

int GlobalDigitHotkeys::Register() {
  Unregister();
  if (QCoreApplication::instance() == nullptr || !impl_->EnsureWindow()) return 0;
  int registered = 0;
  for (int digit = 1; digit <= 9; ++digit) {
    const ATOM atom = GlobalAddAtomW((L"hotkey" + std::to_wstring(digit)).c_str());
    if (atom == 0) continue;
    // The digit keys of the main keyboard (virtual keys '1'..'9'), not the
    // keypad. Another program holding the combination keeps it. A held key
    // repeats; without MOD_NOREPEAT each repeat would toggle the line again.
    if (!RegisterHotKey(impl_->window, atom, MOD_CONTROL | MOD_NOREPEAT,
                        static_cast<UINT>('0' + digit))) {
      GlobalDeleteAtom(atom);
      continue;
    }
    impl_->atoms[digit] = atom;
    ++registered;
  }
  return registered;
}

void GlobalDigitHotkeys::Unregister() {
  for (ATOM& atom : impl_->atoms) {
    if (atom == 0) continue;
    UnregisterHotKey(impl_->window, atom);
    // The atom's reference from GlobalAddAtom; the global table is the
    // session's, and a program started and ended all day must not fill it.
    GlobalDeleteAtom(atom);
    atom = 0;
  }
}

}  // namespace vessora
