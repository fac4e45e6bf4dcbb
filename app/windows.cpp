#include "app/windows.h"

#include "app/creditswindow.h"
#include "app/helpdialog.h"
#include "app/language.h"
#include "app/netgamewindow.h"
#include "app/newmatchdialog.h"
#include "app/optionswindow.h"
#include "app/replayswindow.h"
#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "match/networkmatch.h"
#include "match/scorepanel.h"
#include "match/wording.h"
#include "platform/core/errors.h"
#include "platform/core/integers.h"
#include "platform/core/messages.h"
#include "platform/sound/waveplayer.h"
#include "platform/text/cp1251.h"
#include "rules/replay.h"
#include "settings/extras.h"
#include "settings/keylines.h"

#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

Windows *g_windows = nullptr;

NetGameSetup netGameSetup(const settings::SettingsLines &lines) {
    NetGameSetup setup;
    setup.name = platform::toCp1251(lines.line(settings::kPlayer1Name));
    setup.court = lines.line(settings::kCourt) == settings::kSand ? net::Court::Sand : net::Court::Grass;
    if (const auto delay = platform::parseInt(lines.line(settings::kDelay)))
        setup.swingDelay = std::uint8_t(std::clamp(*delay, 0, net::kMaxSwingDelay));
    // A second game on the same computer, for trying it out: another port, given from outside.
    bool ok = false;
    const uint port = qEnvironmentVariableIntValue("ZINTRA_NET_PORT", &ok);
    if (ok && port > 0 && port <= 65535) setup.port = std::uint16_t(port);
    return setup;
}

void playNetworkMatch(Windows &w, std::unique_ptr<net::Session> session, const net::Agreement &agreement) {
    netplay::LocalSide side;
    side.keys = settings::readKeyLines(settings::kFileName);
    side.soundOn = w.settings.line(settings::kSound) != settings::kSoundOff;
    // The device opens during the two seconds before the first serve, as in a match on one computer.
    platform::openSoundOutput();
    // A second match on the same connection starts from the title the end brought back.
    w.title->hide();
    w.title->resumeButton->setEnabled(true);
    w.panel->clearPoints();
    // The names as they came, plain text; the host's is player 1's.
    const auto [host, guest] = netplay::shownNames(agreement);
    w.court->showNames(host, guest);
    w.panel->markServer(agreement.firstServer == 0 ? 1 : 2);
    w.court->showCourt(agreement.court == net::Court::Grass);
    // It goes by itself once both sides are done with it, or with the court.
    auto *match = new netplay::NetworkMatch(std::move(session), agreement, side, *w.court);
    match->setParent(w.court);
    // Both players may play again on the same connection, each match its own record.
    match->offerRematch([&w](std::unique_ptr<net::Session> again, const net::Agreement &terms) {
        platform::guarded(w.court, "startMatch",
                          [&w, &again, &terms] { playNetworkMatch(w, std::move(again), terms); });
    });
    w.court->play(*match);
    // The waits are the match's own, in ticks: the court's timer runs at its pace throughout.
    w.court->setTimerInterval(1);
    w.panel->show();
    w.court->show();
    w.court->syncView();
}

void startNetworkMatch(Windows &w, NetGameWindow *window, const net::Agreement &agreement) {
    std::unique_ptr<net::Session> session = window->takeSession();
    window->deleteLater();
    if (!session) {
        w.title->show();
        return;
    }
    playNetworkMatch(w, std::move(session), agreement);
}

// A replay from the list, on the court; the list comes back when it ends or Escape ends it.
void playFromList(Windows &w, const QString &path) {
    const auto replay = readReplayFile(path);
    if (const auto *refusal = std::get_if<ReplayRefusal>(&replay)) {
        platform::showErrorBox(platform::kAppTitle, refusalText(*refusal));
        w.replays->refresh();
        return;
    }
    w.replays->hide();
    w.court->playReplay(std::get<Replay>(replay), [&w] {
        // After the court is done with the replay, which is still the caller.
        QMetaObject::invokeMethod(
            w.replays,
            [&w] {
                w.panel->hide();
                w.court->hide();
                platform::closeSoundOutput();
                w.replays->show();
            },
            Qt::QueuedConnection);
    });
}

