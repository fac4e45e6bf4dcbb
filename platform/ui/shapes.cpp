#include "platform/ui/shapes.h"

#include <QPainterPath>

namespace platform {

void paintHatchedCircle(QPainter &p, const QRect &box, const QColor &outline, const QColor &hatch) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QBrush brush(hatch, Qt::FDiagPattern);
    p.setBrushOrigin(box.topLeft());
    p.setBrush(brush);
    p.setPen(QPen(outline, 1));
    p.drawEllipse(box.adjusted(0, 0, -1, -1));
    p.restore();
}

}  // namespace platform

namespace platform {

void HatchedCircle::paint(QPainter &p, QPoint at) const {
    // On a dense screen the hatch falls on the device pixels by where the circle stands: draw it there. A
    // court painted larger shows the very pixels of the drawn circle, each as a block.
    if (!p.device() || p.device()->devicePixelRatioF() != 1.0 || p.transform().type() > QTransform::TxScale) {
        paintHatchedCircle(p, QRect(at, size_), outline_, hatch_);
        return;
    }
    p.drawImage(at, drawn());
}

const QImage &HatchedCircle::drawn() const {
    if (drawn_.isNull()) {
        drawn_ = QImage(size_, QImage::Format_ARGB32_Premultiplied);
        drawn_.fill(Qt::transparent);
        QPainter q(&drawn_);
        paintHatchedCircle(q, QRect(QPoint(0, 0), size_), outline_, hatch_);
    }
    return drawn_;
}

void HatchedCircle::paintScaled(QPainter &p, const QRect &target) const {
    // Scaled once per size, so a tick copies it as it copies the plain circle.
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1;
    const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
    if (scaled_.size() != pixels) {
        scaled_ = drawn().scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        scaled_.setDevicePixelRatio(ratio);
    }
    p.drawImage(target.topLeft(), scaled_);
}

}  // namespace platform
