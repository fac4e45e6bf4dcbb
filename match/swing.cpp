// The swing of the racket and the sounds of a stroke.

#include "match/Game.h"

// The swing pictures arrive with the keyboard control and strokes.
void TForm2::StartSwing(int) {}

// Advances both players' swings; arrives with the strokes.
void TForm2::AdvanceSwings() {}

// The miss and hit sounds arrive with the strokes.
void TForm2::PlayMissSound() {}
void TForm2::PlayHitSound() {}
