// The bytes each way of a network match on real ENet: two network matches in one process, each with its
// own session, the guest calling the host through a relay on the loopback address, both players walking and
// striking on their own keys (the scripted rally of the link benchmarks). Both sides' timers fire at the
// tick period in real time, so that ENet's pings, acknowledgements and resends come as often as in a real
// match. Prints, each way, ENet's own counts (its protocol's headers and commands included) per second,
// and the same with 28 bytes of UDP and IPv4 headers per packet, against the goal of 8 KB/s; what the
// rollback engines did meanwhile; and for each side how many of its walking keys set its own figure's
// course on the court at the next tick, as in a match on one computer. Asserts nothing. Run from the build
// directory; the first argument is the length of play in seconds (60 by default).

#include "app/windows.h"
#include "match/networkmatch.h"
#include "net/session.h"
#include "settings/keylines.h"
#include "settings/layout.h"
#include "tests/fixture.h"
#include "tests/netlink.h"
#include "tests/netpair.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr double kUdpIpHeader = 28;  // 8 of UDP, 20 of IPv4 without options
constexpr double kGoal = 8 * 1024;

// The scripted keys of a player for a tick, as this side's own player 1 keys. Answers the way on the court
// the last walking key typed sends this side's figure (the guest's turned round), if one was typed.
std::optional<int> typeScripted(netplay::NetworkMatch &m, const settings::KeyBindings &own, int player,
                                std::uint32_t tick) {
    static const char *const kRoles = "wsad q";  // up, down, left, right, stop, the stroke
    std::optional<int> way;
    for (const platform::AnsiChar c : netsim::scriptedKeys(11, player, tick)) {
        const char *at = std::strchr(kRoles, char(c));
        const int role = at ? int(at - kRoles) : int(settings::KeyRole::Hit);
        m.keyTyped(own[std::size_t(role)]);
        if (role >= 2 && role <= 4) way = (role == 2 ? -1 : role == 3 ? 1 : 0) * (player == 0 ? 1 : -1);
    }
    return way;
}

void printWay(const char *way, const net::Traffic &from, const net::Traffic &to, double seconds) {
    const double bytes = double(from.sentBytes) / seconds, packets = double(from.sentPackets) / seconds;
    const double wire = bytes + packets * kUdpIpHeader;
    std::printf(
        "%s: %.0f B/s of ENet, %.0f B/s with UDP/IPv4 headers (%.0f %% of 8 KB/s), %.1f packets/s, "
        "%.1f bytes a packet; the other side took in %.0f B/s in %.1f packets/s\n",
        way, bytes, wire, 100 * wire / kGoal, packets, packets > 0 ? bytes / packets : 0,
        double(to.receivedBytes) / seconds, double(to.receivedPackets) / seconds);
}

net::Traffic since(const net::Traffic &now, const net::Traffic &then) {
    return {now.sentBytes - then.sentBytes, now.receivedBytes - then.receivedBytes,
            now.sentPackets - then.sentPackets, now.receivedPackets - then.receivedPackets};
}

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZINTRA_SOUND_DEVICE", "none");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    int status = 0;
    {
        Game game;
        netpair::Pair p;
        if (!p.connect()) {
            std::printf("the two sessions did not connect\n");
            return 1;
        }
        p.start();
        const settings::KeyBindings own = settings::readKeyLines(settings::kFileName);
        const net::Traffic hostAt = p.host->session()->traffic(), guestAt = p.guest->session()->traffic();
        QElapsedTimer clock;
        clock.start();
        const std::uint32_t ticks = std::uint32_t(seconds * 1000 / platform::kTickPeriodMs);
        std::uint32_t n = 0;
        int walks[2] = {0, 0}, nextTick[2] = {0, 0};
        for (; n < ticks && p.host && p.guest && p.host->session() && p.guest->session(); ++n) {
            const std::optional<int> way[2] = {typeScripted(*p.host, own, 0, p.host->rollback().tick()),
                                               typeScripted(*p.guest, own, 1, p.guest->rollback().tick())};
            // Tick n + 1 is due at its place on the clock, however long this one took.
            p.tick(int(std::max<qint64>(0, qint64(n + 1) * platform::kTickPeriodMs - clock.elapsed())));
            // What each court shows after the tick: the figure's course the keys typed before it gave.
            for (int i = 0; i < 2; ++i) {
                const netplay::NetworkMatch *m = i == 0 ? p.host.data() : p.guest.data();
                if (!m || !way[i]) continue;
                const int dx = m->value().sides[std::size_t(i)].dx;
                ++walks[i];
                nextTick[i] += int((dx > 0) - (dx < 0) == *way[i]);
            }
        }
        const double elapsed = double(clock.elapsed()) / 1000.0;
        if (!p.host || !p.guest || !p.host->session() || !p.guest->session()) {
            std::printf("the match ended after %u ticks\n", n);
            status = 1;
        }
        if (p.host && p.guest && p.host->session() && p.guest->session()) {
            const net::Traffic host = since(p.host->session()->traffic(), hostAt);
            const net::Traffic guest = since(p.guest->session()->traffic(), guestAt);
            std::printf("%.1f s of play, %u timer ticks, the host's match at tick %u, the guest's at %u\n",
                        elapsed, n, p.host->rollback().tick(), p.guest->rollback().tick());
            printWay("host to guest", host, guest, elapsed);
            printWay("guest to host", guest, host, elapsed);
            for (const netplay::NetworkMatch *m : {p.host.data(), p.guest.data()}) {
                const auto s = m->rollback().stats();
                std::printf(
                    "%s: window %d ticks, %.1f rollbacks/s, deepest %llu, %llu stalls, %llu skips, "
                    "%llu checksums compared, %s\n",
                    m == p.host.data() ? "host" : "guest", m->rollback().window(),
                    double(s.rollbacks) / elapsed, (unsigned long long)s.maxDepth,
                    (unsigned long long)s.stalls, (unsigned long long)s.skips,
                    (unsigned long long)s.checksumsCompared,
                    m->rollback().mismatch() ? "MISMATCH" : "no mismatch");
            }
            for (int i = 0; i < 2; ++i)
                std::printf("%s: %d of %d walking keys set the figure's course on the next tick\n",
                            i == 0 ? "host" : "guest", nextTick[i], walks[i]);
        }
    }
    return status;
}
