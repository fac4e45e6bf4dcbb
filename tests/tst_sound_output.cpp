// What really comes out of the sound output: SDL's disk driver writes every mixed frame to a file, and the
// tests look for the game's sounds in it. A program of its own, since the driver is chosen once per process.

#include "platform/messages.h"
#include "platform/waveplayer.h"
#include "wavdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr qint64 kBufferFrames = 512;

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

}  // namespace

class TstSoundOutput : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void hitSoundReachesTheOutputOnce();
    void secondSoundCutsOffTheFirst();

  private:
    qint64 written() const { return QFileInfo(output_).size(); }
    // The left channel of everything written from byte `from` on.
    std::vector<std::int16_t> writtenFrom(qint64 from) const;

    QTemporaryDir dir_;
    QString output_;
    int channels_ = 0;
};

void TstSoundOutput::initTestCase() {
    QVERIFY(dir_.isValid());
    output_ = dir_.filePath("output.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output_));
    platform::setBoxHook([](const platform::Box &box) {
        qWarning("unexpected box: %s", qPrintable(box.text));
        return true;
    });

    platform::WavPlayer opener;
    opener.loadFromFile(soundFile("pl2.wav"));  // starts the output
    QVERIFY(opener.hasSound());
    int rate = 0;
    Uint16 format = 0;
    QVERIFY(Mix_QuerySpec(&rate, &format, &channels_));
    QCOMPARE(rate, 44100);
    QCOMPARE(format, Uint16(AUDIO_S16SYS));
    QTRY_VERIFY_WITH_TIMEOUT(written() > 0, 20000);
}

std::vector<std::int16_t> TstSoundOutput::writtenFrom(qint64 from) const {
    QFile f(output_);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from)) return {};
    const QByteArray bytes = f.readAll();
    const auto *samples = reinterpret_cast<const std::int16_t *>(bytes.constData());
    std::vector<std::int16_t> left(bytes.size() / (2 * channels_));
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = samples[i * channels_];
    return left;
}

void TstSoundOutput::hitSoundReachesTheOutputOnce() {
    const std::vector<std::int16_t> hit = readMono16(soundFile("pl2.wav"));
    QVERIFY(!hit.empty());
    platform::WavPlayer wp2;
    wp2.loadFromFile(soundFile("pl2.wav"));
    const qint64 start = written();
    wp2.play();
    QTRY_VERIFY_WITH_TIMEOUT(written() >= start + qint64(hit.size() + 8 * kBufferFrames) * 2 * channels_,
                             20000);

    const std::vector<std::int16_t> out = writtenFrom(start);
    const auto first =
        std::find_if(out.begin(), out.end(), [](std::int16_t v) { return v != 0; }) - out.begin();
    double score = 0;
    const qsizetype at = bestLag(out, hit, first - 64, first, hit.size(), &score);
    QVERIFY2(at >= 0, "the hit sound never came out whole");
    QVERIFY2(score > 0.999, qPrintable(QString("correlation %1").arg(score)));
    QVERIFY2(silentFrom(out, at + hit.size()), "something sounded after the hit ended");
}

void TstSoundOutput::secondSoundCutsOffTheFirst() {
    const std::vector<std::int16_t> miss = readMono16(soundFile("beat5.wav"));
    const std::vector<std::int16_t> hit = readMono16(soundFile("pl3.wav"));
    QVERIFY(!miss.empty() && !hit.empty());
    platform::WavPlayer wp1, wp2;
    wp1.loadFromFile(soundFile("beat5.wav"));
    wp2.loadFromFile(soundFile("pl3.wav"));

    const qint64 start = written();
    wp1.play();
    // Let the miss sound for a few buffers, far short of its length, then start the hit. Polled closely, so
    // that the hit surely starts while the miss still has most of its length to go.
    QElapsedTimer waited;
    waited.start();
    while (written() < start + 6 * kBufferFrames * 2 * channels_ && waited.elapsed() < 20000)
        QThread::msleep(1);
    wp2.play();
    QVERIFY(written() >= start + 6 * kBufferFrames * 2 * channels_);
    const qint64 second = written();
    QTRY_VERIFY_WITH_TIMEOUT(written() >= second + qint64(hit.size() + 8 * kBufferFrames) * 2 * channels_,
                             20000);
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

QTEST_GUILESS_MAIN(TstSoundOutput)

#include "tst_sound_output.moc"
