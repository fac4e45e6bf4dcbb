// The installed command: the player's home it lays out over the read-only data, its command line, and the
// game's own refusal to start without a display and its end by a signal.
#include "launcher/home.h"
#include "launcher/options.h"
#include "rules/replay.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const QByteArray kSeed = "Seed\r\nsettings\r\n";
const QByteArray kOwn = "Own\r\nsettings\r\n";

QByteArray readAll(const fs::path &p) {
    QFile f(QString::fromStdString(p.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const fs::path &p, const QByteArray &bytes) {
    fs::create_directories(p.parent_path());
    QFile f(QString::fromStdString(p.string()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// An installed data directory as the install rules lay it out.
void makeData(const fs::path &data) {
    writeFile(data / "zintra.ini", kSeed);
    writeFile(data / "standart.ini", "defaults\r\n");
    writeFile(data / "image" / "p1left.bmp", "BM");
    writeFile(data / "sound" / "pl2.wav", "RIFF");
}

// The names in `dir` besides the four the game uses: what a launcher left behind.
QStringList leftovers(const fs::path &dir) {
    QStringList out;
    for (const auto &e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n != "zintra.ini" && n != "standart.ini" && n != "image" && n != "sound")
            out << QString::fromStdString(n);
    }
    return out;
}

// A whole installation under `prefix`, with `script` as a stand-in for the game. Returns the command.
fs::path installWithGame(const fs::path &prefix, const QByteArray &script) {
    makeData(prefix / ZINTRA_INSTALL_DATADIR);
    fs::create_directories(prefix / ZINTRA_INSTALL_COMMANDDIR);
    fs::copy_file(ZINTRA_LAUNCHER, prefix / ZINTRA_INSTALL_COMMANDDIR / "zintra");
    const fs::path game = prefix / ZINTRA_INSTALL_GAMEDIR / "zintra";
    writeFile(game, script);
    fs::permissions(game, fs::perms::owner_all);
    return prefix / ZINTRA_INSTALL_COMMANDDIR / "zintra";
}

enum class Situation {
    FirstStart,
    AlreadyThere,
    MissingLink,
    BrokenLink,
    OldInstall,
    OwnDirectory,
    ReadOnly,
    Unwritable
};

}  // namespace

Q_DECLARE_METATYPE(Situation)

class TestLauncher : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    fs::path root() const { return fs::path(tmp_.path().toStdString()); }

  private Q_SLOTS:
    void prepareHome_data();
    void prepareHome();
    void twoAtOnceMakeOneWholeHome();
    void commandLine_data();
    void commandLine();
    void replayAloneListsTheReplays();
    void runsTheGameInTheHome_data();
    void runsTheGameInTheHome();
    void scratchHomeWithoutOne_data();
    void scratchHomeWithoutOne();
    void gameWithoutDisplaySaysSoInOneLine_data();
    void gameWithoutDisplaySaysSoInOneLine();
    void signalEndsTheGameKeepingItsMatch_data();
    void signalEndsTheGameKeepingItsMatch();
};

void TestLauncher::prepareHome_data() {
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<bool>("runsInHome");      // or there is no home
    QTest::addColumn<QByteArray>("settings");  // zintra.ini in the home, or else the installed one
    QTest::addColumn<QString>("said");         // a part of what is written on standard error; empty: nothing
    QTest::addColumn<int>("lines");            // one line for every thing mended or missing

    QTest::newRow("first start") << Situation::FirstStart << true << kSeed << "settings are kept in" << 1;
    QTest::newRow("already there") << Situation::AlreadyThere << true << kOwn << "" << 0;
    QTest::newRow("a link deleted") << Situation::MissingLink << true << kOwn << "was missing" << 1;
    QTest::newRow("a broken link") << Situation::BrokenLink << true << kOwn << "was a broken link" << 1;
    QTest::newRow("links to an older install")
        << Situation::OldInstall << true << kOwn << "another installation" << 3;
    QTest::newRow("the player's own image/") << Situation::OwnDirectory << true << kOwn << "" << 0;
    QTest::newRow("home read-only") << Situation::ReadOnly << true << kOwn << "is not writable" << 1;
    QTest::newRow("home cannot be made")
        << Situation::Unwritable << false << kSeed << "cannot make the home" << 1;
}

void TestLauncher::prepareHome() {
    QFETCH(Situation, situation);
    QFETCH(bool, runsInHome);
    QFETCH(QByteArray, settings);
    QFETCH(QString, said);
    QFETCH(int, lines);

    const fs::path base = root() / QTest::currentDataTag();
    const fs::path data = base / "share/games/zintra";
    const fs::path old = base / "old/share/games/zintra";
    fs::path home = base / "home/zintra";
    makeData(data);
    makeData(old);
    if (situation != Situation::FirstStart && situation != Situation::Unwritable) {
        writeFile(home / "zintra.ini", kOwn);
        for (const char *n : {"standart.ini", "image", "sound"}) fs::create_symlink(data / n, home / n);
    }
    switch (situation) {
        case Situation::MissingLink:
            fs::remove(home / "sound");
            break;
        case Situation::BrokenLink:
            fs::remove(home / "image");
            fs::create_symlink(base / "gone/image", home / "image");
            break;
        case Situation::OldInstall:
            for (const char *n : {"standart.ini", "image", "sound"}) {
                fs::remove(home / n);
                fs::create_symlink(old / n, home / n);
            }
            break;
        case Situation::OwnDirectory:
            fs::remove(home / "image");
            writeFile(home / "image" / "p1left.bmp", "mine");
            break;
        case Situation::ReadOnly:
            if (::geteuid() == 0) QSKIP("root writes into a read-only directory all the same");
            fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
            break;
        case Situation::Unwritable:
            // A regular file where the home's parent should be: even root cannot make the home there.
            writeFile(base / "home", "not a directory");
            break;
        default:
            break;
    }

    std::ostringstream log;
    const fs::path dir = launcher::prepareHome(data, home, log);
    if (situation == Situation::ReadOnly) fs::permissions(home, fs::perms::owner_all);
    const QString text = QString::fromStdString(log.str());

    QCOMPARE(QString::fromStdString(dir.string()), QString::fromStdString(runsInHome ? home.string() : ""));
    QCOMPARE(readAll((runsInHome ? home : data) / "zintra.ini"), settings);
    if (said.isEmpty())
        QVERIFY2(text.isEmpty(), qPrintable(text));
    else
        QVERIFY2(text.contains(said), qPrintable(text));
    QCOMPARE(text.count(u'\n'), lines);
    if (!runsInHome) return;

    // Every data entry reaches the current install, except what the player made their own.
    QCOMPARE(readAll(dir / "standart.ini"), QByteArray("defaults\r\n"));
    QCOMPARE(readAll(dir / "sound" / "pl2.wav"), QByteArray("RIFF"));
    QCOMPARE(readAll(dir / "image" / "p1left.bmp"),
             QByteArray(situation == Situation::OwnDirectory ? "mine" : "BM"));
    if (situation != Situation::OwnDirectory) QCOMPARE(fs::read_symlink(home / "image"), data / "image");
    QCOMPARE(leftovers(home), QStringList());

    // A second start finds everything in place and says nothing.
    std::ostringstream again;
    QCOMPARE(launcher::prepareHome(data, home, again), home);
    QCOMPARE(QString::fromStdString(again.str()), QString());
}

// Several launchers started together, on a first start and on the first start after an upgrade, each in its
// own process: every one runs the game in the home, the settings are the whole seed, and nothing is left
// over.
void TestLauncher::twoAtOnceMakeOneWholeHome() {
    constexpr int kLaunchers = 6;
    constexpr int kRounds = 40;
    const fs::path data = root() / "race/share/games/zintra";
    const fs::path old = root() / "race/old";
    makeData(data);
    makeData(old);
    for (int round = 0; round < kRounds; ++round) {
        const fs::path home = root() / "race" / ("home" + std::to_string(round)) / "zintra";
        if (round % 2) {
            fs::create_directories(home);
            for (const char *n : {"standart.ini", "image", "sound"}) fs::create_symlink(old / n, home / n);
        }
        pid_t children[kLaunchers];
        for (pid_t &child : children) {
            child = ::fork();
            if (child == 0) {
                std::ostringstream log;
                ::_exit(launcher::prepareHome(data, home, log) == home ? 0 : 1);
            }
            QVERIFY(child > 0);
        }
        for (pid_t child : children) {
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        QCOMPARE(readAll(home / "zintra.ini"), kSeed);
        for (const char *n : {"standart.ini", "image", "sound"})
            QCOMPARE(fs::read_symlink(home / n), data / n);
        QCOMPARE(leftovers(home), QStringList());
    }
}

void TestLauncher::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: zintra"
                            << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: zintra"
                        << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "zintra " ZINTRA_VERSION "\n"
                               << "";
    // A usage error names the word not understood, then the usage.
    QTest::newRow("unknown option") << QStringList{"--fullscreen"} << 2 << ""
                                    << "zintra: unknown option --fullscreen\nUsage: zintra";
    QTest::newRow("unknown option, more after it") << QStringList{"-x", "--help"} << 2 << ""
                                                   << "zintra: unknown option -x\nUsage: zintra";
    QTest::newRow("a word after --help")
        << QStringList{"--help", "x"} << 2 << ""
        << "zintra: --help takes no argument, but x follows it\nUsage: zintra";
    QTest::newRow("two options")
        << QStringList{"--help", "--version"} << 2 << ""
        << "zintra: --help takes no argument, but --version follows it\nUsage: zintra";
    QTest::newRow("a word after -V") << QStringList{"-V", "1"} << 2 << ""
                                     << "zintra: -V takes no argument, but 1 follows it\nUsage: zintra";
    QTest::newRow("--replay with two files")
        << QStringList{"--replay", "a.zrp", "b.zrp"} << 2 << ""
        << "zintra: --replay takes one file, but b.zrp follows it\nUsage: zintra";
}

// Help and version need neither a display nor an installation: the launcher is run from the build tree.
void TestLauncher::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZINTRA_LAUNCHER), args);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(p.readAllStandardError());
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    else
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    if (err.isEmpty())
        QCOMPARE(stdErr, QString());
    else
        QVERIFY2(stdErr.startsWith(err), qPrintable(stdErr));
}

