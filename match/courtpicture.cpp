// The court pictures, decoded when first drawn at the screen's pixel density and the court's scale, and the
// figures' pictures on a larger court.

#include "match/courtview.h"
#include "match/items.h"

#include <QFile>

const QPixmap &CourtPicture::pixmap(qreal devicePixelRatio, qreal scale) const {
    const qreal ratio = devicePixelRatio > 1 ? 2 : 1;
    if (!pixmap_.isNull() && decodedFor_ == ratio && decodedScale_ == scale) return pixmap_;
    decodedFor_ = ratio;
    decodedScale_ = scale;
    QString path = resource;
    // Above 1x the court is drawn from its 2x picture, on a dense screen as on a larger court.
    if (ratio > 1 || scale > 1) path.insert(path.lastIndexOf(u'.'), QStringLiteral("@2x"));
    // Built into the program, so neither can be missing; a 2x picture that were would give the 1x one.
    if (!QFile::exists(path)) path = resource;
    QImage image = platform::loadImage(path);
    if (scale == 1) {
        pixmap_ = QPixmap::fromImage(std::move(image));
        pixmap_.setDevicePixelRatio(path == resource ? 1 : ratio);
        return pixmap_;
    }
    // Scaled once to the very pixels it covers, so each repaint copies pixels and never filters them again:
    // a small rectangle of it is then exactly what the whole picture shows there.
    const QSize size(qRound(court::scaled(Width, scale) * devicePixelRatio),
                     qRound(court::scaled(Height, scale) * devicePixelRatio));
    if (image.size() != size) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap_ = QPixmap::fromImage(std::move(image));
    pixmap_.setDevicePixelRatio(devicePixelRatio);
    return pixmap_;
}

const QPixmap &FigurePicture::scaledPixmap(const QSize &size, qreal devicePixelRatio) const {
    if (scaledGeneration_ != Picture.generation() || scaled_.size() != size ||
        scaled_.devicePixelRatio() != devicePixelRatio) {
        scaled_ =
            QPixmap::fromImage(Picture.image().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        scaled_.setDevicePixelRatio(devicePixelRatio);
        scaledGeneration_ = Picture.generation();
    }
    return scaled_;
}
