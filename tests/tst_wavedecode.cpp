// The wave loader, SDL's decoding and conversion behind our chunk check: every coding a wave file may hold
// gives the samples the coding defines, the game's own sounds come out untouched, other rates keep their
// tone, length and level without aliasing, many channels mix down without clipping, and nonsense is refused
// by SDL and the chunk check alike.

#include "platform/sdl/sdl.h"
#include "platform/sound/wavechunks.h"
#include "platform/sound/waveload.h"
#include "wavdata.h"

#include <QDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

using Samples = std::vector<std::int16_t>;
Q_DECLARE_METATYPE(Samples)

namespace {

QByteArray le(quint32 v, int bytes) {
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray chunk(const char *name, const QByteArray &body, qint64 claim = -1) {
    return QByteArray(name, 4) + le(quint32(claim < 0 ? body.size() : claim), 4) + body +
           (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// A format block: the 16 bytes every coding has, then the extension with its size when there is one.
QByteArray format(int coding, int channels, quint32 rate, int bits, int blockAlign,
                  const QByteArray &extension = {}) {
    QByteArray f = le(coding, 2) + le(channels, 2) + le(rate, 4) + le(rate * blockAlign, 4) +
                   le(blockAlign, 2) + le(bits, 2);
    if (!extension.isNull()) f += le(extension.size(), 2) + extension;
    return chunk("fmt ", f);
}

QByteArray riff(const QByteArray &chunks) {
    return "RIFF" + le(4 + chunks.size(), 4) + "WAVE" + chunks;
}

QByteArray wave(const QByteArray &fmt, const QByteArray &data, const QByteArray &before = {}) {
    return riff(fmt + before + chunk("data", data));
}

QByteArray pcm(int channels, quint32 rate, int bits, const QByteArray &data) {
    return wave(format(1, channels, rate, bits, channels * bits / 8), data);
}

QByteArray s16(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b += le(quint32(v), 2);
    return b;
}

QByteArray floats(std::initializer_list<double> values, int bits) {
    QByteArray b;
    for (double v : values) {
        if (bits == 32) {
            const float f = float(v);
            b += QByteArray(reinterpret_cast<const char *>(&f), 4);
        } else {
            b += QByteArray(reinterpret_cast<const char *>(&v), 8);
        }
    }
    return b;
}

// The extensible format's extension: valid bits (or samples per block), speaker mask, sub-format GUID.
QByteArray extensible(int coding, quint32 mask, int validBits) {
    return le(validBits, 2) + le(mask, 4) + le(coding, 4) +
           QByteArray::fromHex(
               "000010008000"
               "00aa00389b71");
}

// Microsoft ADPCM's extension with the seven standard predictors.
QByteArray msExtension(int perBlock) {
    QByteArray e = le(perBlock, 2) + le(7, 2);
    for (auto [a, b] :
         {std::pair{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}})
        e += le(quint32(a), 2) + le(quint32(b), 2);
    return e;
}

Samples both(const Samples &mono) {
    Samples s;
    for (std::int16_t v : mono) s.insert(s.end(), {v, v});
    return s;
}

QString soundFile(const QString &name) {
    return QDir::current().filePath(QStringLiteral("sound/") + name);
}

const platform::SdlApi &sdl() {
    return *platform::sdl().load();
}

// SDL's loader on its own, without the chunk check.
std::optional<platform::OutputSamples> loadUnchecked(const QByteArray &bytes) {
    return platform::loadWave(sdl(), bytes);
}

// The player's path: the chunk check, then SDL.
std::optional<platform::OutputSamples> load(const QByteArray &bytes) {
    const std::optional<QByteArray> fitted = platform::fitWaveChunks(bytes);
    return fitted ? loadUnchecked(*fitted) : std::nullopt;
}

constexpr double kOutputRate = 44100;

// A mono 16-bit file at `rate` holding a sine of `hz` at `amplitude`, `seconds` long, with `silence` frames
// of nothing before and after it.
QByteArray tone(quint32 rate, double hz, double amplitude, double seconds, int silence = 0) {
    QByteArray data;
    const int frames = int(rate * seconds);
    for (int i = 0; i < silence; ++i) data += le(0, 2);
    for (int i = 0; i < frames; ++i)
        data += le(quint32(int(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)))), 2);
    for (int i = 0; i < silence; ++i) data += le(0, 2);
    return pcm(1, rate, 16, data);
}

Samples left(const Samples &stereo) {
    Samples l;
    for (std::size_t i = 0; i < stereo.size(); i += 2) l.push_back(stereo[i]);
    return l;
}

// The amplitude and phase of the sine of `hz` that best fits `s` over [from, from + n) at the output's rate,
// and how much of `s` is left over once that sine is taken away (its root mean square).
struct Fit {
    double amplitude;
    double residual;
};
Fit fitSine(const Samples &s, double hz, std::size_t from, std::size_t n) {
    double c = 0, q = 0;
    for (std::size_t i = from; i < from + n; ++i) {
        const double w = 2 * std::numbers::pi * hz * double(i) / kOutputRate;
        c += s[i] * std::cos(w);
        q += s[i] * std::sin(w);
    }
    c *= 2.0 / double(n);
    q *= 2.0 / double(n);
    double rest = 0;
    for (std::size_t i = from; i < from + n; ++i) {
        const double w = 2 * std::numbers::pi * hz * double(i) / kOutputRate;
        const double d = s[i] - (c * std::cos(w) + q * std::sin(w));
        rest += d * d;
    }
    return {std::hypot(c, q), std::sqrt(rest / double(n))};
}

}  // namespace

class TstWaveDecode : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { QVERIFY(platform::sdl().load()); }
    void codingGivesItsSamples_data();
    void codingGivesItsSamples();
    void shippedSoundsComeOutUntouched();
    void outputRateSixteenBitsIsCopied_data();
    void outputRateSixteenBitsIsCopied();
    void resamplingKeepsToneLengthAndLevel_data();
    void resamplingKeepsToneLengthAndLevel();
    void silenceAtTheEndsStaysSilent();
    void downmixPlacesChannels_data();
    void downmixPlacesChannels();
    void downmixNeverClips_data();
    void downmixNeverClips();
    void nonsenseIsRefused_data();
    void nonsenseIsRefused();
    void checkAndDecoderJudgeTheSameBlocks_data();
    void checkAndDecoderJudgeTheSameBlocks();
};

