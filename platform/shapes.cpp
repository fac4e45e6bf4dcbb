/*
 * Draws a hatched circle and gives the painter back with its old settings.
 */
#include "platform/shapes.h"

#include <QPainterPath>

namespace platform {

void paintHatchedCircle(QPainter &p, const QRect &box, const QColor &outline, const QColor &hatch) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QBrush brush(hatch, Qt::FDiagPattern);
    p.setBrushOrigin(box.topLeft());
    p.setBrush(brush);
    p.setPen(QPen(outline, 1));
    // The outline adds a pixel: in a box 10 wide, the ellipse is 9.
    p.drawEllipse(box.adjusted(0, 0, -1, -1));
    p.restore();
}

}  // namespace platform
