#pragma once

#include "platform/ui/picture.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QStaticText>
#include <QString>

// The court window's components are light values: where they stand, whether they show, and what they show.
// Game code reads and writes Left, Top and Visible directly; the window works out what to repaint.

struct Item {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;

    QRect rect() const { return {Left, Top, Width, Height}; }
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

// A figure: a bitmap drawn transparent.
struct FigurePicture : Item {
    platform::TransparentPicture Picture;
    // The picture on a larger court: each of its pixels a block, unsmoothed, `size` device pixels in all;
    // made again only when the picture or the size changes.
    const QPixmap &scaledPixmap(const QSize &size, qreal devicePixelRatio) const;

  private:
    mutable QPixmap scaled_;
    mutable int scaledGeneration_ = -1;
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