// Every file at the output's rate, so the samples are the coding's own, before any resampling.
void TstWaveDecode::codingGivesItsSamples_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Samples>("expected");  // stereo, left and right in turn

    QTest::newRow("8-bit unsigned") << pcm(1, 44100, 8, QByteArray::fromHex("0080ff40"))
                                    << both({-32768, 0, 32512, -16384});
    QTest::newRow("16-bit stereo") << pcm(2, 44100, 16, s16({1, -2, 32767, -32768}))
                                   << Samples{1, -2, 32767, -32768};
    // 24 and 32 bits: rounded to the nearest 16-bit value, halves up, the largest clamped.
    QTest::newRow("24-bit") << pcm(1, 44100, 24,
                                   QByteArray::fromHex("ffff7f 800000 7f0000 000080 80ffff 7fffff"))
                            << both({32767, 1, 0, -32768, 0, -1});
    QTest::newRow("32-bit") << pcm(1, 44100, 32, QByteArray::fromHex("ffffff7f 00800000 ff7f0000 00000080"))
                            << both({32767, 1, 0, -32768});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("float 32") << wave(format(3, 1, 44100, 32, 4), floats({0.5, -0.25, -1, 2, -7, nan}, 32))
                              << both({16384, -8192, -32767, 32767, -32767, 0});
    QTest::newRow("A-law") << wave(format(6, 1, 44100, 8, 1), QByteArray::fromHex("d555aa2a"))
                           << both({8, -8, 32256, -32256});
    QTest::newRow("mu-law") << wave(format(7, 1, 44100, 8, 1), QByteArray::fromHex("ff7f8000"))
                            << both({0, 0, 32124, -32124});
    QTest::newRow("extensible 16-bit stereo")
        << wave(format(0xFFFE, 2, 44100, 16, 4, extensible(1, 3, 16)), s16({5, 6, -7, -8}))
        << Samples{5, 6, -7, -8};
    QTest::newRow("extensible float")
        << wave(format(0xFFFE, 1, 44100, 32, 4, extensible(3, 4, 32)), floats({0.5}, 32)) << both({16384});

    // IMA ADPCM, worked out step by step from the coding's tables. Mono, 8-byte blocks of 9 frames: the
    // header's 1000 at step index 0, then the nibbles 7 0 15 4 0 1 2 8 (low nibble first).
    const QByteArray imaBlock = QByteArray::fromHex(
        "e8030000"
        "074f1082");
    const Samples imaSamples{1000, 1011, 1013, 988, 1022, 1026, 1038, 1056, 1053};
    QTest::newRow("IMA ADPCM") << wave(format(0x11, 1, 44100, 4, 8, le(9, 2)), imaBlock) << both(imaSamples);
    // The fact block counts the frames the padded last block really holds.
    QTest::newRow("IMA ADPCM, fact") << wave(format(0x11, 1, 44100, 4, 8, le(9, 2)), imaBlock,
                                             chunk("fact", le(5, 4)))
                                     << both({1000, 1011, 1013, 988, 1022});
    // Stereo: the headers of both channels, then four bytes of each in turn. The right channel starts at the
    // top at the largest step and stays clamped there. A last block cut to its headers gives their frame.
    {
        const QByteArray block = QByteArray::fromHex(
            "e8030000"
            "ff7f5800"
            "074f1082"
            "77777777");
        const QByteArray cut = QByteArray::fromHex(
            "f9ff0000"
            "2c010000");
        Samples expected;
        for (std::int16_t v : imaSamples) expected.insert(expected.end(), {v, 32767});
        expected.insert(expected.end(), {-7, 300});
        QTest::newRow("IMA ADPCM stereo, last block cut short")
            << wave(format(0x11, 2, 44100, 4, 16, le(9, 2)), block + cut) << expected;
        QTest::newRow("IMA ADPCM stereo, extensible")
            << wave(format(0xFFFE, 2, 44100, 4, 16, extensible(0x11, 3, 9)), block + cut) << expected;
    }
    // Microsoft ADPCM, worked out from the coding's definition: mono blocks of 9 bytes, 6 frames. The header
    // holds the predictor, the step, the newer and then the older sample, which plays first; the nibbles
    // follow high first. The prediction is divided by 256 towards zero (the third block shows it).
    {
        const QByteArray first = QByteArray::fromHex(
            "00"
            "1000"
            "6400"
            "3200"
            "17f8");  // 256, 0
        const QByteArray second = QByteArray::fromHex(
            "01"
            "1400"
            "f6ff"
            "0500"
            "2e30");  // 512, -256
        const QByteArray cut = QByteArray::fromHex(
            "03"
            "1000"
            "ffff"
            "0000"
            "00");  // 192, 64
        QTest::newRow("Microsoft ADPCM, last block cut short")
            << wave(format(2, 1, 44100, 4, 9, msExtension(6)), first + second + cut)
            << both({50, 100, 116, 228, 190, -82, 5, -10, 15, 6, 45, 84, 0, -1, 0, 0});
        QTest::newRow("Microsoft ADPCM, fact")
            << wave(format(2, 1, 44100, 4, 9, msExtension(6)), first + second, chunk("fact", le(3, 4)))
            << both({50, 100, 116});
    }
    // Stereo Microsoft ADPCM: a step of the left channel in the high nibble, of the right in the low one.
    QTest::newRow("Microsoft ADPCM stereo")
        << wave(format(2, 2, 44100, 4, 15, msExtension(3)), QByteArray::fromHex("0000"
                                                                                "10001000"
                                                                                "64009cff"
                                                                                "00000000"
                                                                                "1f"))
        << Samples{0, 0, 100, -100, 116, -116};

    // What a file holds around its sound changes nothing.
    const QByteArray click = s16({300, -300, 300, -300});
    QTest::newRow("unknown chunks, odd size and its pad byte")
        << wave(format(1, 1, 44100, 16, 2), click, chunk("LIST", "INFOx") + chunk("junk", "abc"))
        << both({300, -300, 300, -300});
    // SDL counts a fact block in any coding, as the frames the sound has.
    QTest::newRow("fact in a PCM file")
        << wave(format(1, 1, 44100, 16, 2), click, chunk("fact", le(1, 4))) << both({300});
    QTest::newRow("truncated last frame")
        << pcm(2, 44100, 16, s16({1, 2, 3, 4}) + "\x05\x00\x06") << Samples{1, 2, 3, 4};
    QTest::newRow("data claims more than there is")
        << riff(format(1, 1, 44100, 16, 2) + chunk("data", click, 0xFFFFFF00))
        << both({300, -300, 300, -300});
    QTest::newRow("chunks after the data")
        << wave(format(1, 1, 44100, 16, 2), click) + chunk("data", click) << both({300, -300, 300, -300});
}

