// The swing of the racket and the sounds of a stroke.

#include "match/Game.h"

namespace {

FigurePicture &mainOf(Match &m, int player) {
    return player == 1 ? m.p1 : m.p2;
}

FigurePicture &twinOf(Match &m, int player) {
    return player == 1 ? m.pp1 : m.pp2;
}

// Pictures are read afresh every time, so a changed file shows at the next stroke; one that cannot be read
// fails the step there, and the figure keeps the picture it had.
void show(Match &m, FigurePicture &fig, FigureLook::Shown shown, MatchOutside &out) {
    out.happen(m, {MatchEventKind::Picture, fig.Picture.figure(), shown, fig.Picture.generation() + 1});
    fig.Picture.show(shown);
}

// Both images of a player always change together, so whichever one shows carries the phase.
void showPhase(Match &m, int player, FigureLook::Shown shown, MatchOutside &out) {
    show(m, mainOf(m, player), shown, out);
    show(m, twinOf(m, player), shown, out);
}

void advance(Match &m, int player, MatchOutside &out) {
    int &swing = player == 1 ? m.swing1 : m.swing2;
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
    if (player == 1)
        m.swing1 = 1;
    else
        m.swing2 = 1;
}

void rules::advanceSwings(Match &m, MatchOutside &out) {
    advance(m, 1, out);
    advance(m, 2, out);
}

// The miss sounds are beat2 to beat6, the hit sounds pl2 to pl5: the files numbered 1 are never played.
void rules::playMissSound(Match &m, int player, MatchOutside &out) {
    if (!m.sound.Checked) return;
    m.soundNo = m.random(5) + 1;
    out.happen(m, {MatchEventKind::Sound, std::uint8_t(player), 0, m.soundNo + 1});
}

void rules::playHitSound(Match &m, int player, MatchOutside &out) {
    if (!m.sound.Checked) return;
    m.soundNo = m.random(4) + 1;
    out.happen(m, {MatchEventKind::Sound, std::uint8_t(player), 1, m.soundNo + 1});
}

void TForm2::StartSwing(int player) {
    runLocal([this, player] { rules::startSwing(*this, player, *this); });
}

void TForm2::AdvanceSwings() {
    runLocal([this] { rules::advanceSwings(*this, *this); });
}

void TForm2::PlayMissSound() {
    runLocal([this] { rules::playMissSound(*this, 1, *this); });
}

void TForm2::PlayHitSound() {
    runLocal([this] { rules::playHitSound(*this, 1, *this); });
}
