#include "anchors.h"

#include <QEvent>
#include <QResizeEvent>
#include <QVariant>
#include <QWidget>

namespace vessora {

AnchorRules::AnchorRules(QWidget* container, QSize designSize)
    : QObject(container), container_(container), designSize_(designSize) {
  for (QObject* child : container->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget) continue;
    const QVariant property = widget->property("anchors");
    if (!property.isValid()) continue;
    const QStringList edges = property.toString().split(',', Qt::SkipEmptyParts);
    auto has = [&](const char* edge) { return edges.contains(QLatin1String(edge)); };
    anchored_.append({widget, widget->geometry(), has("left"), has("top"), has("right"),
                      has("bottom")});
  }
  container->installEventFilter(this);
}

void AnchorRules::Apply(QSize size) {
  const int dx = size.width() - designSize_.width();
  const int dy = size.height() - designSize_.height();
  for (const Anchored& a : anchored_) {
    QRect r = a.design;
    // Anchored on both sides: the far edge follows, so the control grows.
    // Anchored only on the far side: the whole control follows.
    if (a.right) {
      if (a.left)
        r.setWidth(r.width() + dx);
      else
        r.translate(dx, 0);
    }
    if (a.bottom) {
      if (a.top)
        r.setHeight(r.height() + dy);
      else
        r.translate(0, dy);
    }
    a.widget->setGeometry(r);
  }
}

bool AnchorRules::eventFilter(QObject* watched, QEvent* event) {
  if (watched == container_ && event->type() == QEvent::Resize)
    Apply(static_cast<QResizeEvent*>(event)->size());
  return QObject::eventFilter(watched, event);
}

}  // namespace vessora