// SDL converts through floats, scaled by 32767 or 32768 and cut towards zero: one step either way.
void TstWaveDecode::codingGivesItsSamples() {
    QFETCH(QByteArray, file);
    QFETCH(Samples, expected);
    const std::optional<platform::OutputSamples> out = load(file);
    QVERIFY(out);
    QCOMPARE(out->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(std::abs((*out)[i] - expected[i]) <= 1,
                 qPrintable(QStringLiteral("sample %1: %2, not %3").arg(i).arg((*out)[i]).arg(expected[i])));
}

void TstWaveDecode::shippedSoundsComeOutUntouched() {
    const QStringList names = QDir(QDir::current().filePath("sound")).entryList({"*.wav"});
    QVERIFY(names.size() >= 9);
    for (const QString &name : names) {
        const Samples mono = readMono16(soundFile(name));
        QVERIFY2(!mono.empty(), qPrintable(name));
        QFile f(soundFile(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const std::optional<platform::OutputSamples> out = load(f.readAll());
        QVERIFY2(out, qPrintable(name));
        QVERIFY2(*out == both(mono), qPrintable(name));
    }
}

void TstWaveDecode::outputRateSixteenBitsIsCopied_data() {
    QTest::addColumn<int>("channels");
    QTest::newRow("mono") << 1;
    QTest::newRow("stereo") << 2;
}

void TstWaveDecode::outputRateSixteenBitsIsCopied() {
    QFETCH(int, channels);
    Samples values;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 10000; ++i) {
        seed = seed * 134775813u + 1;
        values.push_back(std::int16_t(seed >> 16));
    }
    QByteArray data(reinterpret_cast<const char *>(values.data()), qsizetype(values.size() * 2));
    const std::optional<platform::OutputSamples> out = load(pcm(channels, 44100, 16, data));
    QVERIFY(out);
    QVERIFY(*out == (channels == 1 ? both(values) : values));
}

void TstWaveDecode::resamplingKeepsToneLengthAndLevel_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("level");  // how far the level may fall or rise, as a part of it
    for (int rate : {8000, 11025, 22050, 32000, 44099, 48000, 96000, 192000})
        QTest::addRow("%d Hz", rate) << rate << 1000.0 << 0.01;
    // Near the top of what a rate carries, SDL's resampler rolls off and lets some of the tone's images
    // through (at 22050 Hz, 9 kHz comes out 15 % lower, with 11 % of it in other tones).
    QTest::newRow("48000 Hz, 15 kHz") << 48000 << 15000.0 << 0.03;
    QTest::newRow("96000 Hz, 18 kHz") << 96000 << 18000.0 << 0.03;
    QTest::newRow("22050 Hz, 9 kHz") << 22050 << 9000.0 << 0.25;
}

void TstWaveDecode::resamplingKeepsToneLengthAndLevel() {
    QFETCH(int, rate);
    QFETCH(double, hz);
    QFETCH(double, level);
    const double amplitude = 16000;
    const std::optional<platform::OutputSamples> out = load(tone(quint32(rate), hz, amplitude, 0.5));
    QVERIFY(out);
    const Samples l = left(*out);
    const double expectedFrames = std::floor(rate * 0.5) * kOutputRate / rate;
    QVERIFY2(std::abs(double(l.size()) - expectedFrames) <= 1, qPrintable(QString::number(l.size())));
    // Away from the ends, the output is the same sine, at the same level, and very little else.
    const Fit fit = fitSine(l, hz, 2000, 16000);
    QVERIFY2(std::abs(fit.amplitude - amplitude) < amplitude * level,
             qPrintable(QString::number(fit.amplitude)));
    QVERIFY2(fit.residual < amplitude * std::max(1e-3, level / 2), qPrintable(QString::number(fit.residual)));
}

// A sound that starts and ends in silence starts and ends in silence at the output: no click at either end.
void TstWaveDecode::silenceAtTheEndsStaysSilent() {
    for (quint32 rate : {8000u, 48000u, 96000u}) {
        const int silence = int(rate / 100);  // 10 ms
        const std::optional<platform::OutputSamples> out = load(tone(rate, 440, 20000, 0.1, silence));
        QVERIFY(out);
        const Samples l = left(*out);
        const std::size_t quiet = 441 / 2;  // the first and last 5 ms
        for (std::size_t i = 0; i < quiet; ++i) {
            QVERIFY2(std::abs(l[i]) <= 1, qPrintable(QStringLiteral("%1 Hz, start %2").arg(rate).arg(i)));
            QVERIFY2(std::abs(l[l.size() - 1 - i]) <= 1,
                     qPrintable(QStringLiteral("%1 Hz, end %2").arg(rate).arg(i)));
        }
    }
}

void TstWaveDecode::downmixPlacesChannels_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("sounding");  // the one channel that is not silent
    QTest::addColumn<int>("side");      // where it is heard: -1 left only, 1 right only, 0 both alike
    const auto plain = [](int channels) { return format(1, channels, 44100, 16, 2 * channels); };
    QTest::newRow("3: front left") << plain(3) << 3 << 0 << -1;
    QTest::newRow("3: centre") << plain(3) << 3 << 2 << 0;
    QTest::newRow("6: front right") << plain(6) << 6 << 1 << 1;
    QTest::newRow("6: back left") << plain(6) << 6 << 4 << -1;
    QTest::newRow("8: side right") << plain(8) << 8 << 7 << 1;
    QTest::newRow("8: side left") << plain(8) << 8 << 6 << -1;
    // Quadraphonic by its mask: the fourth channel is back right, not low frequencies.
    QTest::newRow("4, mask FL FR BL BR: back right")
        << format(0xFFFE, 4, 44100, 16, 8, extensible(1, 0x33, 16)) << 4 << 3 << 1;
    QTest::newRow("5, mask FL FR FC SL SR: side left")
        << format(0xFFFE, 5, 44100, 16, 10, extensible(1, 0x607, 16)) << 5 << 3 << -1;
}

