// Windows: the message font of the non-client metrics, the font that the
// system's own message boxes use (Segoe UI 9 pt on a default Windows 10).
// Qt's general font on Windows is the older stock GUI font instead, so it is
// read here.

#include <windows.h>

#include <QFontDatabase>
#include <QString>
#include <cstdlib>

#include "desktop_message_font.h"

namespace vessora {
namespace {

// The vertical dots per inch that the system's metrics are given in: the
// system DPI, which is what a DPI-aware process sees from the screen's DC.
int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

QFont ReadDesktopMessageFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return font;
  const LOGFONTW& message = metrics.lfMessageFont;
  const QString face = QString::fromWCharArray(message.lfFaceName);
  if (face.isEmpty()) return font;
  font.setFamily(face);
  // A negative height is the characters' height in pixels, a positive one the
  // cell's (the characters with their internal leading); the metrics give
  // the former. Either way it becomes points at the system DPI, so that Qt
  // scales it like every other point size.
  if (message.lfHeight != 0)
    font.setPointSizeF(std::abs(message.lfHeight) * 72.0 / SystemDpi());
  if (message.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(message.lfWeight));
  font.setItalic(message.lfItalic != 0);
  font.setUnderline(message.lfUnderline != 0);
  font.setStrikeOut(message.lfStrikeOut != 0);
  return font;
}

}  // namespace vessora
