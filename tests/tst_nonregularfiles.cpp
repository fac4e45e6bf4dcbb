// Named pipes in place of the files the game reads: each is refused at once with the box an unreadable file
// gets, and the game never waits for a writer.

#include "app/optionswindow.h"
#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "tests/fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Replaces the file with a named pipe, failing the test when it cannot.
void makePipe(const QString &path) {
    QFile::remove(path);
    QVERIFY2(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0, qPrintable(path));
}

// A reader that waits on one of the pipes would hang the test for good. After a few seconds the watchdog
// opens every pipe for writing and closes it again, which lets any waiting reader go on with an empty file,
// and notes that it had to: the test then fails instead of hanging.
class Watchdog {
  public:
    explicit Watchdog(QStringList pipes) : pipes_(std::move(pipes)), thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool fired() const { return fired_; }

  private:
    void watch() {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
        fired_ = true;
        // A reader may come to a pipe after another one let go: keep opening them until the test ends.
        while (!wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; })) {
            for (const QString &pipe : pipes_) {
                // Without a reader this fails at once (ENXIO) rather than waiting.
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) ::close(fd);
            }
        }
    }

    const QStringList pipes_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> fired_ = false;
    std::thread thread_;
};

}  // namespace

class TstNonRegularFiles : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void pipeIsRefused_data();
    void pipeIsRefused();
};

void TstNonRegularFiles::pipeIsRefused_data() {
    QTest::addColumn<QStringList>("pipes");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("zintra.ini at the title") << QStringList{"zintra.ini"} << "Zintra"
                                             << "Cannot open file zintra.ini.";
    QTest::newRow("standart.ini for the options' defaults") << QStringList{"standart.ini"} << "Zintra"
                                                            << "Cannot open file standart.ini.";
    QStringList sounds;
    for (const QString &name : QDir(QStringLiteral("sound")).entryList(QDir::Files))
        sounds << "sound/" + name;
    QTest::newRow("every sound at a stroke") << sounds << "File Storage"
                                             << "This file can not be uploaded.";
    QTest::newRow("a swing picture at a stroke") << QStringList{"image/p1left1.bmp"} << "Zintra"
                                                 << "Cannot open file image/p1left1.bmp.";
}

void TstNonRegularFiles::pipeIsRefused() {
    QFETCH(QStringList, pipes);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    Game g;
    QStringList paths;
    for (const QString &pipe : pipes) {
        paths << g.dir.file(pipe);
        makePipe(paths.last());
    }
    const Watchdog watchdog(paths);

    if (pipes[0] == QStringLiteral("zintra.ini")) {
        title().show();
    } else if (pipes[0] == QStringLiteral("standart.ini")) {
        options().show();
        options().defaultsClicked();
    } else {
        played().soundOn = pipes[0].startsWith(QStringLiteral("sound/"));
        played().sides[0].keys.hit = 'x';
        played().animDelay = 2;
        played().ball.Top = 300;
        platform::AnsiChar key = 'x';
        courtWindow().keyTyped(key);
    }
    QVERIFY2(!watchdog.fired(), "the game waited for a writer on the pipe");
    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Error);
    QCOMPARE(g.boxes.boxes[0].caption, caption);
    QCOMPARE(g.boxes.boxes[0].text, text);
}

QTEST_MAIN(TstNonRegularFiles)
#include "tst_nonregularfiles.moc"
