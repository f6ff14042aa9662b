// Windows: the message font of the non-client metrics, whose height is in
// pixels at the system DPI.

#include <windows.h>

#include <QTest>
#include <cstdlib>

#include "desktop_font_expectation.h"

namespace vessora {

void VerifyIsDesktopMessageFont(const QFont& font) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  QVERIFY(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0));
  const LOGFONTW& message = metrics.lfMessageFont;
  const QString face = QString::fromWCharArray(message.lfFaceName);
  QVERIFY(!face.isEmpty());
  QCOMPARE(font.family(), face);
  QVERIFY2(font.pointSizeF() > 0, qPrintable(QString::number(font.pointSizeF())));

  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // Back from points to the pixels the system gave.
  QCOMPARE(qRound(font.pointSizeF() * dpi / 72.0), std::abs(message.lfHeight));
  QCOMPARE(font.bold(), message.lfWeight >= FW_BOLD);
  QCOMPARE(font.italic(), message.lfItalic != 0);
}

}  // namespace vessora
