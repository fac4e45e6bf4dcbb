#include "app/windows.h"

#include "app/newmatchdialog.h"
#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "match/wording.h"
#include "platform/core/endsignals.h"
#include "platform/core/errors.h"
#include "platform/core/messages.h"
#include "platform/sound/waveplayer.h"
#include "platform/text/replacefile.h"
#include "platform/ui/display.h"
#include "rules/replay.h"
#include "settings/extras.h"

#include <QApplication>
#include <QRadioButton>
#include <QStringList>

#include <malloc.h>
#include <cstdio>
#include <optional>

namespace {

// A match of two players at this keyboard, started as «Новая игра» › «Два игрока» › «Играть» starts one,
// and said on standard output: for the tests that end the game from outside while a match is under way.
void startMatchAtOnce() {
    Windows &w = windows();
    w.title->newMatchClicked();
    w.newMatch->twoPlayersChoice->setChecked(true);
    w.newMatch->playClicked();
    std::fputs("match under way\n", stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char *argv[]) {
    // A fixed trim threshold keeps the heap from holding freed picture buffers, and one arena serves the few
    // threads Qt and the sound output start, which allocate little: both hold the match's memory down.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 1);
    platform::reportWritesPastTheSizeLimit();
    // The court, the score panel above it and the credits stand at fixed places, which Wayland does not
    // allow a window to take: unless the user chose a platform, use X11 (XWayland) where there is one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (!platform::displaySet()) return 1;
    platform::paintOverTheConnection();
    std::optional<platform::DisplayStart> displayStart(std::in_place);
    QApplication app(argc, argv);
    displayStart.reset();
    QApplication::setApplicationName(QStringLiteral("Zintra"));
    // Only closing the title window ends the program, never the closing of a message box.
    QApplication::setQuitOnLastWindowClosed(false);
    // A logout, a shutdown, Ctrl+C or a closed terminal end the game as «Выход» does, without its question:
    // the event loops end (a box's too), and the windows go below, the match under way with them, which
    // keeps its record and tells a network partner. Other windows than the title may be open, so the loops
    // are ended at once rather than by closing every window, which would bring the title back.
    const platform::EndSignals endSignals([](int) { QCoreApplication::exit(0); });
    // zintra --replay FILE plays a recorded match in the court and the score panel, then ends; zintra
    // --replay alone opens the list of replays, and closing it ends the program.
    const QStringList args = QCoreApplication::arguments();
    const qsizetype replayAt = args.indexOf(QStringLiteral("--replay"));
    const bool replayList = replayAt > 0 && replayAt + 1 >= args.size();
    createWindows();
    // The volume of «Дополнительно» holds from the first match on; a missing file is the full volume.
    platform::setSoundVolume(settings::loadExtras().volume);
    if (replayList) {
        openReplays(windows(), true);
    } else if (replayAt > 0) {
        const auto replay = readReplayFile(args[replayAt + 1]);
        if (const auto *refusal = std::get_if<ReplayRefusal>(&replay)) {
            platform::showErrorBox(platform::kAppTitle, refusalText(*refusal));
            destroyWindows();
            return 1;
        }
        windows().court->playReplay(std::get<Replay>(replay), [] { QCoreApplication::quit(); });
    } else {
        windows().title->show();
        if (qEnvironmentVariableIsSet("ZINTRA_TEST_MATCH")) startMatchAtOnce();
    }
    // A signal answered in a box shown before the loop starts ends the program all the same.
    const int rc = endSignals.came() ? 0 : QApplication::exec();
    destroyWindows();
    return rc;
}
