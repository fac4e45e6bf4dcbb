#pragma once

// The court window's own components beside the match's figures and ball: the court pictures, the captions,
// and the pixels of the figures' pictures. Light values, painted in one paintEvent.

#include "platform/ui/picture.h"
#include "rules/items.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QStaticText>
#include <QString>

#include <array>

// The court window's pictures of the four figures, which FigureLook names: each loaded when the match asks
// for it, so that a changed file shows at the next stroke, and a larger court's copy made once per picture
// and size.
class FigurePictures {
  public:
    FigurePictures();
    FigurePictures(const FigurePictures &) = delete;
    FigurePictures &operator=(const FigurePictures &) = delete;

    // Loads the picture for a figure; fails, keeping the one it had, like TransparentPicture::LoadFromFile.
    void load(FigureLook::Figure figure, FigureLook::Shown shown, int generation);
    // Loads what the look shows unless it is loaded already.
    void follow(const FigureLook &look);
    const platform::TransparentPicture &picture(FigureLook::Figure figure) const;
    // The picture on a larger court: each of its pixels a block, unsmoothed, `size` device pixels in all;
    // made only for pixels or a size it was not made for lately, so a swing's pictures are each scaled once.
    const QPixmap &scaledPixmap(FigureLook::Figure figure, const QSize &size, qreal devicePixelRatio) const;

  private:
    struct Scaled {
        qint64 source = 0;  // the cacheKey() of the image it was made from
        QPixmap pixmap;
    };
    struct Slot {
        platform::TransparentPicture picture;
        int generation = 0;  // the look's generation that was loaded
        // As many as the picture keeps decoded, the latest first.
        mutable std::array<Scaled, platform::TransparentPicture::kKept> scaled;
    };
    std::array<Slot, 4> slots_;
};

// A court picture, drawn at its natural size times the court's scale. It is decoded when it is first drawn,
// from the source that suits the screen's pixel density and the scale (the 1x picture, or the 2x one on a
// dense screen or a court drawn larger), so a match decodes only the court it shows.
struct CourtPicture : Item {
    QString resource;  // the 1x picture; the 2x one has "@2x" before the extension
    // The picture for a device pixel ratio and a scale, decoded on first use and kept while both stay.
    const QPixmap &pixmap(qreal devicePixelRatio, qreal scale = 1) const;

  private:
    mutable QPixmap pixmap_;
    mutable qreal decodedFor_ = 0;
    mutable qreal decodedScale_ = 0;
};

// A label sized to its text.
struct TextLabel : Item {
    QString Caption;
    QFont Font;
    QColor Color;

    // The box the text covers, at the label's place.
    QRect textRect() const;
    // What is drawn of the caption, laid out in its font: as much as the court window's width can show,
    // drawn with its top left at the label's place.
    const QStaticText &shown() const;
    // A new value whenever the caption's text changes.
    int captionVersion() const;

  private:
    // Measuring and laying out text is the dearest thing a tick would do, and a caption may be a name of
    // millions of characters: it is done once per caption, on the part that can show. A caption that is
    // still the same string is known at once.
    void refresh() const;
    mutable QString measured_;
    mutable QFont measuredFont_;
    mutable QStaticText shown_;
    mutable QRect extent_;
    mutable int version_ = 0;
    mutable bool hasExtent_ = false;
};
