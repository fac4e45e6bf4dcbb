// One function per picture of the game. Each draws the picture from nothing and returns it; main() writes it.
#pragma once

#include <QImage>

namespace pictures {

// The title and the courts also come at twice the size (scale 2) for dense screens: the same drawing, with
// its fine grain and its lines drawn at the finer pixels.
QImage titlePicture(int scale = 1);  // 640 x 480, the blueprint drawing behind the title menu
QImage sandCourt(int scale = 1);     // 529 x 625
QImage grassCourt(int scale = 1);    // 529 x 625
QImage opponentPicture();            // 89 x 57, the decoration of the new-match dialog

// The figures: 65 x 17 pixel art on kFigureBackground.
enum class Player { One, Two };   // One plays from the bottom and faces up, Two from the top and faces down
enum class Side { Left, Right };  // where the racket is in the picture
// phase 0 = at rest, 1 = racket drawn back, 2 = racket swung through
QImage figurePicture(Player player, Side racket, int phase);

inline constexpr QRgb kFigureBackground =
    0xFF558F1E;  // RGB 85,143,30: the game draws this colour transparent

}  // namespace pictures
