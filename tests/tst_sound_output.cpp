// What really comes out of the sound output: the output records every frame it plays to a file, at a sound
// card's pace, and the tests look for the game's sounds in it. A program of its own, since the output is
// recorded from its first opening on.

#include "platform/core/messages.h"
#include "platform/sound/outputchannel.h"
#include "platform/sound/waveplayer.h"
#include "wavdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr qint64 kBufferFrames = 512;
// How long a test listens on once a sound has ended, for anything that sounds after it.
constexpr int kAfterMs = 60;
constexpr int kChannels = 2;  // the output's format: 44.1 kHz, 16-bit stereo

QString soundFile(const char *name) {
    return QDir::current().filePath(QStringLiteral("sound/") + name);
}

// The lag within [from, to] at which `out` best matches the start of `ref` over `length` frames.
qsizetype bestLag(const std::vector<std::int16_t> &out, const std::vector<std::int16_t> &ref, qsizetype from,
                  qsizetype to, std::size_t length, double *score) {
    qsizetype best = -1;
    *score = -1;
    for (qsizetype lag = std::max<qsizetype>(from, 0); lag <= to; ++lag) {
        if (std::size_t(lag) + length > out.size()) break;
        const double c = correlation(out.data() + lag, ref.data(), length);
        if (c > *score) {
            *score = c;
            best = lag;
        }
    }
    return best;
}

bool silentFrom(const std::vector<std::int16_t> &out, std::size_t from) {
    return std::all_of(out.begin() + std::min(from, out.size()), out.end(),
                       [](std::int16_t v) { return v == 0; });
}

std::size_t firstSound(const std::vector<std::int16_t> &out) {
    return std::find_if(out.begin(), out.end(), [](std::int16_t v) { return v != 0; }) - out.begin();
}

template <typename T>
double rms(const T *a, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += double(a[i]) * double(a[i]);
    return std::sqrt(sum / double(n));
}

QByteArray le(quint32 v, int bytes) {
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// A 441 Hz tone: the left channel at `peak` of full scale, the right one at half of it, upside down.
double tone(std::size_t frame, int rate, int channel, double peak) {
    const double v = peak * std::sin(2 * std::numbers::pi * 441.0 * double(frame) / rate);
    return channel == 0 ? v : -v / 2;
}

// A PCM wave file of that tone.
QByteArray toneWave(int bits, int channels, int rate, std::size_t frames, double peak) {
    QByteArray data;
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const double v = tone(f, rate, c, peak);
            data += bits == 8 ? le(quint32(std::lround(128 + 127 * v)), 1)
                              : le(quint32(std::lround(32767 * v)), 2);
        }
    const int frameBytes = channels * bits / 8;
    const QByteArray format =
        le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * frameBytes, 4) + le(frameBytes, 2) + le(bits, 2);
    const QByteArray body =
        "WAVE" + ("fmt " + le(format.size(), 4) + format) + ("data" + le(data.size(), 4) + data);
    return "RIFF" + le(body.size(), 4) + body;
}

}  // namespace

class TstSoundOutput : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void hitSoundReachesTheOutputOnce();
    void secondSoundCutsOffTheFirst_data();
    void secondSoundCutsOffTheFirst();
    void otherFormatsPlayConverted_data();
    void otherFormatsPlayConverted();
    void volumeScalesWhatGoesOut_data();
    void volumeScalesWhatGoesOut();
    void serverEnvironmentKeepsThePlayersOwn_data();
    void serverEnvironmentKeepsThePlayersOwn();
    void serverEnvironmentIsSetAsTheOutputOpens();

  private:
    qint64 written() const { return QFileInfo(output_).size(); }
    // One channel (the left one unless told) of everything written from byte `from` on.
    std::vector<std::int16_t> writtenFrom(qint64 from, int channel = 0) const;

    QTemporaryDir dir_;
    QString output_;
};

void TstSoundOutput::initTestCase() {
    QVERIFY(dir_.isValid());
    output_ = dir_.filePath("output.raw");
    platform::recordSoundOutputTo(output_);
    platform::setBoxHook([](const platform::Box &box) {
        qWarning("unexpected box: %s", qPrintable(box.text));
        return true;
    });

    platform::WavPlayer opener;
    opener.loadFromFile(soundFile("pl2.wav"));  // starts the output
    QVERIFY(opener.hasSound());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(output_), 20000);
}

