#include "vessora/desktop/color_scheme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "desktop_color_scheme.h"

namespace vessora {
namespace {

// Greys of one dark scheme. The window text stands out from the window and
// the base by more than 10:1, the disabled text by about 4.5:1 from the
// window; Fusion draws frames and box edges from the light-to-shadow
// colours, which are set apart from the window far enough to be seen.
QPalette DarkPalette() {
  const QColor window(45, 45, 45);
  const QColor base(30, 30, 30);
  const QColor text(230, 230, 230);
  const QColor disabledText(140, 140, 140);
  QPalette palette;
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
  palette.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, disabledText);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, QColor(58, 58, 58));
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, QColor(255, 110, 110));
  palette.setColor(QPalette::Light, QColor(120, 120, 120));
  palette.setColor(QPalette::Midlight, QColor(90, 90, 90));
  palette.setColor(QPalette::Mid, QColor(110, 110, 110));
  palette.setColor(QPalette::Dark, QColor(130, 130, 130));
  palette.setColor(QPalette::Shadow, QColor(10, 10, 10));
  palette.setColor(QPalette::Highlight, QColor(61, 126, 219));
  palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
  palette.setColor(QPalette::Link, QColor(110, 170, 255));
  palette.setColor(QPalette::LinkVisited, QColor(190, 150, 255));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, disabledText);
  palette.setColor(QPalette::Disabled, QPalette::Base, window);
  palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
  return palette;
}

}  // namespace

ColorScheme DesktopColorScheme() {
  const QByteArray chosen = qgetenv("VESSORA_COLOR_SCHEME").trimmed().toLower();
  if (chosen == "dark") return ColorScheme::Dark;
  if (chosen == "light") return ColorScheme::Light;
  return desktop::SystemColorScheme();
}

void FollowColorScheme() {
  // What the platform gave the application, for a return to light.
  static const QString platformStyle = QApplication::style()->name();
  static const QPalette platformPalette = QApplication::palette();
  static ColorScheme shown = ColorScheme::Light;
  const ColorScheme scheme = DesktopColorScheme();
  if (scheme != shown) {
    const bool dark = scheme == ColorScheme::Dark;
    if (QStyle* style = QStyleFactory::create(dark ? QStringLiteral("Fusion") : platformStyle))
      QApplication::setStyle(style);
    QApplication::setPalette(dark ? DarkPalette() : platformPalette);
    desktop::ShowSchemeInWindowFrames(scheme);
    shown = scheme;
  }
  desktop::WatchSystemColorScheme([] { FollowColorScheme(); });
}

}  // namespace vessora
