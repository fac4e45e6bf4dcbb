#include "platform/sound/soundoutput.h"

#include "platform/core/log.h"
#include "platform/sdl/sdl.h"
#include "platform/sound/outputchannel.h"
#include "platform/sound/outputformat.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string_view>

#include <sched.h>
#include <unistd.h>

namespace platform {

namespace {

// A buffer of 512 frames, 11.6 ms: a hit starts within a tick of the stroke.
constexpr Uint16 kBufferFrames = 512;
// The device's buffers after the one that took a sound's last frames, until those have sounded.
constexpr int kDrainBuffers = 2;
constexpr int kQuietCheckMs = 100;  // how often a closing output looks whether the last sound has ended
// SDL's PulseAudio driver asks the server to hold no more than one buffer (11.6 ms), which PulseAudio
// splits into 2.9 ms requests; SDL 2.26 misses enough of them that a stroke's sound breaks up. libpulse's
// own setting gives the stream 20 ms, where the player has not set it: a sound still starts within 20 ms.
constexpr const char *kPulseLatencyMs = "20";
// How the sound server files the stream (a desktop may lower music under a game, or route it): SDL passes
// its hint to PipeWire alone, so libpulse is told through the environment, which it reads as it connects.
constexpr const char *kPulseRole = "PULSE_PROP_media.role";
constexpr const char *kStreamRole = "game";

// The one channel, shared by the UI thread and SDL's audio thread. The audio thread reads only this, never a
// Qt object; the lock is held while it copies one buffer, so a player that has forgotten its samples knows
// they are no longer read.
struct Channel {
    std::mutex lock;
    const std::int16_t *samples = nullptr;  // the sound last started, until its player lets it go
    std::size_t frames = 0;
    std::size_t handed = 0;  // frames given to the device
    int draining = 0;        // buffers still to go before the last frames handed have sounded
};
Channel channel;

// The player's volume, in per cent, and the mute; at 100 % and unmuted the samples go out as they are.
std::atomic<int> volume{100};
std::atomic<bool> muted{false};

// SDL's PipeWire driver, where the player names it, calls `fill` on PipeWire's own thread loop, at the
// priority every thread starts with, where SDL's other drivers call it on SDL's audio thread at SDL's
// time-critical one. That driver holds one buffer (512 frames) ahead of the server, so a thread that wakes
// late leaves the stream dry for a cycle: its first call makes the thread real-time (round-robin, through
// RealtimeKit where the system allows no more), or gives it SDL's time-critical priority where that is
// refused.
std::atomic<bool> raiseFiller{false};

// The UI thread's alone.
SDL_AudioDeviceID device = 0;
bool wanted = false;  // a match may sound: keep the output open
QString recordPath;

void raiseThisThread(const SdlApi &api) {
    if (api.LinuxSetThreadPriorityAndPolicy(Sint64(::gettid()), SDL_THREAD_PRIORITY_TIME_CRITICAL,
                                            SCHED_RR) == 0)
        return;
    api.SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
}

void SDLCALL fill(void *, Uint8 *stream, int length) {
    if (raiseFiller.exchange(false)) {
        if (const SdlApi *api = sdl().loaded()) raiseThisThread(*api);
    }
    auto *out = reinterpret_cast<std::int16_t *>(stream);
    const std::size_t room = std::size_t(length) / (sizeof(std::int16_t) * kOutputChannels);
    const int percent = muted ? 0 : volume.load();
    std::size_t n = 0;
    {
        std::lock_guard held(channel.lock);
        if (channel.samples) {
            n = std::min(room, channel.frames - channel.handed);
            const std::int16_t *from = channel.samples + channel.handed * kOutputChannels;
            if (percent >= 100) {
                std::memcpy(out, from, n * kOutputChannels * sizeof(std::int16_t));
            } else {
                for (std::size_t i = 0; i < n * kOutputChannels; ++i)
                    out[i] = std::int16_t(from[i] * percent / 100);
            }
            channel.handed += n;
        }
        if (n > 0 && channel.handed == channel.frames)
            channel.draining = kDrainBuffers;
        else if (n == 0 && channel.draining > 0)
            --channel.draining;
    }
    std::memset(out + n * kOutputChannels, 0, (room - n) * kOutputChannels * sizeof(std::int16_t));
}

// The driver SDL opens: the recording, the silent clock, the one named, or SDL's own choice (which goes by
// SDL_AUDIODRIVER, else the desktop's sound server).
QByteArray chosenDriver() {
    if (!recordPath.isEmpty()) return QByteArrayLiteral("disk");
    const QByteArray named = qgetenv("ZINTRA_SOUND_DEVICE");
    return named == "none" ? QByteArrayLiteral("dummy") : named;
}

SDL_AudioDeviceID openOn(const SdlApi &api, const QByteArray &driver) {
    Sdl &s = sdl();
    if (driver.isEmpty())
        api.ResetHint(SDL_HINT_AUDIODRIVER);
    else
        api.SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.constData(), SDL_HINT_OVERRIDE);
    if (!recordPath.isEmpty()) qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(recordPath));
    output::setServerEnvironment();
    if (!s.start(Sdl::Part::Audio)) return 0;
    SDL_AudioSpec wantedSpec{};
    wantedSpec.freq = int(kOutputRate);
    wantedSpec.format = AUDIO_S16SYS;
    wantedSpec.channels = kOutputChannels;
    wantedSpec.samples = kBufferFrames;
    wantedSpec.callback = fill;
    // SDL converts where the device wants another format or rate; the buffer stays ours.
    const SDL_AudioDeviceID id = api.OpenAudioDevice(nullptr, 0, &wantedSpec, nullptr, 0);
    if (id == 0) {
        s.stop(Sdl::Part::Audio);
        return 0;
    }
    // Opened paused: nothing is filled before this is seen.
    const char *opened = api.GetCurrentAudioDriver();
    raiseFiller = opened && std::string_view(opened) == "pipewire";
    return id;
}

