#include "platform/sound/soundsink.h"

#include <alsa/asoundlib.h>

#include <cstdarg>

namespace platform {

namespace {

// About 40 ms in the device, written a quarter at a time: a hit starts within a tick of the stroke.
constexpr unsigned kLatencyUs = 40000;

// ALSA writes its own lines on standard error for every card it tries; the game says once, itself, why it
// goes on without sound.
void quiet(const char *, int, const char *, int, const char *, ...) {}

class AlsaSink final : public SoundSink {
  public:
    explicit AlsaSink(snd_pcm_t *pcm) : pcm_(pcm) {}
    ~AlsaSink() override {
        snd_pcm_close(pcm_);
        // The configuration ALSA read to open the device is kept globally until asked to let it go.
        snd_config_update_free_global();
    }
    AlsaSink(const AlsaSink &) = delete;
    AlsaSink &operator=(const AlsaSink &) = delete;

    bool write(const std::int16_t *samples, int frames) override {
        while (frames > 0) {
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples, snd_pcm_uframes_t(frames));
            if (n < 0) {
                // An underrun after the last sound ended, a suspend and resume: the stream starts again.
                if (snd_pcm_recover(pcm_, int(n), 1) < 0) return false;
                continue;
            }
            samples += n * kOutputChannels;
            frames -= int(n);
        }
        return true;
    }

    void discard() override {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
    }

    void drain() override { snd_pcm_drain(pcm_); }

  private:
    snd_pcm_t *pcm_;
};

// The stream starts with the first frame written, so that a short sound plays without waiting for the
// device to fill. What has played is overwritten with silence, so a stream that runs dry sounds nothing
// before it stops.
int startAtOnce(snd_pcm_t *pcm) {
    snd_pcm_sw_params_t *params = nullptr;
    snd_pcm_sw_params_alloca(&params);
    snd_pcm_uframes_t boundary = 0;
    int err = snd_pcm_sw_params_current(pcm, params);
    if (err >= 0) err = snd_pcm_sw_params_set_start_threshold(pcm, params, 1);
    if (err >= 0) err = snd_pcm_sw_params_get_boundary(params, &boundary);
    if (err >= 0) err = snd_pcm_sw_params_set_silence_threshold(pcm, params, 0);
    if (err >= 0) err = snd_pcm_sw_params_set_silence_size(pcm, params, boundary);
    if (err >= 0) err = snd_pcm_sw_params(pcm, params);
    return err;
}

}  // namespace

std::unique_ptr<SoundSink> openAlsaSink(const char *device, std::string *why) {
    snd_lib_error_set_handler(quiet);
    snd_pcm_t *pcm = nullptr;
    // Opened without waiting, so that a card another program holds is refused at once instead of blocking
    // until it is let go; the writes then wait as usual.
    int err = snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (err >= 0) err = snd_pcm_nonblock(pcm, 0);
    if (err >= 0) {
        // ALSA converts where the card wants another format or rate.
        err = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, kOutputChannels,
                                 kOutputRate, 1, kLatencyUs);
        if (err >= 0) err = startAtOnce(pcm);
    }
    if (err < 0 && pcm) snd_pcm_close(pcm);
    if (err < 0) {
        *why = snd_strerror(err);
        snd_config_update_free_global();
        return nullptr;
    }
    return std::make_unique<AlsaSink>(pcm);
}

}  // namespace platform