// --replay alone is no usage error: the game opens its list of replays.
void TestLauncher::replayAloneListsTheReplays() {
    const char *const alone[] = {"zintra", "--replay"};
    const char *const file[] = {"zintra", "--replay", "a.zrp"};
    QCOMPARE(launcher::parseArguments(2, alone), launcher::Action::Replays);
    QCOMPARE(launcher::parseArguments(3, file), launcher::Action::Replay);
    std::ostringstream help;
    launcher::printHelp(help);
    QVERIFY(help.str().find("--replay [FILE]") != std::string::npos);
}

void TestLauncher::runsTheGameInTheHome_data() {
    QTest::addColumn<QString>("xdgDataHome");  // "<unset>" leaves it out
    QTest::addColumn<QString>("expected");     // relative to the test's directory
    QTest::addColumn<bool>("throughLink");     // started through a symbolic link outside the prefix

    QTest::newRow("XDG_DATA_HOME") << "xdg"
                                   << "xdg/zintra" << false;
    QTest::newRow("no XDG_DATA_HOME") << "<unset>"
                                      << "user/.local/share/zintra" << false;
    QTest::newRow("relative XDG_DATA_HOME") << "relative/dir"
                                            << "user/.local/share/zintra" << false;
    QTest::newRow("through a link in another bin/") << "xdg"
                                                    << "xdg/zintra" << true;
}

