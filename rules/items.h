#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

// What stands on the court, as the match keeps it: where each thing is, whether it shows, and which
// picture a figure shows. The rules read and write Left, Top and Visible directly; the court window
// works out what to repaint and holds the pixels.

struct Item {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;

    QRect rect() const { return {Left, Top, Width, Height}; }
    friend bool operator==(const Item &, const Item &) = default;
};

// Which picture a figure shows: the court window loads the pixels from the file this names.
class FigureLook {
  public:
    // Player 1's figure with the racket to the right and to the left, then player 2's with the racket to
    // the left and to the right: the order the value and its files keep them in.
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
