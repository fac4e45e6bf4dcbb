#include "platform/sound/soundsink.h"

#include <time.h>

#include <cerrno>

namespace platform {

namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

std::int64_t now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * kNanosPerSecond + t.tv_nsec;
}

void sleepUntil(std::int64_t when) {
    const timespec t{time_t(when / kNanosPerSecond), long(when % kNanosPerSecond)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

// A sound card without the card: a frame counts as played when its time has come.
class PacedSink final : public SoundSink {
  public:
    explicit PacedSink(std::FILE *record) : record_(record) {}
    ~PacedSink() override {
        if (record_) std::fclose(record_);
    }
    PacedSink(const PacedSink &) = delete;
    PacedSink &operator=(const PacedSink &) = delete;

    bool write(const std::int16_t *samples, int frames) override {
        if (record_) {
            std::fwrite(samples, sizeof(std::int16_t) * kOutputChannels, std::size_t(frames), record_);
            std::fflush(record_);
        }
        // After a pause the stream starts again from now, as a card's does after it ran dry.
        playedUntil_ = std::max(playedUntil_, now()) + frames * kNanosPerSecond / kOutputRate;
        sleepUntil(playedUntil_);
        return true;
    }

    void discard() override { playedUntil_ = 0; }
    void drain() override { sleepUntil(playedUntil_); }

  private:
    std::FILE *record_;
    std::int64_t playedUntil_ = 0;
};

}  // namespace

std::unique_ptr<SoundSink> pacedSink(std::FILE *record) {
    return std::make_unique<PacedSink>(record);
}

}  // namespace platform
