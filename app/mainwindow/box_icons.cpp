#include "box_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vessora {
namespace {

QPixmap Draw(bool checkMark, int scale) {
  QPixmap pixmap(16 * scale, 16 * scale);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, scale > 1);
  p.scale(scale, scale);
  const QColor frame(64, 64, 64);
  p.setPen(QPen(frame, 1));
  // Back to front, so each box covers part of the one behind it.
  const QRectF boxes[] = {{5.5, 0.5, 10, 10}, {3.0 + 0.5, 2.5, 10, 10}, {0.5, 5.5, 10, 10}};
  const QColor fills[] = {QColor(200, 200, 200), QColor(225, 225, 225), Qt::white};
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
    p.setPen(QPen(QColor(0, 110, 0), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
  }
  return pixmap;
}

}  // namespace

QIcon StackedBoxesIcon(bool checkMark) {
  QIcon icon;
  icon.addPixmap(Draw(checkMark, 1));
  icon.addPixmap(Draw(checkMark, 2));
  return icon;
}

}  // namespace vessora
