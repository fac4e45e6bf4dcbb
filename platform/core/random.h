#pragma once

#include <cstdint>

namespace platform {

// The one process-wide pseudo-random generator: seed := seed * 134775813 + 1 (mod 2^32).
extern std::uint32_t RandSeed;

// Reseeds from the time of day in milliseconds.
void Randomize();
// A draw from 0 to n - 1: n * seed / 2^32, rounded down.
int Random(int n);

}  // namespace platform
