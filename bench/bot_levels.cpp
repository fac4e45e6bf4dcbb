// How beatable each strength of the bot is: 200 whole matches per strength against a scripted player 1 who
// walks under the ball and strikes when it comes into his reach, pressing his bound keys as a person can,
// no faster than one key every few ticks. He stands under the ball only as well as a person does: for each
// ball he means to meet it somewhere on his racket, off its centre by up to kAimError pixels. The matches
// are started from the menu with the strength in the settings beside zintra.ini, and the tick is called
// directly, so they run faster than they would be played. Prints, per strength, the share of the points
// player 1 won, the matches each side won, and the shots of the average rally (serves and returns of both
// sides); it asserts nothing. Run from the build directory; ZINTRA_BOT_MATCHES sets the number of matches.

#include "tests/fixture.h"
#include "app/titlewindow.h"
#include "app/windows.h"
#include "match/courtwindow.h"
#include "app/newmatchdialog.h"
#include "platform/core/log.h"
#include "platform/core/messages.h"
#include "platform/core/random.h"
#include "settings/extras.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int kDefaultMatches = 200;
constexpr int kKeyGap = 4;                 // ticks between two keys of his: 60 ms, some 16 keys a second
constexpr int kAimError = 20;              // how far off his racket's centre he means to meet a ball
constexpr int kTicksPerMatchCap = 400000;  // some hundred minutes of play: a match that runs longer is cut

// A plain copy of what a match reads from its working directory.
void copyInto(const QDir &from, const QDir &to, const QString &name) {
    QFile src(from.filePath(name)), dst(to.filePath(name));
    if (src.open(QIODevice::ReadOnly) && dst.open(QIODevice::WriteOnly | QIODevice::Truncate))
        dst.write(src.readAll());
}

void copyFolder(const QDir &from, const QDir &to, const QString &name) {
    QDir().mkpath(to.filePath(name));
    const QDir src(from.filePath(name));
    for (const QString &file : src.entryList(QDir::Files)) copyInto(src, QDir(to.filePath(name)), file);
}

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform cannot raise a window and says so at every show: lines that tell nothing here.
void withoutRaiseNotes(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtWarningMsg && text == QStringLiteral("This plugin does not support raise()")) return;
    defaultHandler(type, context, text);
}

bool inReach(int ballTop, int figureTop) {
    return figureTop - 17 <= ballTop && ballTop <= figureTop + 17;
}

class Player {
  public:
    explicit Player(std::uint32_t seed) : rng_(seed) {}

    // One look at the court before a tick: at most one key.
    void play() {
        const Match &f = played();
        ++sinceKey_;
        const bool coming = f.ballDY > 0;
        if (coming && !wasComing_) aim_ = std::uniform_int_distribution<int>(-kAimError, kAimError)(rng_);
        wasComing_ = coming;
        const bool resting = f.ballDX == 0 && f.ballDY == 0 && f.spin == 0;
        if (resting && f.ball.Top == 568) {
            press(f.sides[0].keys.hit);  // his serve
            return;
        }
        if (coming && inReach(f.ball.Top, f.sides[0].racketRight.Top)) {
            press(f.sides[0].keys.hit);
            return;
        }
        // Under the ball: its centre where he means to meet it, within half a step.
        const int target = f.ball.Left + 6 - 33 - aim_;
        const int step = f.sides[0].racketRight.Left < target - 5 ? 10 : f.sides[0].racketRight.Left > target + 5 ? -10 : 0;
        if (step != f.sides[0].dx) press(step > 0 ? f.sides[0].keys.right : step < 0 ? f.sides[0].keys.left : f.sides[0].keys.stop);
    }

  private:
    std::mt19937 rng_;
    int aim_ = 0;
    bool wasComing_ = false;
    int sinceKey_ = kKeyGap;

    void press(platform::AnsiChar key) {
        if (sinceKey_ < kKeyGap) return;
        sinceKey_ = 0;
        courtWindow().keyTyped(key);
    }
};

struct Figures {
    qint64 points[3] = {0, 0, 0};
    qint64 shots = 0;
    int wins[3] = {0, 0, 0};  // drawn, player 1, the bot
    int cut = 0;
    qint64 ticks = 0;
};

