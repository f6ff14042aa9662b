#include "box_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace vessora {
namespace {

// `weight` of `a` mixed with the rest of `b`.
QColor Mix(const QColor& a, const QColor& b, double weight) {
  return QColor::fromRgbF(static_cast<float>(a.redF() * weight + b.redF() * (1 - weight)),
                          static_cast<float>(a.greenF() * weight + b.greenF() * (1 - weight)),
                          static_cast<float>(a.blueF() * weight + b.blueF() * (1 - weight)));
}

QPixmap Draw(bool checkMark, int scale, const QPalette& palette, QPalette::ColorGroup group) {
  QPixmap pixmap(16 * scale, 16 * scale);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, scale > 1);
  p.scale(scale, scale);
  const QColor frame = palette.color(group, QPalette::WindowText);
  const QColor face = palette.color(group, QPalette::Base);
  const QColor window = palette.color(group, QPalette::Window);
  p.setPen(QPen(frame, 1));
  // Back to front, so each box covers part of the one behind it; the back
  // ones recede toward the window colour.
  const QRectF boxes[] = {{5.5, 0.5, 10, 10}, {3.0 + 0.5, 2.5, 10, 10}, {0.5, 5.5, 10, 10}};
  const QColor fills[] = {Mix(face, window, 0.4), Mix(face, window, 0.7), face};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(fills[i]);
    p.drawRect(boxes[i]);
  }
  if (checkMark) {
    QPainterPath tick;
    tick.moveTo(2.5, 10.5);
    tick.lineTo(4.8, 13.0);
    tick.lineTo(8.8, 7.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette.color(group, QPalette::Text), 1.8, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(tick);
  }
  return pixmap;
}

}  // namespace

QIcon StackedBoxesIcon(bool checkMark, const QPalette& palette) {
  QIcon icon;
  for (int scale : {1, 2}) {
    icon.addPixmap(Draw(checkMark, scale, palette, QPalette::Active), QIcon::Normal);
    icon.addPixmap(Draw(checkMark, scale, palette, QPalette::Disabled), QIcon::Disabled);
  }
  return icon;
}

}  // namespace vessora
