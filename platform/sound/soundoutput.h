#pragma once

// The one sound output of the process: SDL's audio device, 44.1 kHz, 16-bit stereo, 512 frames a buffer,
// shown to the desktop's sound server as the stream "Zintra" of a game. It is open only while a match may
// sound: opened when a match starts or goes on, so that the first stroke does not wait for the device, and
// closed when the title menu comes back, once the sound still playing has ended, so that the title costs
// nothing. Players open it themselves on first use as well.
//
// It plays through SDL's own choice of driver (the desktop's sound server; where that is PipeWire, SDL 2.26
// takes pipewire-pulse, whose buffer in the server holds up on a busy machine), or the SDL audio driver named
// by ZINTRA_SOUND_DEVICE ("none" plays nothing, on a silent clock). Where no device opens, it says so once on
// standard error and goes on silent, on the same clock; the next opening tries again.

#include <QString>

#include <cstdint>
#include <span>

namespace platform {

void openSoundOutput();
void closeSoundOutput();
bool soundOutputIsOpen();

// Whether the sound last started on the output has yet to play to its end.
bool soundIsPlaying();
// The whole of the sound last started on the output, played to its end or not, as the output plays it:
// 44.1 kHz, 16-bit, left and right in turn. Empty when none was started or its player has let it go; valid
// while that player keeps it.
std::span<const std::int16_t> soundLastStarted();

// The player's volume from 0 to 100 per cent, a gain on every sample as it goes to the device (100, the
// start, plays the samples as they are, bit for bit), and the mute over it.
void setSoundVolume(int percent);
void setSoundMuted(bool on);
bool soundMuted();

// From the next opening of the output on, its frames go to the file at `path` (SDL's disk driver) instead of
// a sound card, at a card's pace and in the same format, silence between the sounds included: what a player
// would have heard, for checking it.
void recordSoundOutputTo(const QString &path);

}  // namespace platform
