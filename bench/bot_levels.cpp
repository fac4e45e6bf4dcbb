// How beatable each strength of the bot is: whole matches against each strength, on the match value, by two
// scripted players 1 who see the court as a person does. Each sees the ball as it was some 200 ms before
// (kReactTicks ticks, give or take a spread of about 20 ms drawn at each look) and never where it is now;
// his own figure he knows, as he knows his own keys. From what he saw he judges when the coming ball will
// reach his line and strikes then, off by the spread, once for each ball; he serves when he sees the ball
// waiting before him. Walking, one key every few ticks at most:
//   - the predictor walks to where the ball he saw will cross his line, reckoning its flight and its bounces
//     off the side lines, and back to the middle while it goes away;
//   - the beginner only follows the ball's Left as he saw it.
// Both mean to meet a ball somewhere on their racket, off its centre by up to kAimError pixels. Prints, per
// player and strength, the share of the points player 1 won, the matches each side won, and the ticks of
// the average point; it asserts nothing. ZINTRA_BOT_MATCHES sets the number of matches.

#include "rules/match.h"
#include "rules/start.h"
#include "settings/extras.h"

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

using settings::BotStrength;

constexpr int kDefaultMatches = 200;
constexpr int kReactTicks = 200 / platform::kTickPeriodMs;       // 200 ms: 13 ticks
constexpr double kSpreadTicks = 20.0 / platform::kTickPeriodMs;  // 20 ms
constexpr int kMaxSpread = 2;
constexpr int kKeyGap = 4;                 // ticks between two walking keys: 60 ms, some 16 keys a second
constexpr int kAimError = 20;              // how far off his racket's centre he means to meet a ball
constexpr int kTicksPerMatchCap = 400000;  // some hundred minutes of play: a match that runs longer is cut
constexpr int kHome = 230;                 // the figure's Left at home, the middle of the court
constexpr std::array<platform::AnsiChar, SideKeys::kCount> kKeys{'H', 'P', 'K', 'M', '/',
                                                                 '.', ',', ';', '\''};

enum class Walk { Predictor, Beginner };

// The ball as it was at one tick, before the keys of that tick.
struct Seen {
    int left = 0, top = 0, dx = 0, dy = 0, spin = 0;
    bool resting() const { return dx == 0 && dy == 0 && spin == 0; }
};

// Where the ball is, at the tick before which it is nearest to `line`, reckoned from what was seen: its
// flight is straight, bent only by its spin and the side lines, until a racket meets it.
struct Crossing {
    int ticks;  // after the tick that was seen
    int left;
};
Crossing crossing(Seen s, int line) {
    Crossing best{0, s.left};
    int bestOff = std::abs(s.top - line);
    for (int k = 1; k < 200 && s.top <= line + 17; ++k) {
        s.left += s.spin;
        s.top += s.dy;
        s.left += s.dx;
        if (s.left < 0) {
            s.left = 0;
            s.dx = -s.dx;
        }
        if (s.left > 513) {
            s.left = 513;
            s.dx = -s.dx;
        }
        if (std::abs(s.top - line) < bestOff) {
            bestOff = std::abs(s.top - line);
            best = {k, s.left};
        }
    }
    return best;
}

class Player {
  public:
    Player(Walk walk, std::uint32_t seed) : walk_(walk), rng_(seed) {}

    // Before each tick: what he sees, and the keys he presses.
    void play(Match &m, MatchOutside &out) {
        seen_[std::size_t(tick_ % kHistory)] = {m.ball.Left, m.ball.Top, m.ballDX, m.ballDY, m.spin};
        // One look: the ball some reaction time ago, never older than the last look's.
        look_ = std::max(look_, tick_ - kReactTicks - spread());
        if (look_ >= 0) see(m, out);
        ++tick_;
        ++sinceKey_;
    }

  private:
    static constexpr int kHistory = 32;
    Walk walk_;
    std::mt19937 rng_;
    std::array<Seen, kHistory> seen_{};
    int tick_ = 0;
    int look_ = -1;
    int sinceKey_ = kKeyGap;
    bool coming_ = false;  // the ball he last saw came towards him
    int strikeAt_ = -1;    // the tick he means to strike the coming ball; -1: none
    int aim_ = 0;
    int servedAt_ = -kHistory;  // his last stroke at a waiting ball: he sees it fly only a reaction later

    int spread() {
        const int t = int(std::lround(std::normal_distribution<double>(0.0, kSpreadTicks)(rng_)));
        return std::clamp(t, -kMaxSpread, kMaxSpread);
    }

