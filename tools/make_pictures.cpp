// Makes every picture of the game: the title drawing, the two courts, the players' figures (built into the
// court window and loaded at run time from image/) and the new-match dialog's decoration. Everything is drawn
// from fixed numbers and fixed seeds, so the same program always writes the same pictures.
//
//     QT_QPA_PLATFORM=offscreen make_pictures <repository root>

#include "pictures/common.h"
#include "pictures/pictures.h"

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

using namespace pictures;

namespace {

// The figures and where they go. The names under data/image/ are the game's: the "p1left" pictures are the
// ones it shows while the ball is right of player 1, so they hold the racket on the right.
struct FigureFile {
    const char *path;
    Player player;
    Side racket;
    int phase;
};

const FigureFile kFigures[] = {
    {"resources/figures/p1.bmp", Player::One, Side::Right, 0},
    {"resources/figures/pp1.bmp", Player::One, Side::Left, 0},
    {"resources/figures/p2.bmp", Player::Two, Side::Right, 0},
    {"resources/figures/pp2.bmp", Player::Two, Side::Left, 0},
    {"data/image/p1left.bmp", Player::One, Side::Right, 0},
    {"data/image/p1left1.bmp", Player::One, Side::Right, 1},
    {"data/image/p1left2.bmp", Player::One, Side::Right, 2},
    {"data/image/p1right.bmp", Player::One, Side::Left, 0},
    {"data/image/p1right1.bmp", Player::One, Side::Left, 1},
    {"data/image/p1right2.bmp", Player::One, Side::Left, 2},
    {"data/image/p2right.bmp", Player::Two, Side::Right, 0},
    {"data/image/p2right1.bmp", Player::Two, Side::Right, 1},
    {"data/image/p2right2.bmp", Player::Two, Side::Right, 2},
    {"data/image/p2left.bmp", Player::Two, Side::Left, 0},
    {"data/image/p2left1.bmp", Player::Two, Side::Left, 1},
    {"data/image/p2left2.bmp", Player::Two, Side::Left, 2},
};

// The game takes the bottom-left pixel's colour as transparent: the figure must leave it, and must never use
// that colour itself.
void checkFigure(const QImage &image, const char *path) {
    const QRgb corner = image.pixel(0, image.height() - 1);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) drawn += image.pixel(x, y) != kFigureBackground;
    if (corner != kFigureBackground || drawn == 0) {
        std::fprintf(stderr, "make_pictures: %s has no clear background corner or no figure\n", path);
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <repository root>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + u'/';

    saveJpeg(titlePicture(), root + QStringLiteral("resources/title.jpg"));
    saveJpeg(sandCourt(), root + QStringLiteral("resources/court_sand.jpg"));
    saveJpeg(grassCourt(), root + QStringLiteral("resources/court_grass.jpg"));
    // The same at twice the size, for dense screens.
    saveJpeg(titlePicture(2), root + QStringLiteral("resources/title@2x.jpg"));
    saveJpeg(sandCourt(2), root + QStringLiteral("resources/court_sand@2x.jpg"));
    saveJpeg(grassCourt(2), root + QStringLiteral("resources/court_grass@2x.jpg"));
    savePng(opponentPicture(), root + QStringLiteral("resources/ngam.png"));
    for (const FigureFile &file : kFigures) {
        const QImage figure = figurePicture(file.player, file.racket, file.phase);
        checkFigure(figure, file.path);
        saveBmp24(figure, root + QString::fromLatin1(file.path));
    }
    return 0;
}
