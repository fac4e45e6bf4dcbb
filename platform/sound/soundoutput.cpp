#include "platform/sound/soundoutput.h"

#include "platform/sound/soundsink.h"
#include "platform/sound/waveplayer.h"

#include <QFile>
#include <QTimer>

#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

namespace {

// What the output thread hands the sink at a time: 10 ms, a quarter of what the card holds.
constexpr std::size_t kChunkFrames = kOutputRate / 100;
constexpr int kQuietCheckMs = 100;  // how often a closing output looks whether the last sound has ended

// The output's thread and the channel it plays. The thread sleeps while the channel has nothing to hand
// out, so an open output costs nothing between strokes.
struct Output {
    std::mutex lock;
    std::condition_variable wake;
    const std::int16_t *samples = nullptr;  // the sound last started, until its player lets it go
    std::size_t frames = 0;
    std::size_t handed = 0;  // frames given to the sink
    bool restart = false;    // a sound was started: what the sink still holds of the last one goes
    bool writing = false;    // the sink is taking a chunk
    bool quit = false;
    std::thread thread;
};

// Plain data, so that it is still valid while static objects are destroyed at exit, in whatever order.
struct State {
    Output *output = nullptr;  // the open output; none while closed
    bool wanted = false;       // a match may sound: keep the output open
};
constinit State state{};

std::atomic<bool> noDevice{false};  // no device opened once: the silent clock stands in from then on
QString recordPath;

// The player's volume, in per cent, and the mute; at 100 % and unmuted the samples go out as they are.
std::atomic<int> volume{100};
std::atomic<bool> muted{false};

void applyVolume(std::int16_t *samples, std::size_t count) {
    const int percent = muted ? 0 : volume.load();
    if (percent >= 100) return;
    for (std::size_t i = 0; i < count; ++i) samples[i] = std::int16_t(samples[i] * percent / 100);
}

void sayWithoutSound(const std::string &what) {
    std::fprintf(stderr, "Zintra: %s; the game goes on without sound.\n", what.c_str());
}

std::unique_ptr<SoundSink> openSink() {
    if (!recordPath.isEmpty())
        if (std::FILE *f = std::fopen(QFile::encodeName(recordPath).constData(), "wb")) return pacedSink(f);
    const QByteArray device = qEnvironmentVariableIsEmpty("ZINTRA_SOUND_DEVICE")
                                  ? QByteArrayLiteral("default")
                                  : qgetenv("ZINTRA_SOUND_DEVICE");
    if (device == "none" || noDevice) return pacedSink();
    std::string why;
    if (auto sink = openAlsaSink(device.constData(), &why)) return sink;
    noDevice = true;
    sayWithoutSound("no sound device could be opened (" + (why.empty() ? "unknown reason" : why) + ")");
    return pacedSink();
}

void run(Output &o) {
    pthread_setname_np(pthread_self(), "audio");
    std::unique_ptr<SoundSink> sink = openSink();
    std::array<std::int16_t, kChunkFrames * kOutputChannels> chunk{};
    std::unique_lock held(o.lock);
    for (;;) {
        o.writing = false;
        o.wake.wait(held, [&o] { return o.quit || o.restart || o.handed < o.frames; });
        if (o.quit) break;
        const bool restart = std::exchange(o.restart, false);
        // Copied under the lock: the player may free its sound the moment the lock is let go.
        const std::size_t n = std::min(kChunkFrames, o.frames - o.handed);
        std::copy_n(o.samples + o.handed * kOutputChannels, n * kOutputChannels, chunk.begin());
        applyVolume(chunk.data(), n * kOutputChannels);
        o.handed += n;
        o.writing = true;
        held.unlock();
        if (restart) sink->discard();
        if (n > 0 && !sink->write(chunk.data(), int(n))) {
            // The card went away (a headset pulled out): the game plays on, silent.
            noDevice = true;
            sayWithoutSound("the sound device stopped working");
            sink = pacedSink();
        }
        held.lock();
    }
    held.unlock();
    sink->drain();  // the last sound's end is still in the card
}

void closeOutput() {
    Output *o = std::exchange(state.output, nullptr);
    if (!o) return;
    {
        std::lock_guard held(o->lock);
        o->quit = true;
    }
    o->wake.notify_one();
    o->thread.join();
    delete o;
}

// Closes the output at exit.
struct OutputCloser {
    ~OutputCloser() { closeOutput(); }
};

// The output closes once the sound still playing has ended, so nothing the player hears is cut short.
void closeWhenQuiet() {
    if (state.wanted || !state.output) return;
    if (!soundIsPlaying()) {
        closeOutput();
        return;
    }
    QTimer::singleShot(kQuietCheckMs, [] { closeWhenQuiet(); });
}

}  // namespace

namespace output {

void open() {
    if (state.output) return;
    static OutputCloser closer;
    auto *o = new Output;
    try {
        o->thread = std::thread(run, std::ref(*o));
    } catch (const std::system_error &) {
        delete o;  // no thread to play on: the players hold their sounds and play none
        return;
    }
    state.output = o;
}

void start(const std::int16_t *samples, std::size_t frames) {
    Output *o = state.output;
    if (!o) return;
    {
        std::lock_guard held(o->lock);
        o->samples = samples;
        o->frames = frames;
        o->handed = 0;
        o->restart = true;
    }
    o->wake.notify_one();
}

void forget(const std::int16_t *samples) {
    Output *o = state.output;
    if (!o || !samples) return;
    std::lock_guard held(o->lock);
    if (o->samples != samples) return;
    o->samples = nullptr;
    o->frames = o->handed = 0;
}

}  // namespace output

void openSoundOutput() {
    state.wanted = true;
    output::open();
}

void closeSoundOutput() {
    state.wanted = false;
    closeWhenQuiet();
}

bool soundOutputIsOpen() {
    return state.output != nullptr;
}

bool soundIsPlaying() {
    Output *o = state.output;
    if (!o) return false;
    std::lock_guard held(o->lock);
    return o->samples && (o->handed < o->frames || o->writing);
}

std::span<const std::int16_t> soundLastStarted() {
    Output *o = state.output;
    if (!o) return {};
    std::lock_guard held(o->lock);
    return {o->samples, o->frames * kOutputChannels};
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