// A whole installation under a prefix of its own, with a stand-in for the game that tells where it runs;
// the launcher is started from / and must find everything from its own place.
void TestLauncher::runsTheGameInTheHome() {
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, expected);
    QFETCH(bool, throughLink);

    const fs::path base = root() / "run" / QTest::currentDataTag();
    fs::path command = installWithGame(base / "prefix", "#!/bin/sh\npwd\nhead -n 1 zintra.ini\nexit 7\n");

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString((base / "user").string()));
    if (xdgDataHome == u"<unset>")
        env.remove("XDG_DATA_HOME");
    else
        env.insert("XDG_DATA_HOME",
                   xdgDataHome.startsWith(u"relative")
                       ? xdgDataHome
                       : QString::fromStdString((base / xdgDataHome.toStdString()).string()));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QStringLiteral("/"));
    if (throughLink) {
        fs::create_directories(base / "bin");
        fs::create_symlink(command, base / "bin/zintra");
        command = base / "bin/zintra";
    }
    p.start(QString::fromStdString(command.string()), {});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 7);  // the game's own exit status comes through
    const QString want = QString::fromStdString((base / expected.toStdString()).string());
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), want + "\nSeed\r\n");
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), "zintra: settings are kept in " + want + "\n");
}

// The stand-in for the game in a scratch home: it tells where it runs and how that directory may be entered,
// saves both settings files as the game does, and then ends as ZINTRA_TEST_END says.
const QByteArray kScratchGame =
    "#!/bin/sh\n"
    "trap 'exit 65' HUP\n"
    "trap 'exit 66' INT\n"
    "trap 'exit 79' TERM\n"
    "pwd\n"
    "stat -c %a .\n"
    "head -n 1 zintra.ini\n"
    "printf 'Saved\\r\\n' > zintra.ini\n"
    "printf 'volume=50\\n' > zintra-extra.ini\n"
    "case \"$ZINTRA_TEST_END\" in\n"
    "  wait) echo ready; while :; do sleep 0.02; done ;;\n"
    "  kill) kill -KILL $$ ;;\n"
    "esac\n"
    "exit 7\n";