std::vector<std::int16_t> TstSoundOutput::writtenFrom(qint64 from, int channel) const {
    QFile f(output_);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from)) return {};
    const QByteArray bytes = f.readAll();
    const auto *samples = reinterpret_cast<const std::int16_t *>(bytes.constData());
    std::vector<std::int16_t> one(bytes.size() / (2 * kChannels));
    for (std::size_t i = 0; i < one.size(); ++i) one[i] = samples[i * kChannels + channel];
    return one;
}

void TstSoundOutput::hitSoundReachesTheOutputOnce() {
    const std::vector<std::int16_t> hit = readMono16(soundFile("pl2.wav"));
    QVERIFY(!hit.empty());
    platform::WavPlayer hitPlayer;
    hitPlayer.loadFromFile(soundFile("pl2.wav"));
    const qint64 start = written();
    hitPlayer.play();
    QTRY_VERIFY_WITH_TIMEOUT(!platform::soundIsPlaying(), 20000);
    QTest::qWait(kAfterMs);

    const std::vector<std::int16_t> out = writtenFrom(start);
    const auto first =
        std::find_if(out.begin(), out.end(), [](std::int16_t v) { return v != 0; }) - out.begin();
    double score = 0;
    const qsizetype at = bestLag(out, hit, first - 64, first, hit.size(), &score);
    QVERIFY2(at >= 0, "the hit sound never came out whole");
    QVERIFY2(score > 0.999, qPrintable(QString("correlation %1").arg(score)));
    QVERIFY2(silentFrom(out, at + hit.size()), "something sounded after the hit ended");
}

// A miss cut off by a hit, or by itself started again: the second plays whole from its first frame on.
void TstSoundOutput::secondSoundCutsOffTheFirst_data() {
    QTest::addColumn<QString>("next");
    QTest::newRow("another sound") << "pl3.wav";
    QTest::newRow("the same sound again") << "beat5.wav";
}

void TstSoundOutput::secondSoundCutsOffTheFirst() {
    QFETCH(QString, next);
    const std::vector<std::int16_t> miss = readMono16(soundFile("beat5.wav"));
    const std::vector<std::int16_t> hit = readMono16(soundFile(qPrintable(next)));
    QVERIFY(!miss.empty() && !hit.empty());
    platform::WavPlayer missPlayer, other;
    missPlayer.loadFromFile(soundFile("beat5.wav"));
    other.loadFromFile(soundFile(qPrintable(next)));
    platform::WavPlayer &hitPlayer = next == "beat5.wav" ? missPlayer : other;

    const qint64 start = written();
    missPlayer.play();
    // Let the miss sound for a few buffers, far short of its length, then start the hit. Polled closely, so
    // that the hit surely starts while the miss still has most of its length to go.
    QElapsedTimer waited;
    waited.start();
    while (written() < start + 6 * kBufferFrames * 2 * kChannels && waited.elapsed() < 20000)
        QThread::msleep(1);
    hitPlayer.play();
    QVERIFY(written() >= start + 6 * kBufferFrames * 2 * kChannels);
    QTRY_VERIFY_WITH_TIMEOUT(!platform::soundIsPlaying(), 20000);
    QTest::qWait(kAfterMs);
    const std::vector<std::int16_t> out = writtenFrom(start);

    // Where the miss begins.
    const std::size_t probe = 2048;
    const auto first =
        std::find_if(out.begin(), out.end(), [](std::int16_t v) { return v != 0; }) - out.begin();
    double score = 0;
    const qsizetype a = bestLag(out, miss, first - 256, first, probe, &score);
    QVERIFY2(a >= 0 && score > 0.999, qPrintable(QString("miss not found: %1").arg(score)));

    // Where the output leaves the miss: the hit begins there.
    std::size_t leave = a;
    while (leave < out.size() && leave - a < miss.size() && std::abs(out[leave] - miss[leave - a]) <= 4)
        ++leave;
    const qsizetype b = bestLag(out, hit, qsizetype(leave) - 256, qsizetype(leave), hit.size(), &score);
    QVERIFY2(b >= 0 && score > 0.999, qPrintable(QString("hit not found: %1").arg(score)));
    QVERIFY2(std::size_t(b - a) >= probe, "the miss was never heard");
    QVERIFY2(std::size_t(b - a) < miss.size(), "the miss ended by itself before the hit");
    QVERIFY(correlation(out.data() + a, miss.data(), b - a) > 0.999);

    // From the hit on, only the hit: the rest of the miss is neither mixed in nor resumed after it.
    const std::size_t overlap = std::min<std::size_t>(hit.size(), miss.size() - (b - a));
    double residual = 0, tail = 0;
    for (std::size_t i = 0; i < hit.size(); ++i) residual += std::pow(double(out[b + i]) - hit[i], 2);
    for (std::size_t i = 0; i < overlap; ++i) tail += std::pow(double(miss[b - a + i]), 2);
    QVERIFY2(residual < 1e-4 * tail,
             qPrintable(QString("residual %1 of the miss's tail %2").arg(residual).arg(tail)));
    QVERIFY2(silentFrom(out, b + hit.size()), "the miss came back after the hit");
}

