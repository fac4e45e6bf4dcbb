#pragma once

// A small match for the network's tests and benchmarks: two players who walk and hit a ball that bounces
// between them, every key folded into a running sum. It branches on the keys and on where things stand, so
// a tick run on a wrong input, or a key taken in another order, ends in another state.

#include "net/matchcontract.h"

#include <cstdint>

struct FixtureMatch {
    std::int32_t x[2] = {100, 100};
    std::int32_t ballX = 100, ballY = 300, stepX = 3, stepY = 5;
    std::uint32_t sum = 17;
    std::uint32_t points[2] = {0, 0};
    std::uint32_t ticks = 0;
    std::uint32_t hits = 0;  // what the real match would sound: a stroke this tick
    friend bool operator==(const FixtureMatch &, const FixtureMatch &) = default;
};

inline void stepMatch(FixtureMatch &m, const net::TickInput &in) {
    m.hits = 0;
    for (int p = 0; p < 2; ++p) {
        for (const platform::AnsiChar c : in.players[p]) {
            m.sum = m.sum * 31 + c + std::uint32_t(p) * 7;
            switch (c) {
                case 'a':
                    m.x[p] -= 9;
                    break;
                case 'd':
                    m.x[p] += 9;
                    break;
                case ' ': {
                    const std::int32_t y = p == 0 ? 560 : 40;
                    const std::int32_t dx = m.ballX - m.x[p];
                    if (dx > -30 && dx < 30 && (m.ballY - y) * (m.ballY - y) < 90 * 90) {
                        m.stepY = p == 0 ? -5 - std::int32_t(m.sum % 3) : 5 + std::int32_t(m.sum % 3);
                        m.stepX = dx / 6;
                        ++m.hits;
                    }
                    break;
                }
                default:
                    m.x[p] += (c & 1) ? 1 : -1;
                    break;
            }
            if (m.x[p] < 0) m.x[p] = 0;
            if (m.x[p] > 500) m.x[p] = 500;
        }
    }
    m.ballX += m.stepX;
    m.ballY += m.stepY;
    if (m.ballX < 0 || m.ballX > 520) m.stepX = -m.stepX;
    if (m.ballY < 0 || m.ballY > 600) {
        ++m.points[m.ballY < 0 ? 0 : 1];
        m.ballX = 260;
        m.ballY = 300;
        m.stepY = (m.sum & 1) ? 5 : -5;
    }
    ++m.ticks;
}

inline std::uint64_t matchChecksum(const FixtureMatch &m) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    mix(std::uint32_t(m.x[0]));
    mix(std::uint32_t(m.x[1]));
    mix(std::uint32_t(m.ballX));
    mix(std::uint32_t(m.ballY));
    mix(std::uint32_t(m.stepX));
    mix(std::uint32_t(m.stepY));
    mix(m.sum);
    mix(m.points[0]);
    mix(m.points[1]);
    mix(m.ticks);
    return h;
}

static_assert(net::MatchState<FixtureMatch>);
