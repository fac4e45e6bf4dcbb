// A network match's own keys over the simulated link of the tests, in simulated time: at 0, 50, 100 and
// 200 ms of round trip, with jitter of a tenth of the round trip each way and 5 % of the packets lost. Each
// side's timer fires at the tick period, the guest's from half a round trip before the host's, as the
// handshake leaves them; each player follows the ball on its own screen, walking, stopping and striking
// at moments of its own between the ticks, so that rallies are played and points won and lost. Prints for
// host and guest: the ticks from a walking key to the player's own figure moving on its own screen (1 is
// the next tick, as in a match on one computer), the rollbacks a second and their depth, stalls and
// skipped ticks (the guest's at the start among them), the bytes a second each way with ENet's, UDP's and
// IPv4's headers estimated, the frames showing a score the confirmed match never had (a point only
// guessed), and the checksums that differed. Asserts nothing. The first argument is the seconds of play of
// each run (60), the second the runs at each distance (5); a third, "raw", shows the engine's match itself on
// the court, guesses and all, for comparison.

#include "match/networkmatch.h"
#include "net/rollback.h"
#include "rules/match.h"
#include "rules/netkeys.h"
#include "tests/netlink.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

enum Role { Up, Down, Left, Right, Stop, Hit };

platform::AnsiChar agreedKey(int player, int role) {
    return netplay::agreedBindings()[std::size_t(player * settings::kKeysPerPlayer + role)];
}

int scoreOf(const Match &m) {
    return m.pointsPlayed + 10 * (m.gameNo + m.sides[0].games + m.sides[1].games);
}

// A key that sets a standing figure walking, waiting for its own screen to show the figure move.
struct Sample {
    std::uint64_t firing;  // the side's timer firings before the key
    int left;              // where the figure stood
    int score;             // a point meanwhile moves the figure by itself: such a sample is left out
};

struct SideFigures {
    std::vector<int> ticks;  // from key to the figure moving, per sample
    int unresolved = 0;
    int guessedPointFrames = 0;
    std::uint64_t frames = 0;
    net::Rollback<Match>::Stats stats;
    std::uint64_t bytes = 0;
    int mismatches = 0;  // runs whose checksums differed
};

struct Run {
    SideFigures side[2];
    double seconds = 0;
};

