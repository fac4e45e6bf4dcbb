/*
 * Measures a replay by running it through a ReplayPlayer from its starting value until the court
 * closes, the items end or a mismatch turns up. Each step's events go to the score, and each tick
 * run adds its wait to the length. Nothing is drawn or slept on, so the waits are only summed.
 */
#include "rules/replaysummary.h"

#include "platform/core/tickperiod.h"

#include <algorithm>

namespace {

constexpr int kTicksBetweenAsks = 4096;

}  // namespace

int replayInterval(ReplayKind kind, const Match &now) {
    const bool counted = kind == ReplayKind::Network;
    // A stopped timer's 0 also counts as 1, which replayTickMs then raises to the tick period.
    return counted || now.interval <= 0 ? 1 : now.interval;
}

int replayTickMs(ReplayKind kind, const Match &now) {
    return std::max(replayInterval(kind, now), platform::kTickPeriodMs);
}

std::optional<ReplaySummary> summarizeReplay(const Replay &replay, const std::function<bool()> &stopped) {
    ReplaySummary s;
    s.setup = replay.setup;
    s.opponent = replay.setup.kind == ReplayKind::Network ? ReplayOpponent::Network
                 : replay.start.bot                       ? ReplayOpponent::Bot
                                                          : ReplayOpponent::TwoPlayers;
    s.strength = replay.start.botMind.strength;
    ReplayPlayer player(replay);
    for (;;) {
        if (stopped && player.ticksRun() % kTicksBetweenAsks == 0 && stopped()) return std::nullopt;
        // Read before next(), because the tick itself sets the interval back to 1 and a serve's
        // long wait would be lost.
        const int wait = replayTickMs(replay.setup.kind, player.value());
        const std::int64_t before = player.ticksRun();
        const ReplayPlayer::Result result = player.next();
        // A step that ends without running a tick adds no time.
        if (player.ticksRun() > before) s.lengthMs += wait;
        bool closes = false;
        for (const MatchEvent &e : player.value().events) {
            s.score.hear(e);
            closes = closes || e.kind == MatchEventKind::CourtClosed;
        }
        // The court closing ends a replay on the court as well.
        if (closes || result != ReplayPlayer::Result::Ticked) {
            s.mismatch = result == ReplayPlayer::Result::Mismatch;
            break;
        }
    }
    s.ticks = player.ticksRun();
    // scorePoint zeroes the value's games right after announcing the match's end, so a finished
    // match must take them from the score.
    s.games = s.score.over()
                  ? std::array<int, 2>{s.score.games(1), s.score.games(2)}
                  : std::array<int, 2>{player.value().sides[0].games, player.value().sides[1].games};
    return s;
}