void playMatch(std::uint32_t seed, Figures &figures) {
    title().newMatchClicked();
    newMatch().botChoice->setChecked(true);
    platform::RandSeed = seed;
    newMatch().playClicked();
    Player player(seed);
    const Match &f = played();
    int won[3] = {0, 0, 0};
    int games[3] = {0, 0, 0};
    int ticks = 0;
    for (; ticks < kTicksPerMatchCap && courtWindow().isVisible(); ++ticks) {
        const int dyBefore = f.ballDY;
        const int points1 = f.sides[0].points, points2 = f.sides[1].points, played = f.pointsPlayed;
        player.play();
        const int top = f.ball.Top + f.ballDY;
        const int winner = top < 0 ? 1 : top > 600 ? 2 : 0;
        courtWindow().timerTick();
        if (winner != 0) {
            ++won[winner];
            if (played == 5) {
                const int p1 = points1 + (winner == 1), p2 = points2 + (winner == 2);
                if (p1 >= p2) ++games[1];
                if (p2 >= p1) ++games[2];
            }
            if (f.ballDY != 0) ++figures.shots;  // the exact bot serves in the tick of the point
        } else if (f.ballDY != 0 && (dyBefore == 0 || (dyBefore > 0) != (f.ballDY > 0))) {
            ++figures.shots;
        }
        QCoreApplication::sendPostedEvents();
    }
    figures.ticks += ticks;
    if (courtWindow().isVisible()) {
        ++figures.cut;
        courtWindow().close();
        title().show();
        return;
    }
    figures.points[1] += won[1];
    figures.points[2] += won[2];
    ++figures.wins[games[1] > games[2] ? 1 : games[2] > games[1] ? 2 : 0];
    QCoreApplication::processEvents();
}

QString nameOf(settings::BotStrength strength) {
    switch (strength) {
        case settings::BotStrength::Exact:
            return QStringLiteral("Точный");
        case settings::BotStrength::Strong:
            return QStringLiteral("Сильный");
        case settings::BotStrength::Medium:
            return QStringLiteral("Средний");
        case settings::BotStrength::Easy:
            return QStringLiteral("Лёгкий");
    }
    return {};
}

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZINTRA_SOUND_DEVICE", "none");
    QApplication app(argc, argv);
    defaultHandler = qInstallMessageHandler(withoutRaiseNotes);
    bool ok = false;
    const int envMatches = qEnvironmentVariableIntValue("ZINTRA_BOT_MATCHES", &ok);
    const int matches = ok && envMatches > 0 ? envMatches : kDefaultMatches;

    // A working directory of its own, so that the strength's settings file stays out of the build's.
    const QDir build = QDir::current();
    if (!build.exists(QStringLiteral("zintra.ini")) || !build.exists(QStringLiteral("image"))) {
        qCWarning(platform::logFiles,
                  "bot_levels: no zintra.ini and image/ here; run it from the build directory");
        return 1;
    }
    QTemporaryDir work;
    const QDir dir(work.path());
    copyFolder(build, dir, QStringLiteral("image"));
    copyFolder(build, dir, QStringLiteral("sound"));
    copyInto(build, dir, QStringLiteral("standart.ini"));
    copyInto(build, dir, QStringLiteral("zintra.ini"));
    QDir::setCurrent(dir.path());
    platform::setBoxHook([](const platform::Box &) { return true; });

    createWindows();
    title().show();
    std::printf("%-8s %8s %8s %22s %8s %10s %6s\n", "strength", "points", "won %",
                "matches won (1 : bot : =)", "rally", "ticks/pt", "cut");
    for (settings::BotStrength strength : {settings::BotStrength::Exact, settings::BotStrength::Strong,
                                           settings::BotStrength::Medium, settings::BotStrength::Easy}) {
        settings::Extras extras;
        extras.bot = strength;
        if (settings::saveExtras(extras)) return 1;
        Figures figures;
        QElapsedTimer clock;
        clock.start();
        for (int m = 1; m <= matches; ++m) playMatch(std::uint32_t(m), figures);
        const qint64 points = figures.points[1] + figures.points[2];
        std::printf("%s %8lld %8.1f %10d : %3d : %3d %12.2f %10.1f %6d   (%.1f s)\n",
                    qPrintable(nameOf(strength).leftJustified(8)), points,
                    points ? 100.0 * figures.points[1] / points : 0.0, figures.wins[1], figures.wins[2],
                    figures.wins[0], points ? double(figures.shots) / points : 0.0,
                    points ? double(figures.ticks) / points : 0.0, figures.cut, clock.elapsed() / 1000.0);
        std::fflush(stdout);
    }
    destroyWindows();
    platform::setBoxHook({});
    QDir::setCurrent(build.path());
    return 0;
}