// A file in another format than the output's is converted once, at load: it sounds at its own pitch, on
// both sides as the file has them, at full volume and for as long as it lasts.
void TstSoundOutput::otherFormatsPlayConverted_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::newRow("8-bit mono at 22050 Hz") << 8 << 1 << 22050;
    QTest::newRow("16-bit stereo at 48000 Hz") << 16 << 2 << 48000;
}

void TstSoundOutput::otherFormatsPlayConverted() {
    QFETCH(int, bits);
    QFETCH(int, channels);
    QFETCH(int, rate);
    const double peak = 0.6;
    const std::size_t frames = std::size_t(rate) / 4;
    const std::size_t outFrames = frames * 44100 / rate;
    const QString path = dir_.filePath("tone.wav");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(toneWave(bits, channels, rate, frames, peak));
    f.close();
    platform::WavPlayer wp;
    wp.loadFromFile(path);
    QVERIFY(wp.hasSound());

    const qint64 start = written();
    wp.play();
    QTRY_VERIFY_WITH_TIMEOUT(!platform::soundIsPlaying(), 20000);
    QTest::qWait(kAfterMs);
    const std::vector<std::int16_t> left = writtenFrom(start, 0);
    const std::size_t first = firstSound(left);
    QVERIFY2(first < left.size(), "the tone never sounded");

    for (int channel = 0; channel < 2; ++channel) {
        const std::vector<std::int16_t> out = writtenFrom(start, channel);
        // Away from its edges, where the rate conversion starts and ends, the tone comes out as it is.
        const std::size_t edge = 256, length = outFrames - 2 * edge;
        std::vector<double> ideal(outFrames);
        for (std::size_t i = 0; i < outFrames; ++i)
            ideal[i] = 32767 * tone(i, 44100, channels == 1 ? 0 : channel, peak);
        double score = -1;
        qsizetype at = -1;
        for (qsizetype lag = qsizetype(first) - 64; lag <= qsizetype(first) + 64; ++lag) {
            if (lag < 0 || std::size_t(lag) + outFrames > out.size()) continue;
            const double c = correlation(out.data() + lag + edge, ideal.data() + edge, length);
            if (c > score) {
                score = c;
                at = lag;
            }
        }
        QVERIFY2(at >= 0 && score > 0.9995,
                 qPrintable(QString("channel %1: correlation %2").arg(channel).arg(score)));
        const double gain = rms(out.data() + at + edge, length) / rms(ideal.data() + edge, length);
        QVERIFY2(std::abs(gain - 1) < 0.02,
                 qPrintable(QString("channel %1: gain %2").arg(channel).arg(gain)));
        QVERIFY2(silentFrom(out, at + outFrames + 64), "the tone went on past its end");
    }
}

// The volume is a gain on the samples as they go to the device: 100 % leaves them bit for bit, 50 % halves
// each of them, and the mute silences them whatever the volume.
void TstSoundOutput::volumeScalesWhatGoesOut_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("muted");
    QTest::newRow("100 %") << 100 << false;
    QTest::newRow("50 %") << 50 << false;
    QTest::newRow("1 %") << 1 << false;
    QTest::newRow("100 %, muted") << 100 << true;
}

