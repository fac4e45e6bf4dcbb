/*
 * Both functions work on one shared seed, so setting it to a known value makes the draws repeat.
 */
#include "platform/core/random.h"

#include <QTime>

namespace platform {

std::uint32_t RandSeed = 0;

void Randomize() {
    RandSeed = std::uint32_t(QTime::currentTime().msecsSinceStartOfDay());
}

int Random(int n) {
    RandSeed = RandSeed * 134775813u + 1u;
    return int((std::uint64_t(std::uint32_t(n)) * RandSeed) >> 32);
}

}  // namespace platform