void TestLauncher::scratchHomeWithoutOne_data() {
    QTest::addColumn<bool>("homeSet");   // HOME set, to a regular file where no home can be made; else unset
    QTest::addColumn<bool>("tmpThere");  // TMPDIR exists
    QTest::addColumn<QString>("end");    // what the game does after saving: "", "wait" or "kill"
    QTest::addColumn<int>("signal");     // sent to the launcher once the game waits
    QTest::addColumn<int>("exitCode");   // -1: the launcher ends by a signal

    QTest::newRow("no HOME") << false << true << "" << 0 << 7;
    QTest::newRow("the home cannot be made") << true << true << "" << 0 << 7;
    QTest::newRow("SIGTERM passed on") << false << true << "wait" << SIGTERM << 79;
    QTest::newRow("SIGINT passed on") << false << true << "wait" << SIGINT << 66;
    QTest::newRow("SIGHUP passed on") << true << true << "wait" << SIGHUP << 65;
    QTest::newRow("the game killed") << false << true << "kill" << 0 << -1;
    QTest::newRow("no scratch directory either") << false << false << "" << 0 << 1;
}

// Without a home of the player's, the game runs in a private scratch copy: what it saves never reaches the
// installed files, the copy is gone when the game ends however it ends, and the game's end is the launcher's.
void TestLauncher::scratchHomeWithoutOne() {
    QFETCH(bool, homeSet);
    QFETCH(bool, tmpThere);
    QFETCH(QString, end);
    QFETCH(int, signal);
    QFETCH(int, exitCode);

    const fs::path base = root() / "scratch" / QTest::currentDataTag();
    const fs::path command = installWithGame(base / "prefix", kScratchGame);
    const fs::path data = base / "prefix" / ZINTRA_INSTALL_DATADIR;
    const fs::path tmp = base / "tmp";
    if (tmpThere) fs::create_directories(tmp);
    writeFile(base / "home", "not a directory");

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_DATA_HOME");
    if (homeSet)
        env.insert("HOME", QString::fromStdString((base / "home").string()));
    else
        env.remove("HOME");
    env.insert("TMPDIR", QString::fromStdString(tmp.string()));
    env.insert("ZINTRA_TEST_END", end);
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(command.string()), {});
    QVERIFY(p.waitForStarted(10000));
    QByteArray out;
    if (signal) {
        QVERIFY(QTest::qWaitFor(
            [&] {
                p.waitForReadyRead(100);
                out += p.readAllStandardOutput();
                return out.contains("ready");
            },
            10000));
        QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
    }
    QVERIFY(p.waitForFinished(10000));
    out += p.readAllStandardOutput();
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (exitCode < 0) {
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
    }

    // The installed files are as they were, and nothing was added to them.
    QCOMPARE(readAll(data / "zintra.ini"), kSeed);
    QCOMPARE(leftovers(data), QStringList());
    if (!tmpThere) {
        QCOMPARE(out, QByteArray());
        QVERIFY2(err.contains("cannot make a scratch directory in " + QString::fromStdString(tmp.string())),
                 qPrintable(err));
        return;
    }
    QVERIFY2(err.contains("settings will not be kept"), qPrintable(err));
    const QList<QByteArray> lines = out.split('\n');
    QVERIFY2(lines.size() >= 3, out.constData());
    const fs::path ran = lines[0].toStdString();
    QCOMPARE(QString::fromStdString(ran.parent_path().string()), QString::fromStdString(tmp.string()));
    QVERIFY(ran.filename().string().starts_with("zintra."));
    QCOMPARE(lines[1], QByteArray("700"));
    QCOMPARE(lines[2], QByteArray("Seed\r"));  // the installed settings, copied
    // The scratch home is gone, with the settings saved in it.
    QVERIFY(!fs::exists(ran));
    QVERIFY(fs::is_empty(tmp));
}

