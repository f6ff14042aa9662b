#pragma once

// Keeps absolutely placed controls at their distances to the edges of their
// container when it is resized, the way a form designer's anchors do.
//
// Each direct child of the container names its anchors in the dynamic
// property "anchors": a comma-separated subset of "left", "top", "right",
// "bottom". A control anchored left and right stretches; one anchored only
// right moves with the right edge; likewise for top and bottom. A control
// without the property is left alone.

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace vessora {

class AnchorRules : public QObject {
 public:
  // Records every anchored child's current geometry as its design geometry
  // against `designSize`, the container's size at design time. Precondition:
  // the children have their design geometry now. The rules then follow each
  // resize of `container` (they are its child object and die with it).
  AnchorRules(QWidget* container, QSize designSize);

  // Places every anchored child for a container of `size`.
  void Apply(QSize size);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Anchored {
    QWidget* widget;
    QRect design;
    bool left, top, right, bottom;
  };
  QWidget* container_;
  QSize designSize_;
  QList<Anchored> anchored_;
};

}  // namespace vessora
