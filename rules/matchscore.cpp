/*
 * Tallies a match from its events; hearing one ScoreCell event twice would count its point twice.
 */
#include "rules/matchscore.h"

void MatchScore::hear(const MatchEvent &e) {
    if (e.kind == MatchEventKind::ScoreCell) {
        // One point for player `a`, who now has `value` in game `b`.
        const std::size_t side = index(e.a);
        // A game outside 1 to 3 still counts here, though it has no cell.
        ++points_[side];
        if (e.b >= 1 && e.b <= kGamesShown) cells_[std::size_t(e.b - 1)][side] = e.value;
    } else if (e.kind == MatchEventKind::MatchOver) {
        over_ = true;
        winner_ = e.a;
        games_ = {e.b, e.value};
    }
}

int MatchScore::cell(int player, int game) const {
    if (game < 1 || game > kGamesShown) return 0;
    return cells_[std::size_t(game - 1)][index(player)];
}

int MatchScore::outcomeFor(int player) const {
    // Also 0 before MatchOver is heard; over() tells that from a draw.
    if (winner_ == 0) return 0;
    return winner_ == player ? 1 : -1;
}
