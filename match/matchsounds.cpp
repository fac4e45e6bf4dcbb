/*
 * Picks a numbered wave file from the event's fields and plays it.
 */
#include "match/matchsounds.h"

void MatchSounds::play(const MatchEvent &e) {
    if (e.b == 0) {
        miss.loadFromFile(QStringLiteral("sound/beat%1.wav").arg(e.value));
        miss.play();
    } else {
        // Value 3 loads sound/pl3.wav.
        hit.loadFromFile(QStringLiteral("sound/pl%1.wav").arg(e.value));
        hit.play();
    }
}
