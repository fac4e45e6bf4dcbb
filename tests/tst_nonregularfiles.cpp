// Named pipes in place of the files the game reads: each is refused at once with the box an unreadable file
// gets, and the game never waits for a writer. And the settings files the game saves, where they lead to what
// is no regular file: refused with a box, and left as they are.

#include "app/optionswindow.h"
#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "settings/extras.h"
#include "tests/fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// A socket file at the path, bound and left open for the test's length.
class SocketFile {
  public:
    explicit SocketFile(const QString &path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (fd_ < 0 || name.size() >= qsizetype(sizeof address.sun_path)) return;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~SocketFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool bound() const { return bound_; }

  private:
    int fd_;
    bool bound_ = false;
};

mode_t typeOf(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

}  // namespace

class TstNonRegularFiles : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void pipeIsRefused_data();
    void pipeIsRefused();
    void saveThroughLink_data();
    void saveThroughLink();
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

void TstNonRegularFiles::saveThroughLink_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("target");  // what the link leads to
    QTest::addColumn<QString>("reason");  // the box's, or none where the save goes through
    for (const QString &file : {QStringLiteral("zintra.ini"), settings::kExtrasFileName}) {
        const QByteArray name = file.toUtf8();
        QTest::addRow("%s to /dev/null", name.constData()) << file << "/dev/null"
                                                           << "Is a device";
        QTest::addRow("%s to a named pipe", name.constData()) << file << "pipe"
                                                              << "Is a named pipe";
        QTest::addRow("%s to a socket", name.constData()) << file << "socket"
                                                          << "Is a socket";
        QTest::addRow("%s to a folder", name.constData())
            << file << "folder" << QString::fromLocal8Bit(std::strerror(EISDIR));
        QTest::addRow("%s to a regular file", name.constData()) << file << "file" << QString();
    }
}

// Saving through a link to anything but a regular file would put a plain file in place of what the player
// linked: it is refused as a folder is, and the link and what it leads to stay. Through a link to a regular
// file the save goes on as editors save.
void TstNonRegularFiles::saveThroughLink() {
    QFETCH(QString, file);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    Game g;
    QCOMPARE(settings::saveExtras(settings::Extras{}), std::nullopt);  // both files there before
    options().show();
    const QString to = target.startsWith(u'/') ? target : g.dir.file("elsewhere/" + target);
    QVERIFY(QDir().mkpath(g.dir.file("elsewhere")));
    std::optional<SocketFile> socket;
    if (target == u"pipe") makePipe(to);
    if (target == u"socket") QVERIFY((socket.emplace(to), socket->bound()));
    if (target == u"folder") QVERIFY(QDir().mkdir(to));
    if (target == u"file") writeBytes(to, "old");
    QFile::remove(g.dir.file(file));
    QVERIFY(QFile::link(to, g.dir.file(file)));
    const mode_t type = typeOf(to);
    const QStringList before = QDir(g.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const QStringList beforeThere =
        QDir(g.dir.file("elsewhere")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const Watchdog watchdog(target == u"pipe" ? QStringList{to} : QStringList{});

    options().applyClicked();

    QVERIFY2(!watchdog.fired(), "the game waited for a reader on the pipe");
    QCOMPARE(QFileInfo(g.dir.file(file)).symLinkTarget(), to);
    QCOMPARE(typeOf(to), type);
    QCOMPARE(QDir(g.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    QCOMPARE(QDir(g.dir.file("elsewhere")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System),
             beforeThere);
    if (reason.isEmpty()) {
        QCOMPARE(g.boxes.boxes.size(), 0);
        QVERIFY(g.dir.read("elsewhere/file") != "old");
        return;
    }
    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Error);
    QCOMPARE(g.boxes.boxes[0].text, QStringLiteral("Cannot create file %1. %2.").arg(file, reason));
}

QTEST_MAIN(TstNonRegularFiles)
#include "tst_nonregularfiles.moc"
