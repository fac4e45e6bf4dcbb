// The court pictures: decoded when first drawn, at the screen's pixel density.

#include "match/items.h"

#include <QFile>

const QPixmap &CourtPicture::pixmap(qreal devicePixelRatio) const {
    const qreal ratio = devicePixelRatio > 1 ? 2 : 1;
    if (!pixmap_.isNull() && decodedFor_ == ratio) return pixmap_;
    decodedFor_ = ratio;
    QString path = resource;
    if (ratio > 1) path.insert(path.lastIndexOf(u'.'), QStringLiteral("@2x"));
    // Built into the program, so neither can be missing; a 2x picture that were would give the 1x one.
    if (!QFile::exists(path)) path = resource;
    pixmap_ = QPixmap::fromImage(platform::loadImage(path));
    pixmap_.setDevicePixelRatio(path == resource ? 1 : ratio);
    return pixmap_;
}