    void see(Match &m, MatchOutside &out) {
        const Seen s = seen_[std::size_t(look_ % kHistory)];
        const Side &me = m.sides[0];
        const int line = me.racketRight.Top;
        const bool coming = s.dy > 0;
        if (coming && !coming_) {
            // A new ball on its way to him: when to strike it, and where on the racket to meet it.
            strikeAt_ = look_ + crossing(s, line).ticks + spread();
            aim_ = std::uniform_int_distribution<int>(-kAimError, kAimError)(rng_);
        }
        if (!coming) strikeAt_ = -1;
        coming_ = coming;
        if (strikeAt_ >= 0 && tick_ >= strikeAt_) {
            // The stroke is the other hand's: it waits for no walking key.
            strikeAt_ = -1;
            rules::key(m, me.keys.hit, out);
            return;
        }
        // His serve: the ball waits before him; he strikes once it is well on his racket.
        const bool serving = s.resting() && s.top == kSideGeometry[0].serveTop;
        int target = kHome;
        if (serving) {
            target = s.left + 6 - 33;
        } else if (walk_ == Walk::Beginner) {
            target = s.left + 6 - 33 - aim_;
        } else if (coming) {
            target = crossing(s, line).left + 6 - 33 - aim_;
        }
        const int at = me.racketRight.Left;
        if (serving && std::abs(at - target) <= 20 && sinceKey_ >= kKeyGap &&
            tick_ - servedAt_ > kReactTicks + kMaxSpread) {
            sinceKey_ = 0;
            servedAt_ = tick_;
            rules::key(m, me.keys.hit, out);
            return;
        }
        const int step = at < target - 5 ? 10 : at > target + 5 ? -10 : 0;
        if (step == me.dx || sinceKey_ < kKeyGap) return;
        sinceKey_ = 0;
        rules::key(m, step > 0 ? me.keys.right : step < 0 ? me.keys.left : me.keys.stop, out);
    }
};

// What the figures take from a match: the points each side won, and who won the match.
class Tally final : public MatchOutside {
  public:
    int points[3] = {0, 0, 0};
    int winner = -1;  // 0: a draw
    bool closed = false;
    void happen(Match &, const MatchEvent &e) override {
        if (e.kind == MatchEventKind::ScoreCell) ++points[e.a];
        if (e.kind == MatchEventKind::MatchOver) winner = e.a;
        if (e.kind == MatchEventKind::CourtClosed) closed = true;
    }
};

struct Figures {
    qint64 points[3] = {0, 0, 0};
    int wins[3] = {0, 0, 0};  // drawn, player 1, the bot
    int cut = 0;
    qint64 ticks = 0;
};

void playMatch(Walk walk, BotStrength strength, std::uint32_t seed, Figures &figures) {
    MatchSetup setup;
    setup.bot = true;
    setup.strength = strength;
    setup.botSeed = seed;
    setup.randSeed = seed;
    setup.server = int(seed % 2);
    setup.keys[0].set(kKeys);
    Match m = startingMatch(setup);
    Player player(walk, seed * 2654435761u);
    Tally tally;
    int ticks = 0;
    for (; ticks < kTicksPerMatchCap && !tally.closed; ++ticks) {
        player.play(m, tally);
        rules::tick(m, tally);
    }
    figures.ticks += ticks;
    if (!tally.closed) {
        ++figures.cut;
        return;
    }
    figures.points[1] += tally.points[1];
    figures.points[2] += tally.points[2];
    ++figures.wins[tally.winner];
}

const char *nameOf(BotStrength strength) {
    switch (strength) {
        case BotStrength::Exact:
            return "Точный";
        case BotStrength::Strong:
            return "Сильный";
        case BotStrength::Medium:
            return "Средний";
        case BotStrength::Easy:
            return "Лёгкий";
        case BotStrength::Beginner:
            return "Новичок";
    }
    return "";
}

}  // namespace

int main() {
    bool ok = false;
    const int envMatches = qEnvironmentVariableIntValue("ZINTRA_BOT_MATCHES", &ok);
    const int matches = ok && envMatches > 0 ? envMatches : kDefaultMatches;
    std::printf("%d matches each\n", matches);
    std::printf("%-10s %-8s %8s %8s %24s %10s %5s\n", "player", "strength", "points", "won %",
                "matches won (1 : bot : =)", "ticks/pt", "cut");
    for (auto [walk, who] :
         {std::pair{Walk::Predictor, "predictor"}, std::pair{Walk::Beginner, "beginner"}}) {
        for (BotStrength strength : {BotStrength::Exact, BotStrength::Strong, BotStrength::Medium,
                                     BotStrength::Easy, BotStrength::Beginner}) {
            Figures figures;
            QElapsedTimer clock;
            clock.start();
            for (int i = 1; i <= matches; ++i) playMatch(walk, strength, std::uint32_t(i), figures);
            const qint64 points = figures.points[1] + figures.points[2];
            std::printf("%-10s %s %8lld %8.1f %12d : %3d : %3d %10.1f %5d   (%.1f s)\n", who,
                        qPrintable(QString::fromUtf8(nameOf(strength)).leftJustified(8)), points,
                        points ? 100.0 * double(figures.points[1]) / double(points) : 0.0, figures.wins[1],
                        figures.wins[2], figures.wins[0],
                        points ? double(figures.ticks) / double(points) : 0.0, figures.cut,
                        double(clock.elapsed()) / 1000.0);
            std::fflush(stdout);
        }
    }
    return 0;
}
