// The app theme of Windows 10 and 11, and dark title bars to go with it.

#include <windows.h>
#include <dwmapi.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "desktop_color_scheme.h"

namespace vessora::desktop {
namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE: named in the SDK of Windows 11, honoured
// from Windows 10 20H1 on under this number.
constexpr DWORD kImmersiveDarkMode = 20;

ColorScheme gFrames = ColorScheme::Light;

void ShowInTitleBar(QWidget* window) {
  const BOOL dark = gFrames == ColorScheme::Dark ? TRUE : FALSE;
  // An older Windows refuses the attribute; the bar keeps its colours.
  DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), kImmersiveDarkMode, &dark,
                        sizeof dark);
}

// Gives each window the scheme's title bar as it is shown.
class TTitleBars : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isWindow()) ShowInTitleBar(widget);
    }
    return QObject::eventFilter(watched, event);
  }
};

// Windows tells every top-level window of a change of the app theme by
// WM_SETTINGCHANGE with the text "ImmersiveColorSet".
class TThemeChanges : public QAbstractNativeEventFilter {
 public:
  explicit TThemeChanges(std::function<void()> changed) : FChanged(std::move(changed)) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0 &&
        lstrcmpW(reinterpret_cast<LPCWSTR>(msg->lParam), L"ImmersiveColorSet") == 0)
      // Applied once the message is handled (several windows get it).
      QTimer::singleShot(0, qApp, FChanged);
    return false;
  }

 private:
  std::function<void()> FChanged;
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

void WatchSystemColorScheme(std::function<void()> changed) {
  static bool watching = false;
  if (watching) return;
  watching = true;
  // Lives as long as the program.
  qApp->installNativeEventFilter(new TThemeChanges(std::move(changed)));
}

void ShowSchemeInWindowFrames(ColorScheme scheme) {
  static bool filtering = false;
  if (!filtering) {
    qApp->installEventFilter(new TTitleBars(qApp));
    filtering = true;
  }
  gFrames = scheme;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->testAttribute(Qt::WA_WState_Created)) ShowInTitleBar(window);
}

}  // namespace vessora::desktop
