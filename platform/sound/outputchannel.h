#pragma once

// The sound output's one channel, as the wave players use it. What callers outside the players see of the
// output is declared in soundoutput.h.

#include <cstddef>
#include <cstdint>

namespace platform::output {

// Opens the output if it is not open: on the sound card, or on the silent clock where none opens.
void open();
// Starts `frames` frames at `samples` from their first one, cutting off whatever plays. The samples must stay
// valid until they are forgotten.
void start(const std::int16_t *samples, std::size_t frames);
// The samples are about to be freed: off the channel with them, if they are on it. Once this returns the
// audio thread no longer reads them.
void forget(const std::int16_t *samples);

// What the sound server's client library reads from the environment, set before SDL's audio starts where
// the player has not set it: libpulse's latency for the stream (PULSE_LATENCY_MSEC), and the stream's role
// "game" (PULSE_PROP_media.role), which SDL hands to PipeWire alone; a role in PULSE_PROP stays as well.
void setServerEnvironment();

}  // namespace platform::output
