#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace platform {

// A circle with a 1-pixel outline and a diagonal hatch inside ("\" lines, falling from left to right)
// on a transparent ground. The hatch moves with the circle.
void paintHatchedCircle(QPainter &p, const QRect &box, const QColor &outline, const QColor &hatch);

// The same circle, drawn once and then only copied: a moving ball is painted every tick. Its pixels are
// either untouched or fully covered, so the copy is the drawing, pixel for pixel. Under a painter's scale the
// copy is scaled as it is, without smoothing; on a dense screen it is drawn in place each time.
class HatchedCircle {
  public:
    HatchedCircle(QSize size, QColor outline, QColor hatch) : size_(size), outline_(outline), hatch_(hatch) {}
    void paint(QPainter &p, QPoint at) const;
    // The same pixels scaled to fill `target`, each pixel a block, without smoothing: a larger court's ball.
    void paintScaled(QPainter &p, const QRect &target) const;

  private:
    const QImage &drawn() const;
    QSize size_;
    QColor outline_;
    QColor hatch_;
    mutable QImage drawn_;
    mutable QImage scaled_;
};

}  // namespace platform