void wire(Windows &w) {
    QObject::connect(w.title, &TitleWindow::newMatchWanted, w.newMatch, &QWidget::show);
    QObject::connect(w.title, &TitleWindow::optionsWanted, w.options, &QWidget::show);
    QObject::connect(w.title, &TitleWindow::creditsWanted, w.credits, [&w] { w.credits->exec(); });
    QObject::connect(w.title, &TitleWindow::resumeWanted, w.court, &CourtWindow::resume);
    QObject::connect(w.title, &TitleWindow::helpWanted, w.title, [](QWidget *over) { showHelp(over); });
    QObject::connect(w.court, &CourtWindow::helpWanted, w.court, [](QWidget *over) { showHelp(over); });
    QObject::connect(w.court, &CourtWindow::titleWanted, w.title, &QWidget::show);
    QObject::connect(w.court, &CourtWindow::resumeAvailable, w.title->resumeButton, &QWidget::setEnabled);
    QObject::connect(w.newMatch, &NewMatchDialog::titleWanted, w.title, &QWidget::show);
    QObject::connect(w.newMatch, &NewMatchDialog::resumeAvailable, w.title->resumeButton,
                     &QWidget::setEnabled);
    QObject::connect(w.newMatch, &NewMatchDialog::networkWanted, w.title, [&w] { openNetworkGame(w); });
    QObject::connect(w.options, &OptionsWindow::titleWanted, w.title, &QWidget::show);
    QObject::connect(w.title, &TitleWindow::replaysWanted, w.replays, [&w] { openReplays(w, false); });
    QObject::connect(w.replays, &ReplaysWindow::playWanted, w.replays,
                     [&w](const QString &path) { playFromList(w, path); });
    QObject::connect(w.replays, &ReplaysWindow::closed, w.title, [&w] {
        if (w.replaysAlone)
            QCoreApplication::quit();
        else
            w.title->show();
    });
}

}  // namespace

void openNetworkGame(Windows &w) {
    auto *window = new NetGameWindow(netGameSetup(w.settings));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(window, &NetGameWindow::cancelled, window, [&w, window] {
        window->deleteLater();
        w.title->show();
    });
    QObject::connect(
        window, &NetGameWindow::established, window, [&w, window](const net::Agreement &agreement) {
            platform::guarded(w.court, "startMatch",
                              [&w, window, &agreement] { startNetworkMatch(w, window, agreement); });
        });
    window->show();
}

void openReplays(Windows &w, bool alone) {
    w.replaysAlone = alone;
    w.replays->setMatchWaiting(w.title->resumeButton->isEnabled());
    w.replays->show();
    w.replays->raise();
    w.replays->activateWindow();
}

void createWindows() {
    // The windows are worded as they are made, in the language the options last saved.
    useLanguage(settings::loadExtras().language);
    g_windows = new Windows;
    Windows &w = *g_windows;
    w.title = new TitleWindow(w.settings);
    w.panel = new ScorePanel();
    w.court = new CourtWindow(*w.panel);
    w.newMatch = new NewMatchDialog(*w.court, *w.panel, w.settings);
    w.options = new OptionsWindow();
    w.credits = new CreditsWindow();
    w.replays = new ReplaysWindow();
    wire(w);
}

void destroyWindows() {
    if (!g_windows) return;
    Windows &w = *g_windows;
    delete w.replays;
    delete w.credits;
    delete w.options;
    delete w.newMatch;
    // The court before its panel, which it reaches while it goes.
    delete w.court;
    delete w.panel;
    delete w.title;
    delete g_windows;
    g_windows = nullptr;
}

Windows &windows() {
    return *g_windows;
}
