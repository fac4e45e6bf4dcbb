// What loading a sound file costs on the UI thread at a stroke, at the longest the game takes (10 s once
// converted, and no more than 8 MB read): the chunk check, SDL's decoding and its conversion to 44.1 kHz
// 16-bit stereo, for the codings and rates that cost the most.

#include "platform/sdl/sdl.h"
#include "platform/sound/wavechunks.h"
#include "platform/sound/waveload.h"
#include "platform/text/filebytes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

QByteArray le(quint32 v, int bytes) {
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// The longest wave file of the coding the game plays: 10 s, or 8 MB where that is less. Its data is a tone
// (or, for ADPCM, steps that wander up and down).
QByteArray longestFile(int coding, int channels, quint32 rate, int bits) {
    const int blockAlign = coding == 0x11 ? 512 * channels : channels * bits / 8;
    const int framesPerBlock = coding == 0x11 ? 1 + (blockAlign / channels - 4) * 2 : 1;
    QByteArray extension;
    if (coding == 0x11) extension = le(2, 2) + le(quint32(framesPerBlock), 2);
    QByteArray fmt = le(coding, 2) + le(channels, 2) + le(rate, 4) +
                     le(rate * blockAlign / framesPerBlock, 4) + le(blockAlign, 2) + le(bits, 2) + extension;
    fmt = "fmt " + le(fmt.size(), 4) + fmt;
    const qsizetype header = 12 + fmt.size() + 8;
    // The check estimates a compressed sound's length from its bits, and so does this.
    const qsizetype blocks = std::min<qsizetype>(
        (platform::kMaxSoundFileBytes - header) / blockAlign,
        qsizetype(platform::kLongestSoundSeconds) * rate * channels * bits / 8 / blockAlign);
    const qsizetype dataBytes = blocks * blockAlign;
    QByteArray data(dataBytes, '\0');
    const int sampleBytes = bits / 8;
    for (qsizetype i = 0; i + qMax(1, sampleBytes) <= dataBytes; i += qMax(1, sampleBytes)) {
        const double s = std::sin(2 * std::numbers::pi * 440 * double(i / blockAlign) / rate);
        if (bits == 8) data[i] = char(128 + int(100 * s));
        if (bits == 16) data.replace(i, 2, le(quint32(int(20000 * s)), 2));
        if (bits == 4) data[i] = char(i % blockAlign < 4 * channels ? 0 : i % 7 ? 0x17 : 0x9f);
    }
    const QByteArray body = "WAVE" + fmt + "data" + le(quint32(dataBytes), 4) + data;
    return "RIFF" + le(body.size(), 4) + body;
}

void BM_LoadLongest(benchmark::State &state) {
    const platform::SdlApi *sdl = platform::sdl().load();
    if (!sdl) {
        state.SkipWithError("no SDL");
        return;
    }
    const QByteArray file =
        longestFile(int(state.range(0)), int(state.range(1)), quint32(state.range(2)), int(state.range(3)));
    std::size_t samples = 0;
    for (auto _ : state) {
        std::optional<QByteArray> fitted = platform::fitWaveChunks(file);
        std::optional<platform::OutputSamples> out =
            fitted ? platform::loadWave(*sdl, *fitted) : std::nullopt;
        if (!out) {
            state.SkipWithError("the file was refused");
            break;
        }
        samples = out->size();
        benchmark::DoNotOptimize(out->data());
    }
    state.counters["file_MB"] = double(file.size()) / (1 << 20);
    state.counters["output_s"] = double(samples / 2) / 44100;
}
// coding, channels, rate, bits
BENCHMARK(BM_LoadLongest)
    ->ArgNames({"coding", "channels", "rate", "bits"})
    ->Args({1, 1, 44100, 16})  // the shipped sounds' format: copied
    ->Args({1, 2, 48000, 16})
    ->Args({1, 1, 22050, 8})
    ->Args({1, 1, 1009, 16})     // a tiny file that lasts the longest
    ->Args({1, 2, 384000, 16})   // 8 MB, the most read, 2.7 s
    ->Args({1, 8, 48000, 16})    // mixed down, then resampled
    ->Args({0x11, 1, 44100, 4})  // IMA ADPCM
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