Run play(int rttMs, std::uint32_t seed, int seconds, bool raw) {
    using Engine = net::Rollback<Match>;
    const int oneWay = rttMs / 2;
    const netsim::Conditions c{oneWay, rttMs / 10, 0.05, 0, 0, 0};
    net::Agreement a;
    a.swingDelay = 2;
    const Match start = startingMatch(netplay::matchSetup(a));
    struct Player {
        std::unique_ptr<Engine> engine;
        std::int64_t nextTickAt = 0;
        std::int64_t nextLookAt = 0;
        std::uint64_t firings = 0;
        int aim = 33;     // where on its racket the player means to meet the ball
        int walking = 0;  // the way its last walking key sent the figure: a key is pressed once
        std::vector<Sample> open;
        netplay::ShownMatch shown;
        std::vector<int> confirmedScore;                    // after each confirmed tick
        std::vector<std::pair<std::uint32_t, int>> frames;  // the engine's tick and the shown score
    } sides[2];
    netsim::Link links[2] = {netsim::Link(c, seed * 3 + 1), netsim::Link(c, seed * 3 + 2)};
    std::mt19937 rng(seed);
    Run run;
    for (int i = 0; i < 2; ++i)
        sides[i].engine = std::make_unique<Engine>(
            start,
            net::RollbackOptions{.localPlayer = i, .roundTripMs = rttMs, .tickMs = platform::kTickPeriodMs});
    // The guest hears of the match half a round trip before the host does.
    sides[0].nextTickAt = oneWay;
    const auto shown = [&sides, raw](int i) -> const Match & {
        return raw ? sides[i].engine->state() : sides[i].shown.value(*sides[i].engine);
    };

    const std::int64_t end = std::int64_t(seconds) * 1000;
    for (std::int64_t now = 0; now < end; ++now) {
        for (int i = 0; i < 2; ++i)
            for (const QByteArray &bytes : links[1 - i].arrived(now)) {
                const auto message = net::decode(bytes);
                if (!message) continue;
                if (const auto *in = std::get_if<net::Inputs>(&*message))
                    sides[i].engine->receive(*in, std::uint32_t(now + 1));
                if (const auto *sum = std::get_if<net::Checksum>(&*message)) sides[i].engine->receive(*sum);
            }
        for (int i = 0; i < 2; ++i) {
            Player &s = sides[i];
            if (now >= s.nextLookAt) {
                // The player looks at its own screen and presses what it sees fit.
                s.nextLookAt = now + 10 + std::int64_t(rng() % 40);
                const Match &m = shown(i);
                const Side &own = m.sides[std::size_t(i)];
                const FigurePicture &f = own.racketRight;
                const int want = m.ball.Left + 6 - s.aim;
                const int dir = f.Left + 12 < want ? 1 : f.Left - 12 > want ? -1 : 0;
                const bool inPlay = m.waitTicks == 0 && m.interval == 1;
                if (dir != s.walking) {
                    s.engine->addLocalKey(agreedKey(i, dir > 0 ? Right : dir < 0 ? Left : Stop));
                    // A key that takes back one of the same tick leaves the figure standing: no sample.
                    std::erase_if(s.open, [&s](const Sample &o) { return o.firing == s.firings; });
                    if (s.walking == 0 && own.dx == 0 && inPlay && f.Left >= 0 && f.Left <= 464 &&
                        (m.ballDX || m.ballDY))
                        s.open.push_back({s.firings, f.Left, scoreOf(m)});
                    s.walking = dir;
                }
                const bool towards = i == 0 ? m.ballDY >= 0 : m.ballDY <= 0;
                const bool inReach = f.Top - 17 <= m.ball.Top && m.ball.Top <= f.Top + 17;
                if (inPlay && towards && inReach && rng() % 4 != 0) {
                    s.engine->addLocalKey(agreedKey(i, Hit));
                    // The next stroke aims elsewhere on the racket.
                    s.aim = 8 + int(rng() % 50);
                }
            }
            if (now < s.nextTickAt) continue;
            s.nextTickAt += platform::kTickPeriodMs;
            ++s.firings;
            s.engine->advance([&s](std::uint32_t t, net::TickRun run, const Match &after) {
                s.shown.heard(t, after);
                if (run == net::TickRun::Confirmed || run == net::TickRun::Corrected ||
                    run == net::TickRun::Kept) {
                    s.confirmedScore.resize(std::max<std::size_t>(s.confirmedScore.size(), t + 1));
                    s.confirmedScore[t] = scoreOf(after);
                }
            });
            s.shown.follow(*s.engine);
            links[i].sendUnreliable(net::encode(s.engine->outgoing(std::uint32_t(now + 1))), now);
            for (const net::Checksum &sum : s.engine->takeChecksums())
                links[i].sendReliable(net::encode(sum), now);
            const Match &m = shown(i);
            if (s.engine->tick() > 0) s.frames.emplace_back(s.engine->tick() - 1, scoreOf(m));
            const int left = m.sides[std::size_t(i)].racketRight.Left;
            std::vector<Sample> still;
            for (const Sample &sample : s.open) {
                if (scoreOf(m) != sample.score) continue;
                if (left != sample.left)
                    run.side[i].ticks.push_back(int(s.firings - sample.firing));
                else if (s.firings - sample.firing >= 60)
                    ++run.side[i].unresolved;
                else
                    still.push_back(sample);
            }
            s.open = std::move(still);
        }
    }
    run.seconds = double(end) / 1000.0;
    for (int i = 0; i < 2; ++i) {
        run.side[i].stats = sides[i].engine->stats();
        run.side[i].bytes = links[i].sentBytes();
        run.side[i].mismatches = int(bool(sides[i].engine->mismatch()));
        // A frame whose score the confirmed match never had in the ticks the engine may have run ahead of
        // it showed a point that was not scored.
        const std::vector<int> &truth = sides[i].confirmedScore;
        for (const auto &[tick, score] : sides[i].frames) {
            if (tick >= truth.size()) continue;
            ++run.side[i].frames;
            const std::uint32_t from =
                tick > std::uint32_t(Engine::kMaxWindow) ? tick - Engine::kMaxWindow : 0;
            const bool scored = std::find(truth.begin() + from, truth.begin() + tick + 1, score) !=
                                    truth.begin() + tick + 1 ||
                                (from == 0 && score == scoreOf(start));
            if (!scored) ++run.side[i].guessedPointFrames;
        }
    }
    return run;
}

double percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char **argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool raw = argc > 3 && std::strcmp(argv[3], "raw") == 0;
    std::printf("%d runs of %d s at each round trip; jitter a tenth of it each way, 5 %% loss%s\n", runs,
                seconds, raw ? "; the court shows the engine's match, guesses and all" : "");
    std::printf("%-4s %-5s | %-30s | %-19s | %-12s | %-5s | %-17s | %s\n", "rtt", "side",
                "key to own move, ticks", "rollbacks/s, depth", "stalls skips", "B/s", "guessed points",
                "mismatches");
    std::printf("%-4s %-5s | %4s %4s %4s %6s %6s | %7s %5s %5s | %5s %6s | %5s | %8s %8s |\n", "ms", "",
                "med", "p95", "max", "next %", "keys", "per s", "mean", "max", "", "", "", "frames", "of");
    for (const int rtt : {0, 50, 100, 200}) {
        SideFigures all[2];
        double time = 0;
        for (int r = 0; r < runs; ++r) {
            const Run run = play(rtt, std::uint32_t(17 + r), seconds, raw);
            time += run.seconds;
            for (int i = 0; i < 2; ++i) {
                const SideFigures &s = run.side[i];
                SideFigures &a = all[i];
                a.ticks.insert(a.ticks.end(), s.ticks.begin(), s.ticks.end());
                a.unresolved += s.unresolved;
                a.guessedPointFrames += s.guessedPointFrames;
                a.frames += s.frames;
                a.stats.rollbacks += s.stats.rollbacks;
                a.stats.rolledTicks += s.stats.rolledTicks;
                a.stats.maxDepth = std::max(a.stats.maxDepth, s.stats.maxDepth);
                a.stats.stalls += s.stats.stalls;
                a.stats.skips += s.stats.skips;
                a.bytes += s.bytes;
                a.mismatches += s.mismatches;
            }
        }
        for (int i = 0; i < 2; ++i) {
            const SideFigures &a = all[i];
            const double next =
                a.ticks.empty()
                    ? 0
                    : 100.0 * double(std::count(a.ticks.begin(), a.ticks.end(), 1)) / double(a.ticks.size());
            const double rollbacks = double(a.stats.rollbacks);
            std::printf(
                "%-4d %-5s | %4.0f %4.0f %4.0f %6.1f %6zu | %7.2f %5.2f %5u | %5llu %6llu | %5.0f | %8d "
                "%8llu | %d\n",
                rtt, i == 0 ? "host" : "guest", percentile(a.ticks, 0.5), percentile(a.ticks, 0.95),
                percentile(a.ticks, 1.0), next, a.ticks.size(), rollbacks / time,
                rollbacks > 0 ? double(a.stats.rolledTicks) / rollbacks : 0, a.stats.maxDepth,
                (unsigned long long)a.stats.stalls, (unsigned long long)a.stats.skips, double(a.bytes) / time,
                a.guessedPointFrames, (unsigned long long)a.frames, a.mismatches);
            if (a.unresolved > 0) std::printf("     %d keys never moved the figure\n", a.unresolved);
        }
    }
    return 0;
}
