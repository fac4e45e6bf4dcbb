#pragma once

// The wave player. The output it plays on, its volume and its life are declared in soundoutput.h.

#include "platform/sound/soundoutput.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace platform {

// Plays one wave file held in memory. Every player shares the one sound output: starting a sound cuts off
// the one still playing, whichever player started it.
class WavPlayer {
  public:
    WavPlayer();  // holds no sound at first
    ~WavPlayer();
    WavPlayer(const WavPlayer &) = delete;
    WavPlayer &operator=(const WavPlayer &) = delete;

    // Reads the whole file and has SDL decode and convert it. Only a good wave file replaces the held sound;
    // on any failure the user sees the "File Storage" box and the player keeps what it held. Without SDL the
    // game is silent: nothing loads, and no box says so.
    void loadFromFile(const QString &path);

    // Starts the held sound once and returns at once; it goes on in the background. Nothing sounds when no
    // sound is held.
    void play();

    bool hasSound() const;

  private:
    std::vector<std::int16_t> samples_;  // in the output's own format, converted at load
};

}  // namespace platform
