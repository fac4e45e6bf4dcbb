#pragma once

namespace platform {

// The game's tick period: any interval of a timer shorter than this runs at this period.
inline constexpr int kTickPeriodMs = 15;

}  // namespace platform
