#pragma once

// Check boxes and radio buttons that show under a dark theme too, and a
// focus ring that shows under any theme.
//
// Qt's Fusion style (which also draws for the GTK platform theme) outlines
// an unchecked box with the window colour made darker: under a dark palette
// that outline all but vanishes on the dark box face, and an empty box in
// the item list or "输出至来源目录" cannot be seen; under a light one it
// stands out from the window by about 1.7:1, less than the 3:1 a control's
// edge needs. This style draws the box (or the radio button's circle) as the
// application's style does and then outlines it again in a colour two
// thirds of the way from the palette's base to its text colour, which
// stands out against the face and the window in any palette.
//
// Fusion marks the focused control only by a slightly brighter outline,
// which next to the default button's outline says little; a QFocusFrame
// drawn by this style is a 2-pixel ring in the palette's highlight colour
// around the focused control. No colour is fixed here.

#include <QProxyStyle>

namespace vessora {

class TContrastStyle : public QProxyStyle {
 public:
  // Draws through the application's style: the one of the moment, and
  // another one when the application's style changes (as it does when the
  // desktop turns dark or light).
  TContrastStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;

  // The width of the focus ring, outside the focused control.
  static constexpr int kFocusRing = 2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Whether `palette` is a dark one: its window text lighter than its window.
bool IsDarkPalette(const QPalette& palette);

}  // namespace vessora
