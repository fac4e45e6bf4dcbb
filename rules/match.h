#pragma once

// The match as one value: everything the tick and the keys read or write, with nothing of the windows in it.
// A copy is a few hundred bytes with no heap behind it, so it can be kept for every tick, compared, and run
// again from any of them.
//
// The rules (tick.cpp, keys.cpp, swing.cpp, scoring.cpp, bot.cpp) work on a Match and tell what they make
// happen outside (a sound, a picture to load, a box, the title shown again) to a MatchOutside as they go.
// A local match carries each event out at once, so it behaves, fails and draws its random numbers as the
// window that once held the state itself; stepMatch() keeps the events in the value, for whoever runs it
// to carry out, and touches nothing else.

#include "net/matchcontract.h"
#include "platform/core/tickperiod.h"
#include "platform/text/cp1251.h"
#include "rules/botlevels.h"
#include "rules/items.h"

#include <array>
#include <cstdint>

// The wait before a serve. Where waits are counted in ticks (a network match, or a replay of one), it is
// 2000 ms in whole ticks rounded to the nearest: 2000 / 15 = 133.3, so 133 ticks, 1995 ms.
inline constexpr int kServeWaitMs = 2000;
inline constexpr int waitInTicks(int ms) {
    return (ms + platform::kTickPeriodMs / 2) / platform::kTickPeriodMs;
}
inline constexpr int kServeWaitTicks = waitInTicks(kServeWaitMs);
static_assert(kServeWaitTicks == 133);

struct Match;

enum class MatchEventKind : std::uint8_t {
    FollowCourt,  // the score panel shows if the court shows, and hides if it does not
    Interval,     // the court's timer takes the interval `value` (0 stops it)
    Picture,      // figure `a` (FigureLook::Figure) shows picture `b` (FigureLook::Shown); generation `value`
    ServiceChange,  // the change-of-service message shows (`a` 1) or goes (`a` 0)
    GameShown,      // the game number shown becomes `value`
    Sound,      // player `a` (1, 2) struck: a miss (`b` 0, sound/beat<value>.wav) or a hit (`b` 1, pl<value>)
    ScoreCell,  // the score panel's cell of player `a` in game `b` shows `value`
    ServerMark,   // the score panel marks the server: player `a` (1, 2)
    MatchOver,    // the end of the match: won by player `a` (1, 2) or drawn (`a` 0), games `b` to `value`
    ResumeOff,    // «Продолжить» can no longer resume this match
    CourtHidden,  // the court goes away for the pause
    PanelHidden,  // the score panel goes with it
    CourtClosed,  // the court closes at the end of the match
    TitleShown,   // the title window comes back
    Failed,       // a step failed: `a` is a MatchFailure
};

enum class MatchFailure : std::uint8_t {
    Delay,  // the animation delay is no integer
};

struct MatchEvent {
    MatchEventKind kind = MatchEventKind::FollowCourt;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::int32_t value = 0;
    friend bool operator==(const MatchEvent &, const MatchEvent &) = default;
};

// What one step made happen, in order, held in the value itself. A step of a network match has at most 16
// keys, each at most one sound, and a tick a handful of events: the room is more than that. A recorded local
// match may bring far more keys to one tick (a key held through the wait before a serve): when the room runs
// short, sounds are dropped first, since each one cuts off the one before it anyway.
class MatchEvents {
  public:
    static constexpr int kCapacity = 40;
    static constexpr int kKeptForOthers = 8;  // the room a sound may never take

    void clear() { count_ = 0; }
    void add(const MatchEvent &e);
    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const MatchEvent &operator[](int i) const { return items_[std::size_t(i)]; }
    const MatchEvent *begin() const { return items_.data(); }
    const MatchEvent *end() const { return items_.data() + count_; }

  private:
    std::array<MatchEvent, kCapacity> items_{};
    std::uint8_t count_ = 0;
};

// Whoever carries out what the match makes happen. It may fail (throw) where the step would, and the rest
// of that step is then not done.
class MatchOutside {
  public:
    virtual void happen(Match &m, const MatchEvent &e) = 0;

  protected:
    ~MatchOutside() = default;
};

// A player's keys: one 8-bit character each, in the order of the settings file's lines.
struct SideKeys {
    using AnsiChar = platform::AnsiChar;
    AnsiChar up = 0, down = 0, left = 0, right = 0, stop = 0, hit = 0, mirror = 0, spinLeft = 0,
             spinRight = 0;
    static constexpr int kCount = 9;
    // In the order of the lines.
    std::array<AnsiChar, kCount> list() const {
        return {up, down, left, right, stop, hit, mirror, spinLeft, spinRight};
    }
    void set(const std::array<AnsiChar, kCount> &keys) {
        up = keys[0], down = keys[1], left = keys[2], right = keys[3], stop = keys[4], hit = keys[5];
        mirror = keys[6], spinLeft = keys[7], spinRight = keys[8];
    }
    friend bool operator==(const SideKeys &, const SideKeys &) = default;
};

