#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// The sound output is open only while a match may sound: opened when a match starts or goes on, so that the
// first stroke does not wait for the device, and closed when the title menu comes back, once the sound still
// playing has ended. Players open it themselves on first use as well. It plays on the ALSA device named by
// ZINTRA_SOUND_DEVICE ("default" when unset; "none" plays nothing), and goes on silent where none opens.
void openSoundOutput();
void closeSoundOutput();
bool soundOutputIsOpen();

// Whether the sound last started on the output has yet to play to its end.
bool soundIsPlaying();
// The whole of the sound last started on the output, played to its end or not, as the output plays it:
// 44.1 kHz, 16-bit, left and right in turn. Empty when none was started or its player has let it go; valid
// while that player keeps it.
std::span<const std::int16_t> soundLastStarted();

// The player's volume from 0 to 100 per cent, a gain on every sample before the output (100, the start,
// plays the sounds as they are), and the mute over it, for the sounds started from now on.
void setSoundVolume(int percent);
void setSoundMuted(bool on);
bool soundMuted();

// From the next opening of the output on, its frames go to the file at `path` instead of a sound card, at a
// card's pace and in the same format: what a player would have heard, for checking it.
void recordSoundOutputTo(const QString &path);

// Plays one wave file held in memory. Every player shares the one sound output: starting a sound cuts off
// the one still playing, whichever player started it.
class WavPlayer {
  public:
    WavPlayer();  // holds no sound at first
    ~WavPlayer();
    WavPlayer(const WavPlayer &) = delete;
    WavPlayer &operator=(const WavPlayer &) = delete;

    // Reads the whole file and decodes it. Only a good wave file replaces the held sound; on any failure the
    // user sees the "File Storage" box and the player keeps what it held.
    void loadFromFile(const QString &path);

    // Starts the held sound once and returns at once; it goes on in the background. Nothing sounds when no
    // sound is held.
    void play();

    bool hasSound() const;

  private:
    std::vector<std::int16_t> samples_;  // in the output's own format, converted at load
};

}  // namespace platform