void TstWaveDecode::downmixPlacesChannels() {
    QFETCH(QByteArray, file);
    QFETCH(int, channels);
    QFETCH(int, sounding);
    QFETCH(int, side);
    QByteArray data;
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < channels; ++c)
            data += le(quint32(c == sounding ? (f % 2 ? 20000 : -20000) : 0), 2);
    const std::optional<platform::OutputSamples> out = load(riff(file + chunk("data", data)));
    QVERIFY(out);
    QCOMPARE(out->size(), std::size_t(8));
    for (int f = 0; f < 4; ++f) {
        const int l = (*out)[2 * f], r = (*out)[2 * f + 1];
        const int sign = f % 2 ? 1 : -1;
        // SDL's mix lets some of a side's channel into the other side, never as much.
        if (side <= 0) QVERIFY2(l * sign > 2000, qPrintable(QString::number(l)));
        if (side >= 0) QVERIFY2(r * sign > 2000, qPrintable(QString::number(r)));
        if (side == -1)
            QVERIFY2(std::abs(r) < std::abs(l), qPrintable(QStringLiteral("%1 %2").arg(l).arg(r)));
        if (side == 1) QVERIFY2(std::abs(l) < std::abs(r), qPrintable(QStringLiteral("%1 %2").arg(l).arg(r)));
        if (side == 0) QCOMPARE(l, r);
    }
}

