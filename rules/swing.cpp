// The swing of the racket and the sounds of a stroke.

#include "rules/match.h"

namespace {

Side &sideOf(Match &m, int player) {
    return m.sides[std::size_t(player - 1)];
}

// Pictures are read afresh every time, so a changed file shows at the next stroke; one that cannot be read
// fails the step there, and the figure keeps the picture it had.
void show(Match &m, FigurePicture &fig, FigureLook::Shown shown, MatchOutside &out) {
    out.happen(m, {MatchEventKind::Picture, fig.Picture.figure(), shown, fig.Picture.generation() + 1});
    fig.Picture.show(shown);
}

// Both images of a player always change together, so whichever one shows carries the phase.
void showPhase(Match &m, int player, FigureLook::Shown shown, MatchOutside &out) {
    show(m, sideOf(m, player).racketRight, shown, out);
    show(m, sideOf(m, player).racketLeft, shown, out);
}

void advance(Match &m, int player, MatchOutside &out) {
    int &swing = sideOf(m, player).swing;
    if (swing <= 0) return;
    swing = swing + 1;
    if (swing == 2) showPhase(m, player, FigureLook::Swing2, out);
    if (swing == 3) {
        showPhase(m, player, FigureLook::Rest, out);
        swing = 0;
    }
}

}  // namespace

// Starts the swing over, also during one.
void rules::startSwing(Match &m, int player, MatchOutside &out) {
    showPhase(m, player, FigureLook::Swing1, out);
    sideOf(m, player).swing = 1;
}

void rules::advanceSwings(Match &m, MatchOutside &out) {
    advance(m, 1, out);
    advance(m, 2, out);
}

// The miss sounds are beat2 to beat6, the hit sounds pl2 to pl5: the files numbered 1 are never played.
void rules::playMissSound(Match &m, int player, MatchOutside &out) {
    if (!m.soundOn) return;
    m.soundNo = m.random(5) + 1;
    out.happen(m, {MatchEventKind::Sound, std::uint8_t(player), 0, m.soundNo + 1});
}

void rules::playHitSound(Match &m, int player, MatchOutside &out) {
    if (!m.soundOn) return;
    m.soundNo = m.random(4) + 1;
    out.happen(m, {MatchEventKind::Sound, std::uint8_t(player), 1, m.soundNo + 1});
}