void closeDevice() {
    if (device == 0) return;
    if (const SdlApi *api = sdl().loaded()) api->CloseAudioDevice(device);
    device = 0;
    std::lock_guard held(channel.lock);
    channel.samples = nullptr;
    channel.frames = channel.handed = 0;
    channel.draining = 0;
}

void closeOutput() {
    closeDevice();
    sdl().stop(Sdl::Part::Audio);
}

// The output closes once the sound still playing has ended, so nothing the player hears is cut short.
void closeWhenQuiet() {
    if (wanted || device == 0) return;
    if (!soundIsPlaying()) {
        closeOutput();
        return;
    }
    QTimer::singleShot(kQuietCheckMs, [] { closeWhenQuiet(); });
}

}  // namespace

namespace output {

void setServerEnvironment() {
    if (!qEnvironmentVariableIsSet("PULSE_LATENCY_MSEC")) qputenv("PULSE_LATENCY_MSEC", kPulseLatencyMs);
    // libpulse takes the PULSE_PROP_ variables before PULSE_PROP, and keeps the first value of a key: a role
    // the player gave in PULSE_PROP would be lost under ours.
    static const QRegularExpression roleInList(QStringLiteral("(^|\\s)media\\.role\\s*="));
    if (!qEnvironmentVariableIsSet(kPulseRole) &&
        !roleInList.match(qEnvironmentVariable("PULSE_PROP")).hasMatch())
        qputenv(kPulseRole, kStreamRole);
}

void open() {
    if (device != 0) return;
    Sdl &s = sdl();
    const SdlApi *api = s.load();
    if (!api) return;  // said once: the game is silent
    s.setCloser(Sdl::Part::Audio, closeDevice);
    const QByteArray driver = chosenDriver();
    device = openOn(*api, driver);
    if (device != 0) {
        api->PauseAudioDevice(device, 0);
        return;
    }
    qCWarning(logSound).noquote()
        << QStringLiteral("no sound device could be opened (%1); the game goes on without sound.")
               .arg(QString::fromUtf8(api->GetError()));
    // The silent clock, so that sounds take their time as on a card; the next opening tries the card again.
    if (driver != "dummy") device = openOn(*api, QByteArrayLiteral("dummy"));
    if (device != 0) api->PauseAudioDevice(device, 0);
}

void start(const std::int16_t *samples, std::size_t frames) {
    if (device == 0) return;
    std::lock_guard held(channel.lock);
    channel.samples = samples;
    channel.frames = frames;
    channel.handed = 0;
    channel.draining = 0;
}

void forget(const std::int16_t *samples) {
    if (!samples) return;
    std::lock_guard held(channel.lock);
    if (channel.samples != samples) return;
    channel.samples = nullptr;
    channel.frames = channel.handed = 0;
    channel.draining = 0;
}

}  // namespace output

void openSoundOutput() {
    wanted = true;
    output::open();
}

void closeSoundOutput() {
    wanted = false;
    closeWhenQuiet();
}

bool soundOutputIsOpen() {
    return device != 0;
}

bool soundIsPlaying() {
    if (device == 0) return false;
    std::lock_guard held(channel.lock);
    return channel.samples && (channel.handed < channel.frames || channel.draining > 0);
}

std::span<const std::int16_t> soundLastStarted() {
    if (device == 0) return {};
    std::lock_guard held(channel.lock);
    return {channel.samples, channel.frames * kOutputChannels};
}

void setSoundVolume(int percent) {
    volume = std::clamp(percent, 0, 100);
}

void setSoundMuted(bool on) {
    muted = on;
}

bool soundMuted() {
    return muted;
}

void recordSoundOutputTo(const QString &path) {
    recordPath = path;
}

}  // namespace platform
