#pragma once

// Where the sound output's frames go: a sound card through ALSA, or a clock that takes them at a sound card's
// pace when there is none. Frames are always 44.1 kHz, 16-bit, left and right in turn. A sink is used by one
// thread only, the output's.

#include "platform/sound/outputformat.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

class SoundSink {
  public:
    virtual ~SoundSink() = default;
    // Plays `frames` frames after those written before, and returns once there is room for more: at most
    // about one period later. False when the device is gone and no more can be played on it.
    virtual bool write(const std::int16_t *samples, int frames) = 0;
    // Forgets what is written but not yet played, so the next write sounds at once.
    virtual void discard() = 0;
    // Returns once everything written has played.
    virtual void drain() = 0;
};

// The device called `device` ("default" is the user's choice of output), or nothing with the reason in `why`.
std::unique_ptr<SoundSink> openAlsaSink(const char *device, std::string *why);

// Takes frames at a sound card's pace and plays nothing; where `record` is given, every frame is appended to
// it as it would have sounded. The sink owns `record`.
std::unique_ptr<SoundSink> pacedSink(std::FILE *record = nullptr);

}  // namespace platform
