// The wave player: what it holds after good and bad files, what it puts on the one channel, and that opening
// the sound output leaves the process's signals and a machine without sound alone.

#include "platform/core/messages.h"
#include "platform/sound/waveplayer.h"
#include "wavdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The test program runs itself with one of these to play a part that needs a process of its own.
constexpr const char *kHoldSound = "--hold-sound";  // plays, then waits in the event loop to be ended
constexpr const char *kReport = "--report";         // loads and plays, then prints what happened
constexpr const char *kPlayOut = "--play-out";      // plays two sounds to their end, then closes the output

// Every box shown while it lives, answered at once.
struct Boxes {
    QList<platform::Box> seen;
    Boxes() {
        platform::setBoxHook([this](const platform::Box &b) {
            seen.append(b);
            return true;
        });
    }
    ~Boxes() { platform::setBoxHook({}); }
};

// The left channel of the sound last started on the output.
std::vector<std::int16_t> lastStarted() {
    const std::span<const std::int16_t> frames = platform::soundLastStarted();
    std::vector<std::int16_t> left(frames.size() / 2);
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = frames[2 * i];
    return left;
}

// Equal up to the rounding of the output's channel conversion.
bool sameSound(const std::vector<std::int16_t> &a, const std::vector<std::int16_t> &b) {
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 2) return false;
    return true;
}

QString soundFile(const char *name) {
    return QDir::current().filePath(QStringLiteral("sound/") + name);
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return b;
}

QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// A mono 16-bit wave file at the output's rate whose chunks claim the given sizes (the true ones when 0).
QByteArray monoWave(const QByteArray &samples, quint32 dataClaim = 0, quint32 formatClaim = 0,
                    quint32 riffClaim = 0) {
    const QByteArray format =
        QByteArray::fromHex("01000100") + le32(44100) + le32(88200) + QByteArray::fromHex("02001000");
    QByteArray body = "WAVE" + ("fmt " + le32(formatClaim ? formatClaim : format.size()) + format) +
                      ("data" + le32(dataClaim ? dataClaim : samples.size()) + samples);
    return "RIFF" + le32(riffClaim ? riffClaim : body.size()) + body;
}

// Stereo 32-bit samples at 384 kHz, the densest sound the game takes: 8 MB of it last under three seconds.
QByteArray denseWave(qsizetype dataBytes) {
    const QByteArray format =
        QByteArray::fromHex("01000200") + le32(384000) + le32(384000 * 8) + QByteArray::fromHex("08002000");
    const QByteArray samples(dataBytes, '\x10');
    const QByteArray body =
        "WAVE" + ("fmt " + le32(format.size()) + format) + ("data" + le32(dataBytes) + samples);
    return "RIFF" + le32(body.size()) + body;
}

// The same wave file, claiming another sample rate.
QByteArray atRate(QByteArray wave, quint32 rate) {
    wave.replace(24, 4, le32(rate));
    wave.replace(28, 4, le32(rate * 2));
    return wave;
}

// Samples of a short click, as bytes and as the values they hold.
QByteArray clickBytes(int count) {
    QByteArray b;
    for (int i = 0; i < count; ++i) b += QByteArray::fromHex(i % 2 ? "0010" : "00F0");
    return b;
}

std::vector<std::int16_t> clickSamples(int count) {
    std::vector<std::int16_t> s;
    for (int i = 0; i < count; ++i) s.push_back(i % 2 ? 0x1000 : -0x1000);
    return s;
}

// The largest block asked of operator new since the last reset, by any thread (the output's allocates too):
// what the decoder reserves for a sound.
std::atomic<std::size_t> largestRequest{0};

