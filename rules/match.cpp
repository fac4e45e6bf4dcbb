#include "rules/match.h"

#include "rules/fields.h"

#include <QtGlobal>

#include <array>

void MatchEvents::add(const MatchEvent &e) {
    const int room = e.kind == MatchEventKind::Sound ? kCapacity - kKeptForOthers : kCapacity;
    if (count_ >= room) return;
    items_[count_++] = e;
}

int Match::random(int n) {
    randSeed = randSeed * 134775813u + 1u;
    return int((std::uint64_t(std::uint32_t(n)) * randSeed) >> 32);
}

namespace {

// Every field of a value in one row of numbers, for comparing two values.
struct Row {
    std::array<std::int64_t, kMatchFields> values{};
    int count = 0;
    explicit Row(const Match &m) {
        forEachField(m, [this](const auto &v, std::int64_t, std::int64_t) {
            values[std::size_t(count++)] = std::int64_t(v);
        });
        Q_ASSERT(count == kMatchFields);
    }
};

// Keeps the events the window's painting does not follow from the state by itself.
class KeepInValue final : public MatchOutside {
  public:
    void happen(Match &m, const MatchEvent &e) override {
        switch (e.kind) {
            case MatchEventKind::FollowCourt:
            case MatchEventKind::Interval:
            case MatchEventKind::Picture:
            case MatchEventKind::ServiceChange:
            case MatchEventKind::GameShown:
                return;
            default:
                m.events.add(e);
        }
    }
};

}  // namespace

bool operator==(const Match &a, const Match &b) {
    return Row(a).values == Row(b).values;
}

std::uint64_t matchChecksum(const Match &m) {
    std::uint64_t h = 1469598103934665603ull;
    // FNV-1a taken a field at a time rather than a byte at a time, with a shift that carries each field's
    // high bits down into the bits the next multiplication spreads.
    forEachField(m, [&h](const auto &v, std::int64_t, std::int64_t) {
        h = (h ^ std::uint64_t(std::int64_t(v))) * 1099511628211ull;
        h ^= h >> 29;
    });
    return h;
}

void stepMatch(Match &m, const net::TickInput &input) {
    MatchOutside &out = rules::keepInValue();
    m.events.clear();
    for (const net::PlayerKeys &keys : input.players)
        for (const platform::AnsiChar c : keys) rules::key(m, c, out);
    rules::tick(m, out);
}

namespace rules {

MatchOutside &keepInValue() {
    static KeepInValue outside;
    return outside;
}

void setInterval(Match &m, int ms, MatchOutside &out) {
    if (m.waitsInTicks) m.waitTicks = ms > 1 ? waitInTicks(ms) : 0;
    if (ms == m.interval) return;
    out.happen(m, {MatchEventKind::Interval, 0, 0, ms});
    m.interval = ms;
}

}  // namespace rules
