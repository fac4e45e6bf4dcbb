#pragma once

#include "platform/ui/picture.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QStaticText>
#include <QString>

#include <array>
#include <cstdint>

// The court window's components are light values: where they stand, whether they show, and what they show.
// Game code reads and writes Left, Top and Visible directly; the window works out what to repaint.

struct Item {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;

    QRect rect() const { return {Left, Top, Width, Height}; }
    friend bool operator==(const Item &, const Item &) = default;
};

// Which picture a figure shows, as the match keeps it: the pixels are the court window's (FigurePictures),
// loaded from the file this names.
class FigureLook {
  public:
    enum Figure : std::uint8_t { P1, PP1, PP2, P2 };
    // The picture built into the program that a figure shows until its first swing, then the files of the
    // figure at rest and in the two phases of a swing.
    enum Shown : std::uint8_t { BuiltIn, Rest, Swing1, Swing2 };

    constexpr explicit FigureLook(Figure figure) : figure_(figure) {}
    Figure figure() const { return Figure(figure_); }
    Shown shown() const { return Shown(shown_); }
    // Counts the loads, so a painter can tell that the picture changed.
    int generation() const { return generation_; }
    // The picture loaded again: also the same one, as a stroke during a swing loads it.
    void show(Shown shown) {
        shown_ = shown;
        ++generation_;
    }
    // As a stored value had it.
    void restore(Shown shown, int generation) {
        shown_ = shown;
        generation_ = generation;
    }
    // The file or resource of a figure's picture.
    static QString file(Figure figure, Shown shown);

    // The pixels the court window holds for this figure.
    const QImage &image() const;
    const QPixmap &pixmap() const;

    friend bool operator==(const FigureLook &, const FigureLook &) = default;

  private:
    std::uint8_t figure_;
    std::uint8_t shown_ = BuiltIn;
    std::int32_t generation_ = 1;  // the built-in picture is the first load
};

// A figure: a bitmap drawn transparent.
struct FigurePicture : Item {
    FigureLook Picture;
    friend bool operator==(const FigurePicture &, const FigurePicture &) = default;
};

// The court window's pictures of the four figures, which FigureLook shows: each loaded when the match asks
// for it, so that a changed file shows at the next stroke, and a larger court's copy made once per load.
class FigurePictures {
  public:
    FigurePictures();
    ~FigurePictures();
    FigurePictures(const FigurePictures &) = delete;
    FigurePictures &operator=(const FigurePictures &) = delete;

    // Loads the picture for a figure; fails, keeping the one it had, like TransparentPicture::LoadFromFile.
    void load(FigureLook::Figure figure, FigureLook::Shown shown, int generation);
    // Loads what the look shows unless it is loaded already.
    void follow(const FigureLook &look);
    const platform::TransparentPicture &picture(FigureLook::Figure figure) const;
    // The picture on a larger court: each of its pixels a block, unsmoothed, `size` device pixels in all;
    // made again only when the picture or the size changes.
    const QPixmap &scaledPixmap(FigureLook::Figure figure, const QSize &size, qreal devicePixelRatio) const;

    // The window's pictures that FigureLook shows; none while no court window is made.
    static const FigurePictures *current();

  private:
    struct Slot {
        platform::TransparentPicture picture;
        int generation = 0;  // the look's generation that was loaded
        mutable QPixmap scaled;
        mutable int scaledGeneration = -1;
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
