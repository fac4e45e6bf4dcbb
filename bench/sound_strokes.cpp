// Twenty strokes through the game's own wave players and sound output, heard back from the sound server:
// the output of a null sink is recorded through SDL's capture of its monitor while the strokes play, then
// every stroke is looked for in the recording, whole, and timed from its play() to its first sample there.
// Run by bench/sound_servers.sh, with the sound server and its null sink set up; from the build directory.
//   sound_strokes MONITOR_SOURCE|default [STROKES] [RECORDING.raw]

#include "platform/core/messages.h"
#include "platform/sound/waveplayer.h"
#include "tests/wavdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kGapMs = 600;  // between strokes: longer than the longest sound

struct Capture {
    std::mutex lock;
    std::vector<std::int16_t> left;  // the monitor's left channel
    // For every buffer recorded: the frames recorded up to its end, and when it came, on the clock below.
    std::vector<std::pair<qint64, qint64>> buffers;
    QElapsedTimer clock;

    // The recording's frame at `ns`: the buffer that came next, less the frames it holds after that time.
    qint64 frameAt(qint64 ns) const {
        for (const auto &[end, came] : buffers)
            if (came >= ns) return std::max<qint64>(0, end - (came - ns) * kRate / 1'000'000'000);
        return qint64(left.size());
    }
    // When the frame `at` came (the recording's own latency counted in).
    qint64 cameAt(qint64 at) const {
        for (const auto &[end, came] : buffers)
            if (end > at) return came - (end - at) * 1'000'000'000 / kRate;
        return clock.nsecsElapsed();
    }
};
Capture capture;

void SDLCALL captured(void *, Uint8 *stream, int length) {
    const auto *s = reinterpret_cast<const std::int16_t *>(stream);
    const int frames = length / 4;
    std::lock_guard held(capture.lock);
    for (int i = 0; i < frames; ++i) capture.left.push_back(s[2 * i]);
    capture.buffers.emplace_back(qint64(capture.left.size()), capture.clock.nsecsElapsed());
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_strokes MONITOR_SOURCE [STROKES] [RECORDING.raw]\n");
        return 2;
    }
    const int strokes = argc > 2 ? std::atoi(argv[2]) : 20;
    platform::setBoxHook([](const platform::Box &b) {
        std::fprintf(stderr, "box: %s\n", qPrintable(b.text));
        return true;
    });
    const QStringList names{"pl2.wav",   "beat3.wav", "pl3.wav",   "beat5.wav", "pl4.wav",
                            "beat2.wav", "pl5.wav",   "beat4.wav", "beat6.wav"};
    std::vector<std::unique_ptr<platform::WavPlayer>> players;
    std::vector<std::vector<std::int16_t>> sources;
    capture.clock.start();
    platform::openSoundOutput();  // as «Играть» does: SDL loaded, its device open
    if (!platform::soundOutputIsOpen()) return 1;
    for (const QString &name : names) {
        const QString path = QDir::current().filePath(QStringLiteral("sound/") + name);
        players.push_back(std::make_unique<platform::WavPlayer>());
        players.back()->loadFromFile(path);
        sources.push_back(readMono16(path));
    }

    // The monitor, recorded in the game's format; the game's SDL is the same library, already started.
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 256;
    want.callback = captured;
    const char *source = std::strcmp(argv[1], "default") == 0 ? nullptr : argv[1];
    const SDL_AudioDeviceID recorder = SDL_OpenAudioDevice(source, 1, &want, nullptr, 0);
    if (!recorder) {
        std::fprintf(stderr, "cannot record %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_PauseAudioDevice(recorder, 0);
    QThread::msleep(500);

    std::vector<qint64> playedNs;
    std::vector<int> which;
    for (int i = 0; i < strokes; ++i) {
        const int n = i % int(players.size());
        playedNs.push_back(capture.clock.nsecsElapsed());
        players[std::size_t(n)]->play();
        which.push_back(n);
        QThread::msleep(kGapMs);
    }
    QThread::msleep(300);
    SDL_CloseAudioDevice(recorder);

    std::lock_guard held(capture.lock);
    const std::vector<std::int16_t> &rec = capture.left;
    if (argc > 3) {
        QFile out(QString::fromLocal8Bit(argv[3]));
        if (out.open(QIODevice::WriteOnly))
            out.write(reinterpret_cast<const char *>(rec.data()), qsizetype(rec.size() * 2));
    }
    int whole = 0;
    qint64 previous = 0;
    std::vector<double> latencies;
    for (int i = 0; i < strokes; ++i) {
        const std::vector<std::int16_t> &src = sources[std::size_t(which[std::size_t(i)])];
        // Looked for after the stroke before, within two gaps: the recording's own clock may stray from ours
        // (its buffers come in bursts), so it is not trusted to say where the stroke is.
        const qint64 from = i == 0 ? 0 : previous;
        const qint64 to = from + 2 * qint64(kGapMs) * kRate / 1000;
        double best = -1;
        qint64 at = -1;
        const std::size_t probe = std::min<std::size_t>(src.size(), 2048);
        for (qint64 lag = from; lag < to && std::size_t(lag) + src.size() <= rec.size(); ++lag) {
            const double c = correlation(rec.data() + lag, src.data(), probe);
            if (c > best) {
                best = c;
                at = lag;
            }
        }
        const double full = at >= 0 ? correlation(rec.data() + at, src.data(), src.size()) : 0;
        const bool ok = full > 0.99;
        whole += ok;
        if (ok) previous = at + qint64(src.size());
        // From play() to the sound's first sample on the server's output (the recording's own latency
        // counted in, so this is at most what a player hears).
        const double latencyMs = at >= 0 ? double(capture.cameAt(at) - playedNs[std::size_t(i)]) / 1e6 : -1;
        if (ok) latencies.push_back(latencyMs);
        std::printf("stroke %2d %-9s %s correlation %.5f key_to_first_sample_ms %.1f\n", i + 1,
                    qPrintable(names[which[std::size_t(i)]]), ok ? "whole " : "BROKEN", full, latencyMs);
    }
    std::printf("whole_sounds %d of %d\n", whole, strokes);
    std::printf("key_to_first_sample_ms_median %.1f\n", median(latencies));
    std::printf("key_to_first_sample_ms_max %.1f\n",
                latencies.empty() ? 0.0 : *std::max_element(latencies.begin(), latencies.end()));
    return whole == strokes ? 0 : 1;
}