// A short, valid AIFF file: a sound, but not a wave file.
QByteArray aiff() {
    const int frames = 64;
    QByteArray comm = QByteArray::fromHex("0001") + be32(frames) + QByteArray::fromHex("0010") +
                      QByteArray::fromHex("400EAC44000000000000");  // 44100 as an 80-bit float
    QByteArray ssnd = be32(0) + be32(0);
    for (int i = 0; i < frames; ++i) ssnd += QByteArray::fromHex(i % 2 ? "1000" : "F000");
    const QByteArray body =
        "AIFF" + ("COMM" + be32(comm.size()) + comm) + ("SSND" + be32(ssnd.size()) + ssnd);
    return "FORM" + be32(body.size()) + body;
}

int holdSound(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    platform::setBoxHook([](const platform::Box &) { return true; });
    platform::WavPlayer wp;
    wp.loadFromFile(soundFile("beat5.wav"));
    wp.play();
    std::printf("playing\n");
    std::fflush(stdout);
    return app.exec();
}

int report(int argc, char **argv) {
    int boxes = 0;
    {
        QCoreApplication app(argc, argv);
        platform::setBoxHook([&boxes](const platform::Box &) {
            ++boxes;
            return true;
        });
        platform::WavPlayer wp;
        wp.loadFromFile(soundFile("pl2.wav"));
        wp.play();
        std::printf("boxes=%d held=%d playing=%d\n", boxes, int(wp.hasSound()),
                    int(platform::soundIsPlaying()));
        // The title comes back, then the next match: the device is tried again.
        platform::closeSoundOutput();
        QElapsedTimer waited;
        waited.start();
        while (platform::soundOutputIsOpen() && waited.elapsed() < 10000) QCoreApplication::processEvents();
        platform::openSoundOutput();
        std::printf("open=%d\n", int(platform::soundOutputIsOpen()));
        platform::setBoxHook({});
    }
    return 0;
}

// The miss and then the hit, each to its end; then the output closes.
int playOut(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    platform::setBoxHook([](const platform::Box &) { return true; });
    platform::WavPlayer miss, hit;
    miss.loadFromFile(soundFile("beat5.wav"));
    hit.loadFromFile(soundFile("pl3.wav"));
    for (platform::WavPlayer *p : {&miss, &hit}) {
        p->play();
        while (platform::soundIsPlaying()) QThread::msleep(1);
    }
    platform::closeSoundOutput();
    std::printf("open=%d\n", int(platform::soundOutputIsOpen()));
    return 0;
}

}  // namespace

void *operator new(std::size_t n) {
    for (std::size_t seen = largestRequest; n > seen && !largestRequest.compare_exchange_weak(seen, n);) {
    }
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept {
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}

class TstWavePlayer : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void everyShippedSoundLoadsAndReplacesTheLast();
    void failedLoadKeepsHeldSound_data();
    void failedLoadKeepsHeldSound();
    void failedLoadOnEmptyPlayerStaysSilent();
    void soundFreedWhilePlayingStops();
    void chunkClaimingMoreIsCutToWhatIsThere_data();
    void chunkClaimingMoreIsCutToWhatIsThere();
    void soundFileSizeLimit_data();
    void soundFileSizeLimit();
    void processEndsOnSignal_data();
    void processEndsOnSignal();
    void noSoundDeviceGoesOnSilently_data();
    void noSoundDeviceGoesOnSilently();
    void soundCardGetsTheSoundAsItIs();
};

void TstWavePlayer::everyShippedSoundLoadsAndReplacesTheLast() {
    Boxes boxes;
    platform::WavPlayer wp;
    QVERIFY(!wp.hasSound());
    for (const char *name : {"beat2.wav", "beat3.wav", "beat4.wav", "beat5.wav", "beat6.wav", "pl2.wav",
                             "pl3.wav", "pl4.wav", "pl5.wav"}) {
        const std::vector<std::int16_t> expected = readMono16(soundFile(name));
        QVERIFY2(!expected.empty(), name);
        wp.loadFromFile(soundFile(name));
        QVERIFY2(wp.hasSound(), name);
        wp.play();
        QVERIFY2(sameSound(lastStarted(), expected), name);
    }
    QCOMPARE(boxes.seen.size(), 0);
}

