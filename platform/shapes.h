#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace platform {

// A circle with a 1-pixel outline and a diagonal hatch inside ("\" lines, falling from left to right)
// on a transparent ground. The hatch moves with the circle.
void paintHatchedCircle(QPainter &p, const QRect &box, const QColor &outline, const QColor &hatch);

}  // namespace platform