void TstSoundOutput::volumeScalesWhatGoesOut() {
    QFETCH(int, percent);
    QFETCH(bool, muted);
    const std::vector<std::int16_t> hit = readMono16(soundFile("pl2.wav"));
    platform::WavPlayer wp;
    wp.loadFromFile(soundFile("pl2.wav"));
    platform::setSoundVolume(percent);
    platform::setSoundMuted(muted);
    QCOMPARE(platform::soundMuted(), muted);
    const qint64 start = written();
    wp.play();
    QTRY_VERIFY_WITH_TIMEOUT(!platform::soundIsPlaying(), 20000);
    QTest::qWait(kAfterMs);
    platform::setSoundVolume(100);
    platform::setSoundMuted(false);

    QFile f(output_);
    QVERIFY(f.open(QIODevice::ReadOnly) && f.seek(start));
    const QByteArray got = f.readAll();
    if (muted) {
        QVERIFY2(std::all_of(got.begin(), got.end(), [](char c) { return c == 0; }),
                 "the mute let sound out");
        return;
    }
    std::vector<std::int16_t> expected;
    for (std::int16_t v : hit) {
        const auto scaled = std::int16_t(v * percent / 100);
        expected.insert(expected.end(), {scaled, scaled});
    }
    const QByteArray bytes(reinterpret_cast<const char *>(expected.data()),
                           qsizetype(expected.size() * sizeof(std::int16_t)));
    QVERIFY2(got.indexOf(bytes) >= 0, "the sound did not come out scaled sample by sample");
}

namespace {

constexpr const char *kRole = "PULSE_PROP_media.role";
constexpr const char *kList = "PULSE_PROP";
constexpr const char *kLatency = "PULSE_LATENCY_MSEC";

// A null value: the variable is not set at all.
void setOrUnset(const char *name, const QByteArray &value) {
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

}  // namespace

// What libpulse will read as SDL's audio starts: the stream's role and its latency where the player has set
// neither, and whatever the player set, role or list of properties, kept as it is. libpulse takes the
// PULSE_PROP_ variables first, so a role in the player's list must not be met by one of ours.
void TstSoundOutput::serverEnvironmentKeepsThePlayersOwn_data() {
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("latency");
    QTest::addColumn<QByteArray>("roleAfter");
    QTest::addColumn<QByteArray>("latencyAfter");
    const QByteArray unset;
    QTest::newRow("nothing set") << unset << unset << unset << QByteArray("game") << QByteArray("20");
    QTest::newRow("the player's role")
        << QByteArray("music") << unset << unset << QByteArray("music") << QByteArray("20");
    QTest::newRow("a role set empty")
        << QByteArray("") << unset << unset << QByteArray("") << QByteArray("20");
    QTest::newRow("a role in the player's list")
        << unset << QByteArray("media.role=phone") << unset << unset << QByteArray("20");
    QTest::newRow("a role among other properties, spaced")
        << unset << QByteArray("application.name='Tennis'   media.role = \"event\"") << unset << unset
        << QByteArray("20");
    QTest::newRow("a list without a role") << unset << QByteArray("application.name='Tennis' x.media.role=no")
                                           << unset << QByteArray("game") << QByteArray("20");
    QTest::newRow("the player's latency")
        << unset << unset << QByteArray("60") << QByteArray("game") << QByteArray("60");
}

void TstSoundOutput::serverEnvironmentKeepsThePlayersOwn() {
    QFETCH(QByteArray, role);
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, latency);
    QFETCH(QByteArray, roleAfter);
    QFETCH(QByteArray, latencyAfter);
    setOrUnset(kRole, role);
    setOrUnset(kList, list);
    setOrUnset(kLatency, latency);
    platform::output::setServerEnvironment();
    const QByteArray gotRole = qgetenv(kRole), gotList = qgetenv(kList), gotLatency = qgetenv(kLatency);
    const bool roleSet = qEnvironmentVariableIsSet(kRole);
    for (const char *name : {kRole, kList, kLatency}) qunsetenv(name);

    QCOMPARE(roleSet, !roleAfter.isNull());
    QCOMPARE(gotRole, roleAfter);
    QCOMPARE(gotList, list);
    QCOMPARE(gotLatency, latencyAfter);
}

// The output sets both itself as it opens: closed and opened again with nothing set, it has them once its
// device is open. (libpulse reads them as SDL's audio starts, within that opening; bench/sound_servers.sh
// shows the role a real PulseAudio gives the stream.)
void TstSoundOutput::serverEnvironmentIsSetAsTheOutputOpens() {
    platform::closeSoundOutput();
    QVERIFY(!platform::soundOutputIsOpen());
    for (const char *name : {kRole, kList, kLatency}) qunsetenv(name);
    platform::openSoundOutput();
    QVERIFY(platform::soundOutputIsOpen());
    QCOMPARE(qgetenv(kRole), QByteArray("game"));
    QCOMPARE(qgetenv(kLatency), QByteArray("20"));
}

QTEST_GUILESS_MAIN(TstSoundOutput)

#include "tst_sound_output.moc"