// One player: the score, the walk, the swing, the figure in its two pictures, the keys.
struct Side {
    int games = 0;
    int points = 0;
    int dx = 0;     // the figure's sideways step per tick
    int swing = 0;  // 0 at rest; 1, 2 the phases of a swing
    FigurePicture racketRight;
    FigurePicture racketLeft;
    SideKeys keys;

    // The figure that shows the racket on the side the ball is on carries the place of both.
    friend bool operator==(const Side &, const Side &) = default;
};

// Where each side may stand and where it waits for a serve: player 1 the lower half, player 2 the upper.
struct SideGeometry {
    int topMin, topMax;  // how far the figure may step towards and away from the net
    int homeTop;         // where it stands after a point
    int serveTop;        // where the ball waits for its serve
    int towardNet;       // +1: the net is below it (player 2); -1: above (player 1)
};
inline constexpr SideGeometry kSideGeometry[2] = {{328, 584, 584, 568, -1}, {24, 280, 24, 40, 1}};

struct Match {
    // The score: the games and points are each side's.
    int pointsPlayed = 0;
    int server = 0;  // 0: player 1 serves, 1: player 2
    int gameNo = 0;

    // The ball's flight.
    int ballDX = 0;
    int ballDY = 0;  // negative: up, towards player 2
    int spin = 0;
    int soundNo = 0;
    int animTick = 0;

    Item ball{257, 568, 11, 11, true};
    // Player 1 at the bottom, player 2 at the top.
    std::array<Side, 2> sides{
        Side{0,
             0,
             0,
             0,
             {{230, 584, 65, 17, true}, FigureLook(FigureLook::P1)},
             {{160, 584, 65, 17, false}, FigureLook(FigureLook::PP1)},
             {}},
        Side{0,
             0,
             0,
             0,
             {{230, 24, 65, 17, false}, FigureLook(FigureLook::P2)},
             {{168, 24, 65, 17, true}, FigureLook(FigureLook::PP2)},
             {}},
    };

    // The captions the match changes, as it knows them: the court window shows them.
    bool serviceChange = false;  // «Переход подачи» shows
    int gameShown = 1;           // the game number
    int animDelay = 0;           // the animation delay in ticks
    bool animDelayValid = true;  // false: the delay is no integer, and the tick fails at the animation step

    bool bot = false;  // player 2 is the bot
    // The bot's strength in this match and what it keeps between ticks; set when the match starts.
    BotMind botMind;
    bool soundOn = false;  // sound effects on

    // The court's timer as the match sees it: 0 stopped, 1 the running pace, 2000 the wait before a serve.
    int interval = 1;
    // Waits counted in ticks instead of by the timer: the ticks still to wait before the next tick plays.
    bool waitsInTicks = false;
    int waitTicks = 0;

    // The seed of the game's generator as the match draws from it (platform::Random's sequence).
    std::uint32_t randSeed = 0;

    // What the last step made happen; neither compared nor summed, as it is no state.
    MatchEvents events;

    // A draw from 0 to n - 1 on the match's seed, as platform::Random draws.
    int random(int n);

    friend bool operator==(const Match &a, const Match &b);
};

// One tick of a network match or a replay: each key of player 1, then of player 2, as a key press takes
// it, then the tick. Its events are in m.events; nothing else happens.
void stepMatch(Match &m, const net::TickInput &input);
// FNV-1a, a field at a time, over every field of the value, events aside.
std::uint64_t matchChecksum(const Match &m);

static_assert(net::MatchState<Match>);

// The rules, on a value. `out` hears of every event as it happens; a step is one key, or one tick. A side
// is 0 for player 1, 1 for player 2.
namespace rules {

void key(Match &m, platform::AnsiChar key, MatchOutside &out);
void tick(Match &m, MatchOutside &out);
void scorePoint(Match &m, int player, MatchOutside &out);
// The ball back at the serve's Left, the figures at home, nothing moving; the ball's Top is the server's.
void resetRally(Match &m);
// The bot's step for a side: as the bot has always played player 2, and mirrored for player 1. Player 2's
// bot plays the match's strength with the match's mind; player 1's plays exact, unless whoever steers him
// keeps a mind of its own for him, so that the two sides never share one.
void botStep(Match &m, int side = 1);
void botStep(Match &m, int side, BotMind &mind);
void startSwing(Match &m, int player, MatchOutside &out);
void advanceSwings(Match &m, MatchOutside &out);
void playMissSound(Match &m, int player, MatchOutside &out);
void playHitSound(Match &m, int player, MatchOutside &out);
void setInterval(Match &m, int ms, MatchOutside &out);

// An outside that keeps every event in the value, for a step that must have no effect of its own.
MatchOutside &keepInValue();

}  // namespace rules
