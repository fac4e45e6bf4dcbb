// The court pictures, decoded when first drawn at the screen's pixel density and the court's scale, and the
// figures' pictures on a larger court.

#include "match/courtitems.h"
#include "match/courtview.h"

#include <QFile>

#include <algorithm>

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

FigurePictures::FigurePictures() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const FigureLook look{FigureLook::Figure(i)};
        load(look.figure(), look.shown(), look.generation());
    }
}

void FigurePictures::load(FigureLook::Figure figure, FigureLook::Shown shown, int generation) {
    Slot &slot = slots_[figure];
    slot.picture.LoadFromFile(FigureLook::file(figure, shown));
    slot.generation = generation;
}

void FigurePictures::follow(const FigureLook &look) {
    if (slots_[look.figure()].generation != look.generation())
        load(look.figure(), look.shown(), look.generation());
}

const platform::TransparentPicture &FigurePictures::picture(FigureLook::Figure figure) const {
    return slots_[figure].picture;
}

const QPixmap &FigurePictures::scaledPixmap(FigureLook::Figure figure, const QSize &size,
                                            qreal devicePixelRatio) const {
    const Slot &slot = slots_[figure];
    const QImage &image = slot.picture.image();
    auto &scaled = slot.scaled;
    // A picture loaded again from the same bytes is the same image, cacheKey() and all.
    auto it = std::find_if(scaled.begin(), scaled.end(), [&](const Scaled &s) {
        return s.source == image.cacheKey() && s.pixmap.size() == size &&
               s.pixmap.devicePixelRatio() == devicePixelRatio;
    });
    if (it == scaled.end()) {
        it = scaled.end() - 1;
        it->source = image.cacheKey();
        it->pixmap = QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        it->pixmap.setDevicePixelRatio(devicePixelRatio);
    }
    std::rotate(scaled.begin(), it, it + 1);
    return scaled.front().pixmap;
}