void TstWaveDecode::downmixNeverClips_data() {
    QTest::addColumn<int>("channels");
    for (int c = 3; c <= 8; ++c) QTest::addRow("%d channels", c) << c;
}

// Every channel at full scale, in both directions: the louder side reaches full scale, and neither side goes
// past it or wraps round.
void TstWaveDecode::downmixNeverClips() {
    QFETCH(int, channels);
    QByteArray data;
    for (int v : {32767, -32768})
        for (int c = 0; c < channels; ++c) data += le(quint32(v), 2);
    const std::optional<platform::OutputSamples> out = load(pcm(channels, 44100, 16, data));
    QVERIFY(out);
    QCOMPARE(out->size(), std::size_t(4));
    const auto [quieter, louder] = std::minmax((*out)[0], (*out)[1]);
    const auto [lower, higher] = std::minmax((*out)[2], (*out)[3]);
    QVERIFY2(louder >= 32765 && quieter > 16384,
             qPrintable(QStringLiteral("%1 %2").arg(quieter).arg(louder)));
    QVERIFY2(lower <= -32765 && higher < -16384, qPrintable(QStringLiteral("%1 %2").arg(lower).arg(higher)));
}

void TstWaveDecode::nonsenseIsRefused_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray click = s16({300, -300, 300, -300});
    const QByteArray ima = QByteArray::fromHex("e8030000074f1082");
    const QByteArray ms = QByteArray::fromHex("001000640032001708");
    QTest::newRow("0 channels") << wave(format(1, 0, 44100, 16, 2), click);
    QTest::newRow("9 channels") << wave(format(1, 9, 44100, 16, 18), click + click + click + click + click);
    QTest::newRow("0 block align") << wave(format(1, 1, 44100, 16, 0), click);
    QTest::newRow("PCM, 12 bits") << wave(format(1, 1, 44100, 12, 2), click);
    QTest::newRow("PCM, 0 bits") << wave(format(1, 1, 44100, 0, 2), click);
    QTest::newRow("PCM, 64 bits") << wave(format(1, 1, 44100, 64, 8), click);
    QTest::newRow("float, 16 bits") << wave(format(3, 1, 44100, 16, 2), click);
    QTest::newRow("A-law, 16 bits") << wave(format(6, 1, 44100, 16, 2), click);
    QTest::newRow("mu-law, 4 bits") << wave(format(7, 1, 44100, 4, 1), click);
    QTest::newRow("IMA, 8 bits") << wave(format(0x11, 1, 44100, 8, 8, le(9, 2)), ima);
    QTest::newRow("IMA, block smaller than its headers") << wave(format(0x11, 2, 44100, 4, 6, le(1, 2)), ima);
    QTest::newRow("Microsoft, no predictors") << wave(format(2, 1, 44100, 4, 9), ms);
    QTest::newRow("Microsoft, empty predictor table")
        << wave(format(2, 1, 44100, 4, 9, le(6, 2) + le(0, 2)), ms);
    QTest::newRow("Microsoft, table shorter than it says")
        << wave(format(2, 1, 44100, 4, 9, msExtension(6).chopped(4)), ms);
    QTest::newRow("Microsoft, block smaller than its header")
        << wave(format(2, 1, 44100, 4, 6, msExtension(2)), ms);
    // Codings SDL does not read: 64-bit floats, and IMA blocks that claim more frames than they hold.
    QTest::newRow("float 64") << wave(format(3, 1, 44100, 64, 8), floats({0.5, -0.25, 1.5, 0}, 64));
    QTest::newRow("IMA, frames per block past the block")
        << wave(format(0x11, 1, 44100, 4, 8, le(12, 2)), ima + ima);
    QTest::newRow("unknown coding (MPEG layer 3)") << wave(format(0x55, 1, 44100, 0, 1), click);
    QTest::newRow("extensible, unknown sub-format")
        << wave(format(0xFFFE, 1, 44100, 16, 2, extensible(0x55, 4, 16)), click);
    QByteArray badGuid = extensible(1, 4, 16);
    badGuid[10] = 1;
    QTest::newRow("extensible, foreign GUID") << wave(format(0xFFFE, 1, 44100, 16, 2, badGuid), click);
    QTest::newRow("extensible, extension cut") << wave(format(0xFFFE, 1, 44100, 16, 2, le(16, 2)), click);
    QTest::newRow("999 Hz") << wave(format(1, 1, 999, 16, 2), click);
    QTest::newRow("384001 Hz") << wave(format(1, 1, 384001, 16, 2), click);
    QTest::newRow("format block too short") << riff(chunk("fmt ", format(1, 1, 44100, 16, 2).mid(8, 14)) +
                                                    format(1, 1, 44100, 16, 2) + chunk("data", click));
    QTest::newRow("data before the format only") << riff(chunk("data", click) + format(1, 1, 44100, 16, 2));
    QTest::newRow("no data") << riff(format(1, 1, 44100, 16, 2));
    QTest::newRow("half a frame") << wave(format(1, 1, 44100, 16, 2), "\x01");
    QTest::newRow("RIFF, not WAVE")
        << QByteArray(wave(format(1, 1, 44100, 16, 2), click)).replace(8, 4, "AVI ");
    QTest::newRow("nothing") << QByteArray();
}

