#include "common/contrast_style.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace vessora {

bool IsDarkPalette(const QPalette& palette) {
  return palette.color(QPalette::WindowText).lightness() >
         palette.color(QPalette::Window).lightness();
}

namespace {

// A new instance of the application's style. (A proxy without a base draws
// through the platform's default style, not the one the application set.)
QStyle* ApplicationStyle() { return QStyleFactory::create(QApplication::style()->name()); }

}  // namespace

TContrastStyle::TContrastStyle() : QProxyStyle(ApplicationStyle()) {
  // A style change reaches the windows, not the widgets that have a style
  // of their own: those are polished anew here.
  qApp->installEventFilter(this);
}

bool TContrastStyle::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::StyleChange && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow() &&
      baseStyle()->name().compare(QApplication::style()->name(), Qt::CaseInsensitive) != 0) {
    QList<QWidget*> mine;
    for (QWidget* widget : QApplication::allWidgets())
      if (widget->style() == this) mine << widget;
    for (QWidget* widget : mine) unpolish(widget);
    setBaseStyle(ApplicationStyle());
    for (QWidget* widget : mine) {
      polish(widget);
      widget->updateGeometry();
      widget->update();
    }
  }
  return QProxyStyle::eventFilter(watched, event);
}

void TContrastStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  const bool box =
      element == PE_IndicatorCheckBox || element == PE_IndicatorItemViewItemCheck;
  const bool radio = element == PE_IndicatorRadioButton;
  if ((!box && !radio) || option == nullptr) return;
  const QPalette::ColorGroup group =
      (option->state & State_Enabled) ? QPalette::Active : QPalette::Disabled;
  const QColor text = option->palette.color(group, QPalette::Text);
  const QColor face = option->palette.color(group, QPalette::Base);
  // Two thirds of the way from the face to the text: plainly a frame, yet
  // quieter than the check mark inside it.
  const QColor frame = QColor::fromRgbF(
      static_cast<float>(face.redF() + (text.redF() - face.redF()) * 2 / 3),
      static_cast<float>(face.greenF() + (text.greenF() - face.greenF()) * 2 / 3),
      static_cast<float>(face.blueF() + (text.blueF() - face.blueF()) * 2 / 3));
  // Over the edge of the box the style drew into the same rectangle (an
  // item view's check goes through the check box, so it may be drawn twice,
  // identically).
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(frame, 1));
  if (radio) {
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawEllipse(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
  } else {
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

}  // namespace vessora

namespace vessora {

void TContrastStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  if (element == CE_FocusFrame && option != nullptr) {
    // The frame's mask (SH_FocusFrame_Mask) leaves only the ring.
    painter->fillRect(option->rect, option->palette.brush(QPalette::Active, QPalette::Highlight));
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

int TContrastStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const {
  if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) return kFocusRing;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

int TContrastStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const {
  if (hint == SH_FocusFrame_Mask && option != nullptr) {
    if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData)) {
      mask->region = QRegion(option->rect) -
                     QRegion(option->rect.adjusted(kFocusRing, kFocusRing, -kFocusRing,
                                                   -kFocusRing));
      return 1;
    }
  }
  if (hint == SH_FocusFrame_AboveWidget) return 1;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace vessora
