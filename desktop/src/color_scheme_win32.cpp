// The app theme of Windows 10 and 11, and dark title bars to go with it.

#include <windows.h>
#include <dwmapi.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include "desktop_color_scheme.h"

namespace vessora::desktop {
namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE: named in the SDK of Windows 11, honoured
// from Windows 10 20H1 on under this number.
constexpr DWORD kImmersiveDarkMode = 20;

// Gives each window a dark title bar as it is first shown.
class TDarkTitleBars : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isWindow()) {
        const BOOL dark = TRUE;
        // An older Windows refuses the attribute; the bar stays light.
        DwmSetWindowAttribute(reinterpret_cast<HWND>(widget->winId()), kImmersiveDarkMode, &dark,
                              sizeof dark);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

ColorScheme SystemColorScheme() {
  DWORD light = 1;
  DWORD size = sizeof light;
  const LSTATUS status = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  return status == ERROR_SUCCESS && light == 0 ? ColorScheme::Dark : ColorScheme::Light;
}

void FollowDarkSchemeInWindowFrames() {
  qApp->installEventFilter(new TDarkTitleBars(qApp));
}

}  // namespace vessora::desktop