void TstWavePlayer::failedLoadKeepsHeldSound_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // the file is not made when empty and the name has no ".wav"
    const QByteArray wave = fileBytes(soundFile("pl3.wav"));
    QByteArray mp3Coded = wave;
    mp3Coded[20] = 0x55;  // the format block names MPEG layer 3, which a wave reader does not decode
    QByteArray riffAvi = wave;
    riffAvi.replace(8, 4, "AVI ");

    QTest::newRow("missing") << "absent" << QByteArray();
    QTest::newRow("directory") << "folder" << QByteArray();
    QTest::newRow("empty") << "empty.wav" << QByteArray("");
    QTest::newRow("text") << "text.wav" << QByteArray("[sound]\r\non\r\n");
    QTest::newRow("header only") << "header.wav" << wave.left(12);
    QTest::newRow("cut in format block") << "cut.wav" << wave.left(30);
    QTest::newRow("no data block") << "nodata.wav" << wave.left(36);
    QTest::newRow("unknown coding") << "mp3.wav" << mp3Coded;
    QTest::newRow("riff but not wave") << "avi.wav" << riffAvi;
    QTest::newRow("aiff, not wave") << "aiff.wav" << aiff();
    QTest::newRow("data claims 4 GB, none there") << "nodata4g.wav" << monoWave({}, 0xFFFFFF00);
    // The decoder takes the first data block only: samples in a later one never play.
    QByteArray laterData = monoWave(clickBytes(4));
    laterData.insert(36, "data" + le32(0));
    laterData.replace(4, 4, le32(quint32(laterData.size() - 8)));
    QTest::newRow("empty data block, then a full one") << "twodata.wav" << laterData;
    // SDL takes the first format block, and so does the check; one at 1 Hz before a good one would last
    // hours.
    QByteArray twoFormats = monoWave(clickBytes(2000));
    QByteArray slowFormat = twoFormats.mid(12, 24);
    slowFormat.replace(12, 4, le32(1));
    slowFormat.replace(16, 4, le32(2));
    twoFormats.insert(12, slowFormat);
    twoFormats.replace(4, 4, le32(quint32(twoFormats.size() - 8)));
    QTest::newRow("a 1 Hz format block before a good one") << "twofmt.wav" << twoFormats;
    QTest::newRow("half a frame of data") << "half.wav" << monoWave("\x01", 0xFFFFFF00);
    QTest::newRow("format block claims the rest") << "fmt4g.wav" << monoWave(clickBytes(4), 0, 0xFFFFFF00);
    QTest::newRow("over 8 MB") << "big.wav" << monoWave(clickBytes(4 << 20));
    // A thousand samples at 1 Hz would be 176 MB once converted for the output.
    QTest::newRow("1 Hz") << "slow.wav" << atRate(monoWave(clickBytes(1000)), 1);
    QTest::newRow("no rate") << "norate.wav" << atRate(monoWave(clickBytes(1000)), 0);
    QTest::newRow("past 10 s converted") << "long.wav" << atRate(monoWave(clickBytes(2 << 20)), 1000);
    // A legal 1.5 MB file at 1009 Hz: 12.5 minutes once converted.
    QTest::newRow("1.5 MB at 1009 Hz") << "slow1009.wav" << atRate(monoWave(clickBytes(750'000)), 1009);
    QTest::newRow("10 s and a frame at 44.1 kHz") << "over10s.wav" << monoWave(clickBytes(441'001));
}

void TstWavePlayer::failedLoadKeepsHeldSound() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    if (name == "folder") QVERIFY(QDir(dir.path()).mkdir(name));
    if (name.endsWith(".wav")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    Boxes boxes;
    platform::WavPlayer wp;
    wp.loadFromFile(soundFile("pl2.wav"));
    QVERIFY(boxes.seen.isEmpty());

    wp.loadFromFile(path);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].caption, QStringLiteral("File Storage"));
    QCOMPARE(boxes.seen[0].text, QStringLiteral("This file can not be uploaded."));
    QVERIFY(boxes.seen[0].kind == platform::BoxKind::Error);
    QVERIFY(wp.hasSound());
    wp.play();
    QVERIFY(sameSound(lastStarted(), readMono16(soundFile("pl2.wav"))));
}

void TstWavePlayer::failedLoadOnEmptyPlayerStaysSilent() {
    Boxes boxes;
    {
        platform::WavPlayer other;
        other.loadFromFile(soundFile("beat2.wav"));
        other.play();
        QVERIFY(platform::soundIsPlaying());
    }
    QVERIFY(!platform::soundIsPlaying());

    platform::WavPlayer wp;
    wp.play();
    QVERIFY(!platform::soundIsPlaying());
    wp.loadFromFile(QDir::current().filePath("sound/pl1.wav"));
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY(!wp.hasSound());
    wp.play();
    QVERIFY(!platform::soundIsPlaying());
}

// A sound freed while the audio thread mixes it is taken off the channel first: the output goes silent at
// once and never reads the freed samples (which the sanitizers would see).
void TstWavePlayer::soundFreedWhilePlayingStops() {
    Boxes boxes;
    for (int i = 0; i < 20; ++i) {
        {
            platform::WavPlayer wp;
            wp.loadFromFile(soundFile(i % 2 ? "pl2.wav" : "beat3.wav"));
            wp.play();
            QTest::qWait(i % 7);
            QVERIFY(platform::soundIsPlaying());
        }
        QVERIFY(!platform::soundIsPlaying());
        QVERIFY(platform::soundLastStarted().empty());
    }
    QTest::qWait(30);
    QCOMPARE(boxes.seen.size(), 0);
}

// A file cut short, or one that lies about its size: what is there plays, and the decoder never reserves room
// for what a chunk only claims.
void TstWavePlayer::chunkClaimingMoreIsCutToWhatIsThere_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("samples");  // the click's samples in the file
    QTest::newRow("52 bytes, data claims 0xFFFFFF00") << monoWave(clickBytes(4), 0xFFFFFF00) << 4;
    QTest::newRow("data claims one byte more") << monoWave(clickBytes(300), 601) << 300;
    QTest::newRow("riff claims 4 GB") << monoWave(clickBytes(300), 0, 0, 0xFFFFFFF0) << 300;
    QTest::newRow("both claim 4 GB") << monoWave(clickBytes(300), 0xFFFFFFF0, 0, 0xFFFFFFF0) << 300;
    QTest::newRow("odd byte after the last frame") << monoWave(clickBytes(300) + "\x7F", 0xFFFF) << 300;
}

void TstWavePlayer::chunkClaimingMoreIsCutToWhatIsThere() {
    QFETCH(QByteArray, content);
    QFETCH(int, samples);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("lying.wav");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    Boxes boxes;
    platform::WavPlayer wp;
    largestRequest = 0;
    wp.loadFromFile(path);
    QCOMPARE(boxes.seen.size(), 0);
    QVERIFY2(largestRequest < 64 * 1024, QByteArray::number(qulonglong(largestRequest.load())));
    QVERIFY(wp.hasSound());
    wp.play();
    QVERIFY(sameSound(lastStarted(), clickSamples(samples)));
}

void TstWavePlayer::soundFileSizeLimit_data() {
    QTest::addColumn<int>("extra");  // bytes beyond 8 MB
    QTest::addColumn<bool>("loads");
    QTest::newRow("8 MB") << 0 << true;
    QTest::newRow("8 MB and 8 bytes") << 8 << false;
}

void TstWavePlayer::soundFileSizeLimit() {
    QFETCH(int, extra);
    QFETCH(bool, loads);
    const int headerBytes = denseWave(0).size();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("long.wav");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(denseWave((8 << 20) - headerBytes + extra));
    f.close();
    QCOMPARE(f.size(), (8 << 20) + extra);

    Boxes boxes;
    platform::WavPlayer wp;
    wp.loadFromFile(path);
    QCOMPARE(wp.hasSound(), loads);
    QCOMPARE(boxes.seen.size(), loads ? 0 : 1);
}

void TstWavePlayer::processEndsOnSignal_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TstWavePlayer::processEndsOnSignal() {
    QFETCH(int, signal);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {kHoldSound});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    while (!out.contains("playing\n") && child.waitForReadyRead(20000)) out += child.readAllStandardOutput();
    QVERIFY2(out.contains("playing\n"), child.readAllStandardError().constData());

    ::kill(pid_t(child.processId()), signal);
    const bool ended = child.waitForFinished(20000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    QVERIFY2(ended, "the process went on after the signal");
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(child.exitCode(), signal);
}

void TstWavePlayer::noSoundDeviceGoesOnSilently_data() {
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QByteArray>("alsaConfig");
    QTest::newRow("a driver SDL lacks") << QStringLiteral("no-such-device") << QByteArray();
    // ALSA itself would tell of the card it cannot find, on lines of its own.
    QTest::newRow("ALSA without its card")
        << QStringLiteral("alsa") << QByteArray("pcm.!default { type hw card nosuchcard }\n");
}

void TstWavePlayer::noSoundDeviceGoesOnSilently() {
    QFETCH(QString, driver);
    QFETCH(QByteArray, alsaConfig);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZINTRA_SOUND_DEVICE", driver);
    if (!alsaConfig.isEmpty()) {
        QFile config(dir.filePath("asound.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly) && config.write(alsaConfig) == alsaConfig.size());
        env.insert("ALSA_CONFIG_PATH", config.fileName());
    }
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {kReport});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // The player works as always, on the silent output, and no box tells the user.
    QCOMPARE(child.readAllStandardOutput(), QByteArray("boxes=0 held=1 playing=1\nopen=1\n"));
    // One line at each opening that found no device.
    const QByteArray err = child.readAllStandardError();
    QCOMPARE(err.count('\n'), 2);
    QVERIFY2(err.count("zintra.sound: no sound device could be opened") == 2, err.constData());
    QVERIFY2(err.contains("without sound"), err.constData());
}

// Through SDL's disk driver, which writes what a card would play: everything the game hands the device
// reaches it, in order and unchanged, silence between, and closing the output lets the last sound end first.
void TstWavePlayer::soundCardGetsTheSoundAsItIs() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString raw = dir.filePath("card.raw");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZINTRA_SOUND_DEVICE", "disk");
    env.insert("SDL_DISKAUDIOFILE", raw);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {kPlayOut});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardError(), QByteArray());
    QCOMPARE(child.readAllStandardOutput(), QByteArray("open=0\n"));

    const QByteArray got = fileBytes(raw);
    qsizetype at = 0;
    for (const char *name : {"beat5.wav", "pl3.wav"}) {
        std::vector<std::int16_t> stereo;
        for (std::int16_t v : readMono16(soundFile(name))) stereo.insert(stereo.end(), {v, v});
        const QByteArray expected(reinterpret_cast<const char *>(stereo.data()),
                                  qsizetype(stereo.size() * sizeof(std::int16_t)));
        const qsizetype found = got.indexOf(expected, at);
        QVERIFY2(found >= at, name);
        QVERIFY2(std::all_of(got.begin() + at, got.begin() + found, [](char c) { return c == 0; }),
                 "something else sounded before it");
        at = found + expected.size();
    }
    QVERIFY2(std::all_of(got.begin() + at, got.end(), [](char c) { return c == 0; }),
             "something sounded after");
}

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], kHoldSound) == 0) return holdSound(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], kReport) == 0) return report(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], kPlayOut) == 0) return playOut(argc, argv);
    QCoreApplication app(argc, argv);
    TstWavePlayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_waveplayer.moc"