// Refused by SDL on its own, whatever the chunk check says first.
void TstWaveDecode::nonsenseIsRefused() {
    QFETCH(QByteArray, file);
    QVERIFY(!loadUnchecked(file));
    QVERIFY(!load(file));
}

// A file with more than one format block: the check and SDL both take the first, so neither lets through
// what the other would refuse (a tiny rate grows a sound without bound when converted).
void TstWaveDecode::checkAndDecoderJudgeTheSameBlocks_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("frames");  // at the output; 0 for refused
    QByteArray data;
    for (int i = 0; i < 2000; ++i) data += le(quint32(i % 2 ? 1000 : -1000), 2);
    const QByteArray good = format(1, 1, 22050, 16, 2);
    const QByteArray slow = format(1, 1, 1, 16, 2);
    QTest::newRow("1 Hz, then 22050 Hz") << riff(slow + good + chunk("data", data)) << 0;
    QTest::newRow("22050 Hz, then 1 Hz") << riff(good + slow + chunk("data", data)) << 4000;
    QTest::newRow("22050 Hz, mono then 8 channels")
        << riff(good + format(1, 8, 22050, 16, 16) + chunk("data", data)) << 4000;
    // The fact block counts only for compressed codings, and never past what the data holds.
    QTest::newRow("IMA, fact past the data")
        << wave(format(0x11, 1, 44100, 4, 8, le(9, 2)), QByteArray::fromHex("e8030000074f1082"),
                chunk("fact", le(1000000, 4)))
        << 9;
}

void TstWaveDecode::checkAndDecoderJudgeTheSameBlocks() {
    QFETCH(QByteArray, file);
    QFETCH(int, frames);
    const std::optional<QByteArray> fitted = platform::fitWaveChunks(file);
    QCOMPARE(fitted.has_value(), frames > 0);
    const std::optional<platform::OutputSamples> out = loadUnchecked(file);
    QCOMPARE(out.has_value(), frames > 0);
    if (out) QCOMPARE(out->size(), std::size_t(2 * frames));
}

QTEST_GUILESS_MAIN(TstWaveDecode)
#include "tst_wavedecode.moc"
