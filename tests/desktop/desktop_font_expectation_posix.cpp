// Linux: the general font of Qt's platform theme, which reads the desktop's
// settings.

#include <QFontDatabase>
#include <QTest>

#include "desktop_font_expectation.h"

namespace vessora {

void VerifyIsDesktopMessageFont(const QFont& font) {
  QCOMPARE(font, QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

}  // namespace vessora