void TestLauncher::gameWithoutDisplaySaysSoInOneLine_data() {
    QTest::addColumn<QString>("display");  // empty: unset
    QTest::addColumn<QString>("qpa");      // empty: unset
    QTest::addColumn<QString>("rules");    // QT_LOGGING_RULES; empty: unset
    QTest::addColumn<QString>("said");     // the start of the one line; empty: nothing is said

    QTest::newRow("no DISPLAY") << ""
                                << ""
                                << ""
                                << "zintra.display: no display to open the windows on (DISPLAY is not set)\n";
    QTest::newRow("a display that does not answer")
        << ":987"
        << ""
        << ""
        << "zintra.display: cannot open the windows on the display \":987\"";
    QTest::newRow("a platform Qt does not have") << ""
                                                 << "nowhere"
                                                 << ""
                                                 << "zintra.display: cannot open the windows";
    // Said from inside the handler that holds Qt's messages back, and still silenced by the category's rule.
    QTest::newRow("the display's lines silenced") << ":987"
                                                  << ""
                                                  << "zintra.display.warning=false"
                                                  << "";
}

// The game itself, started without a way to show its windows: one line and status 1, not Qt's abort.
void TestLauncher::gameWithoutDisplaySaysSoInOneLine() {
    QFETCH(QString, display);
    QFETCH(QString, qpa);
    QFETCH(QString, rules);
    QFETCH(QString, said);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_LOGGING_RULES", "QT_MESSAGE_PATTERN"})
        env.remove(QString::fromLatin1(name));
    if (!display.isEmpty()) env.insert("DISPLAY", display);
    if (!qpa.isEmpty()) env.insert("QT_QPA_PLATFORM", qpa);
    if (!rules.isEmpty()) env.insert("QT_LOGGING_RULES", rules);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZINTRA_GAME), {});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (said.isEmpty()) {
        QCOMPARE(err, QString());
    } else {
        QCOMPARE(err.count(u'\n'), 1);
        QVERIFY2(err.startsWith(said), qPrintable(err));
    }
}

void TestLauncher::signalEndsTheGameKeepingItsMatch_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("playMs");  // how long the match runs first; its first tick comes after two seconds
    QTest::newRow("SIGTERM, its first ticks played") << SIGTERM << 2500;
    QTest::newRow("SIGINT, before the first serve") << SIGINT << 0;
    QTest::newRow("SIGHUP, before the first serve") << SIGHUP << 0;
}

// The game itself, with a match at one keyboard under way, ended from outside as a logout, Ctrl+C or a closed
// terminal end it: it ends as its own «Выход» does, with status 0, the match kept in replays/ and the
// settings file whole, nothing left beside it.
void TestLauncher::signalEndsTheGameKeepingItsMatch() {
    QFETCH(int, signal);
    QFETCH(int, playMs);
    const fs::path dir = root() / "signal" / QTest::currentDataTag();
    const fs::path build = fs::path(ZINTRA_GAME).parent_path();
    fs::create_directories(dir);
    for (const char *n : {"standart.ini", "image", "sound"}) fs::create_symlink(build / n, dir / n);
    fs::copy_file(build / "standart.ini", dir / "zintra.ini");
    const QByteArray settings = readAll(dir / "zintra.ini");

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZINTRA_SOUND_DEVICE", "none");
    env.insert("ZINTRA_TEST_MATCH", "1");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(dir.string()));
    p.start(QStringLiteral(ZINTRA_GAME), {});
    QVERIFY(p.waitForStarted(10000));
    QByteArray out;
    QVERIFY(QTest::qWaitFor(
        [&] {
            p.waitForReadyRead(100);
            out += p.readAllStandardOutput();
            return out.contains("match under way");
        },
        10000));
    QTest::qWait(playMs);
    QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    const QStringList replays =
        QDir(QString::fromStdString((dir / "replays").string())).entryList({"*.zrp"}, QDir::Files);
    QCOMPARE(replays.size(), 1);
    const auto replay = readReplayFile(QString::fromStdString((dir / "replays").string()) + '/' + replays[0]);
    QVERIFY(std::holds_alternative<Replay>(replay));
    QCOMPARE(std::get<Replay>(replay).setup.kind, ReplayKind::Local);
    QCOMPARE(std::get<Replay>(replay).ticks > 0, playMs > 0);
    QCOMPARE(readAll(dir / "zintra.ini"), settings);
    QCOMPARE(leftovers(dir), QStringList({"replays"}));
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
