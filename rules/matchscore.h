#pragma once

// What a match came to, told from its events as they are carried out: each player's points, the points of
// each game as the score panel shows them, and the end with its games. It hears the events of whatever runs
// the match (a match at one keyboard, the confirmed ticks of a network match, a replay), since the value
// itself forgets the score: the points go back to 0 at every game's end, and the games at the match's end.

#include "rules/match.h"

#include <array>

class MatchScore {
  public:
    static constexpr int kGamesShown = 3;

    void hear(const MatchEvent &e);

    // Player 1's or 2's points of the whole match.
    int points(int player) const { return points_[index(player)]; }
    // The points the score panel shows for a player in a game from 1 to 3.
    int cell(int player, int game) const;
    bool over() const { return over_; }
    // Once the match is over: the games each player won (a level game counts for both), and the winner, 1
    // or 2, or 0 for a draw.
    int games(int player) const { return games_[index(player)]; }
    int winner() const { return winner_; }
    // Won (1), drawn (0) or lost (-1) as player 1 or 2 sees it.
    int outcomeFor(int player) const;

  private:
    static std::size_t index(int player) { return player == 2 ? 1 : 0; }
    std::array<int, 2> points_{};
    std::array<int, 2> games_{};
    std::array<std::array<int, 2>, kGamesShown> cells_{};
    bool over_ = false;
    int winner_ = 0;
};
