// What decoding a sound file costs at its largest (8 MB, the most the game reads): the chunk check and the
// decoder with its conversion to 44.1 kHz 16-bit stereo, for the codings and rates that cost the most.

#include "platform/sound/wavechunks.h"
#include "platform/sound/wavedecode.h"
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

// An 8 MB wave file of the coding, its data a tone (or, for ADPCM, steps that wander up and down).
QByteArray largestFile(int coding, int channels, quint32 rate, int bits) {
    const int blockAlign = coding == 0x11 ? 512 * channels : channels * bits / 8;
    QByteArray extension;
    if (coding == 0x11) extension = le(2, 2) + le(1 + (blockAlign / channels - 4) * 2, 2);
    QByteArray fmt = le(coding, 2) + le(channels, 2) + le(rate, 4) + le(rate * blockAlign, 4) +
                     le(blockAlign, 2) + le(bits, 2) + extension;
    fmt = "fmt " + le(fmt.size(), 4) + fmt;
    const qsizetype header = 12 + fmt.size() + 8;
    const qsizetype dataBytes = (platform::kMaxSoundFileBytes - header) / blockAlign * blockAlign;
    QByteArray data(dataBytes, '\0');
    const int sampleBytes = bits / 8;
    for (qsizetype i = 0; i + qMax(1, sampleBytes) <= dataBytes; i += qMax(1, sampleBytes)) {
        const double s = std::sin(2 * std::numbers::pi * 440 * double(i / blockAlign) / rate);
        if (bits == 8) data[i] = char(128 + int(100 * s));
        if (bits == 16) data.replace(i, 2, le(quint32(int(20000 * s)), 2));
        if (bits == 4) data[i] = char(i % 7 ? 0x17 : 0x9f);
    }
    const QByteArray body = "WAVE" + fmt + "data" + le(quint32(dataBytes), 4) + data;
    return "RIFF" + le(body.size(), 4) + body;
}

void BM_DecodeLargest(benchmark::State &state) {
    const QByteArray file =
        largestFile(int(state.range(0)), int(state.range(1)), quint32(state.range(2)), int(state.range(3)));
    std::size_t samples = 0;
    for (auto _ : state) {
        std::optional<QByteArray> fitted = platform::fitWaveChunks(file);
        std::optional<platform::OutputSamples> out = fitted ? platform::decodeWave(*fitted) : std::nullopt;
        if (!out) {
            state.SkipWithError("the file was refused");
            break;
        }
        samples = out->size();
        benchmark::DoNotOptimize(out->data());
    }
    state.counters["output_MB"] = double(samples * 2) / (1 << 20);
}
// coding, channels, rate, bits
BENCHMARK(BM_DecodeLargest)
    ->ArgNames({"coding", "channels", "rate", "bits"})
    ->Args({1, 1, 44100, 16})  // the shipped sounds' format: copied
    ->Args({1, 2, 48000, 16})
    ->Args({1, 2, 96000, 16})
    ->Args({1, 1, 22050, 8})     // the most output an 8 MB file may make: 64 MB
    ->Args({1, 1, 384000, 8})    // the longest filter
    ->Args({1, 2, 44099, 16})    // a rate that blends phases
    ->Args({1, 8, 48000, 16})    // mixed down, then resampled
    ->Args({0x11, 1, 44100, 4})  // IMA ADPCM, 64 MB out
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
