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

// A court picture, drawn at its natural size.
struct CourtPicture : Item {
    QPixmap pixmap;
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
