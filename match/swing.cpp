// The swing of the racket and the sounds of a stroke.

#include "match/Game.h"
#include "platform/core/random.h"

namespace {

// A player's two images and the files they are read from: the stem, then "" at rest, "1" or "2" in a swing.
// Pictures are read afresh every time, so a changed file shows at the next stroke.
struct Figure {
    FigurePicture &main;
    FigurePicture &twin;
    const char *mainStem;
    const char *twinStem;
};

Figure figureOf(TForm2 &f, int player) {
    if (player == 1) return {f.p1, f.pp1, "p1left", "p1right"};
    return {f.p2, f.pp2, "p2right", "p2left"};
}

QString pictureFile(const char *stem, const char *phase) {
    return QStringLiteral("image/%1%2.bmp").arg(QLatin1String(stem), QLatin1String(phase));
}

// Both images of a player always change together, so whichever one shows carries the phase.
void showPhase(const Figure &fig, const char *phase) {
    fig.main.Picture.LoadFromFile(pictureFile(fig.mainStem, phase));
    fig.twin.Picture.LoadFromFile(pictureFile(fig.twinStem, phase));
}

void advance(int &swing, const Figure &fig) {
    if (swing <= 0) return;
    swing = swing + 1;
    if (swing == 2) showPhase(fig, "2");
    if (swing == 3) {
        showPhase(fig, "");
        swing = 0;
    }
}

}  // namespace

// Starts the swing over, also during one. A picture that cannot be read fails the key that struck.
void TForm2::StartSwing(int player) {
    showPhase(figureOf(*this, player), "1");
    if (player == 1)
        swing1 = 1;
    else
        swing2 = 1;
}

void TForm2::AdvanceSwings() {
    advance(swing1, figureOf(*this, 1));
    advance(swing2, figureOf(*this, 2));
}

// The miss sounds are beat2 to beat6, the hit sounds pl2 to pl5: the files numbered 1 are never played.
void TForm2::PlayMissSound() {
    if (!sound.Checked) return;
    soundNo = platform::Random(5) + 1;
    wp1.loadFromFile(QStringLiteral("sound/beat%1.wav").arg(soundNo + 1));
    wp1.play();
}

void TForm2::PlayHitSound() {
    if (!sound.Checked) return;
    soundNo = platform::Random(4) + 1;
    wp2.loadFromFile(QStringLiteral("sound/pl%1.wav").arg(soundNo + 1));
    wp2.play();
}
