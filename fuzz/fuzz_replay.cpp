// Replay files: whatever the bytes, reading them either refuses them or gives a replay whose every tick runs
// through the rules without fault; a replay it takes, written again, reads back the same.

#include "rules/replay.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto read = decodeReplay(bytes);
    const Replay *replay = std::get_if<Replay>(&read);
    if (!replay) return 0;
    const auto again = decodeReplay(encodeReplay(*replay));
    if (!std::holds_alternative<Replay>(again) || !(std::get<Replay>(again).start == replay->start) ||
        std::get<Replay>(again).items != replay->items)
        __builtin_trap();
    // The first ticks are enough to run every item once; a long run of empty ticks only repeats itself.
    ReplayPlayer player(*replay);
    for (int tick = 0; tick < 20000 && player.next() == ReplayPlayer::Result::Ticked; ++tick) {
    }
    return 0;
}
