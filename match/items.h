#pragma once

#include "platform/picture.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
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

// A court picture, drawn at its natural size. It is decoded when it is first drawn, from the source that
// suits the screen's pixel density (the 1x picture, or the 2x one on a dense screen), so a match decodes
// only the court it shows.
struct CourtPicture : Item {
    QString resource;  // the 1x picture; the 2x one has "@2x" before the extension
    // The picture for a device pixel ratio, decoded on first use and kept while the ratio stays.
    const QPixmap &pixmap(qreal devicePixelRatio) const;

  private:
    mutable QPixmap pixmap_;
    mutable qreal decodedFor_ = 0;
};

// A figure: a bitmap drawn transparent.
struct FigurePicture : Item {
    platform::TransparentPicture Picture;
};

// A label sized to its text.
struct TextLabel : Item {
    QString Caption;
    QFont Font;
    QColor Color;

    // The box the text covers, at the label's place.
    QRect textRect() const;

  private:
    // Measuring text is the dearest thing a tick would do; the extent is kept per caption.
    mutable QString measured_;
    mutable QRect extent_;
    mutable bool hasExtent_ = false;
};
