#include "match/netplay.h"

#include "app/Titul.h"
#include "app/netgame.h"
#include "match/Game.h"
#include "match/netkeys.h"
#include "match/schet.h"
#include "platform/core/errors.h"
#include "platform/core/integers.h"
#include "platform/core/log.h"
#include "platform/core/messages.h"
#include "platform/sound/waveplayer.h"
#include "settings/layout.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace netplay {

namespace {

NetMatch *g_current = nullptr;

QString settingsLine(int line) {
    return Form1->Memo1[settings::index(line)];
}

NetGameSetup setupFromSettings() {
    NetGameSetup setup;
    setup.name = platform::toCp1251(settingsLine(settings::kPlayer1Name));
    setup.court = settingsLine(settings::kCourt) == settings::kSand ? net::Court::Sand : net::Court::Grass;
    if (const auto delay = platform::parseInt(settingsLine(settings::kDelay)))
        setup.swingDelay = std::uint8_t(std::clamp(*delay, 0, net::kMaxSwingDelay));
    // A second game on the same computer, for trying it out: another port, given from outside.
    bool ok = false;
    const uint port = qEnvironmentVariableIntValue("ZINTRA_NET_PORT", &ok);
    if (ok && port > 0 && port <= 65535) setup.port = std::uint16_t(port);
    return setup;
}

void startMatch(NetGameWindow *window, const net::Agreement &agreement) {
    std::unique_ptr<net::Session> session = window->takeSession();
    window->deleteLater();
    if (!session) {
        Form1->show();
        return;
    }
    // The device opens during the two seconds before the first serve, as in a match on one computer.
    platform::openSoundOutput();
    Form1->CheckBox1.Checked = false;
    Form1->BitBtn1->setEnabled(true);
    for (QLabel *cell :
         {Form5->Label3, Form5->Label4, Form5->Label5, Form5->Label6, Form5->Label7, Form5->Label8})
        cell->setText(QStringLiteral("0"));
    // The names as they came, plain text; the host's is player 1's.
    const QString host = platform::fromCp1251(agreement.hostName);
    const QString guest = platform::fromCp1251(agreement.guestName);
    Form5->Label1->setText(host);
    Form5->Label2->setText(guest);
    Form2->ln1.Caption = host;
    Form2->ln2.Caption = guest;
    (agreement.firstServer == 0 ? Form5->RadioButton1 : Form5->RadioButton2)->setChecked(true);
    Form2->Image1.Visible = agreement.court == net::Court::Grass;
    Form2->Image2.Visible = agreement.court == net::Court::Sand;
    new NetMatch(std::move(session), agreement);
    // The waits are the match's own, in ticks: the court's timer runs at its pace throughout.
    Form2->Timer1.setInterval(1);
    Form5->show();
    Form2->show();
    Form2->syncView();
}

}  // namespace

Match startingMatch(const net::Agreement &agreement) {
    Match m;
    // Both sides count the waits in ticks, so the two games wait alike whatever their timers do.
    m.waitsInTicks = true;
    m.bot = false;
    // Both run the same match: the sound is on in the value, and each side's own setting decides whether
    // it hears it.
    m.sound.Checked = true;
    const settings::KeyBindings &k = agreedBindings();
    Match::AnsiChar *keys[] = {&m.keyUp1,     &m.keyDown1,     &m.keyLeft1,     &m.keyRight1,     &m.keyStop1,
                               &m.keyHit1,    &m.keyMirror1,   &m.keySpinLeft1, &m.keySpinRight1, &m.keyUp2,
                               &m.keyDown2,   &m.keyLeft2,     &m.keyRight2,    &m.keyStop2,      &m.keyHit2,
                               &m.keyMirror2, &m.keySpinLeft2, &m.keySpinRight2};
    for (std::size_t i = 0; i < k.size(); ++i) *keys[i] = k[i];
    m.server = agreement.firstServer == 0 ? 0 : 1;
    rules::resetRally(m);
    m.ball.Top = m.server == 0 ? 568 : 40;
    m.animDelay = std::clamp(int(agreement.swingDelay), 0, net::kMaxSwingDelay);
    m.animDelayValid = true;
    m.gameNo = 1;
    m.gameShown = 1;
    // The two seconds before the first serve.
    m.interval = 2000;
    m.waitTicks = kServeWaitTicks;
    return m;
}

void NetMatch::onTick(std::uint32_t tick, net::TickRun run, const Match &after) {
    const bool first = run == net::TickRun::Confirmed || run == net::TickRun::Predicted;
    const bool confirmed =
        run == net::TickRun::Confirmed || run == net::TickRun::Corrected || run == net::TickRun::Kept;
    for (const MatchEvent &e : after.events) {
        if (e.kind == MatchEventKind::Sound) {
            // This side's own strokes sound at once; the partner's once its keys are known.
            const bool mine = e.a == local_ + 1;
            if ((mine ? first : confirmed) && soundOn_) Form2->carryOut(e);
            continue;
        }
        // Everything else follows the confirmed match only: the score, the end.
        if (confirmed) confirmedEvents_.push_back(e);
    }
    if (confirmed) {
        lastConfirmedTick_ = tick;
        for (const MatchEvent &e : after.events)
            if (e.kind == MatchEventKind::MatchOver) {
                endTicks_ = tick + 1;
                endSum_ = matchChecksum(after);
            }
        if (recorder_ && !recorder_->full()) recorder_->tick(rollback_.knownInput(tick), after);
    }
}

void NetMatch::show() {
    // The window paints from the engine's current match.
    static_cast<Match &>(*Form2) = rollback_.state();
    Form2->followValue();
    std::vector<MatchEvent> events;
    events.swap(confirmedEvents_);
    bool over = false;
    for (const MatchEvent &e : events) over = over || e.kind == MatchEventKind::MatchOver;
    if (over) {
        const auto stats = rollback_.stats();
        // The confirmed match as its last tick left it, which both sides must have alike.
        qCInfo(platform::logNet, "match over: checksum %016llx after %u ticks",
               static_cast<unsigned long long>(endSum_), endTicks_);
        qCInfo(platform::logNet,
               "rollback figures: %llu rollbacks, %llu ticks run again, deepest %u, %llu stalls, %llu skips, "
               "%llu checksums compared, input delay %d, round trip %d ms",
               static_cast<unsigned long long>(stats.rollbacks),
               static_cast<unsigned long long>(stats.rolledTicks), stats.maxDepth,
               static_cast<unsigned long long>(stats.stalls), static_cast<unsigned long long>(stats.skips),
               static_cast<unsigned long long>(stats.checksumsCompared), rollback_.inputDelay(),
               rollback_.roundTripMs());
        // The court's timer stops before the end's box, whose loop would run it on; the record is
        // written before the box too, so that it is there whenever the game is left.
        over_ = true;
        saveRecording();
        if (g_current == this) g_current = nullptr;
        Form2->Timer1.setInterval(0);
        keepAlive_.start();
        if (session_) session_->send(net::End{net::EndReason::Finished});
    }
    const Busy busy(*this);
    for (const MatchEvent &e : events) {
        switch (e.kind) {
            case MatchEventKind::ScoreCell:
            case MatchEventKind::ServerMark:
            case MatchEventKind::MatchOver:
            case MatchEventKind::ResumeOff:
            case MatchEventKind::PanelHidden:
            case MatchEventKind::CourtClosed:
            case MatchEventKind::TitleShown:
                Form2->carryOut(e);
                break;
            default:
                // The pictures and the captions follow the value itself; the timer keeps its pace, since
                // the waits are counted in ticks; the sounds were carried out as the ticks ran.
                break;
        }
    }
    if (!over) Form2->syncView(TForm2::Paint::Now);
    if (over) finish();
}

NetMatch::Busy::Busy(NetMatch &m) : m_(m) {
    ++m_.busy_;
}

NetMatch::Busy::~Busy() {
    if (--m_.busy_ == 0 && m_.finishWanted_) {
        m_.finishWanted_ = false;
        m_.finish();
    }
}

void openNetworkGame() {
    auto *window = new NetGameWindow(setupFromSettings());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(window, &NetGameWindow::cancelled, window, [window] {
        window->deleteLater();
        Form1->show();
    });
    QObject::connect(window, &NetGameWindow::established, window, [window](const net::Agreement &agreement) {
        platform::guarded(Form2, "startMatch", [window, &agreement] { startMatch(window, agreement); });
    });
    window->show();
}

NetMatch *NetMatch::current() {
    return g_current;
}

NetMatch::NetMatch(std::unique_ptr<net::Session> session, const net::Agreement &agreement)
    : session_(std::move(session)),
      agreement_(agreement),
      local_(agreement.role == net::Role::Host ? 0 : 1),
      rollback_(startingMatch(agreement),
                net::RollbackOptions{local_, net::inputDelayFor(agreement.roundTripMs), agreement.roundTripMs,
                                     platform::kTickPeriodMs}) {
    g_current = this;
    ReplaySetup setup;
    setup.kind = ReplayKind::Network;
    setup.version = replayProgramVersion();
    setup.name1 = platform::fromCp1251(agreement.hostName);
    setup.name2 = platform::fromCp1251(agreement.guestName);
    setup.grass = agreement.court == net::Court::Grass;
    recorder_ = std::make_unique<MatchRecorder>(rollback_.state(), setup);
    own_ = settings::readKeyLines(settings::kFileName);
    soundOn_ = Form1->Memo1[settings::index(settings::kSound)] != settings::kSoundOff;
    connect(session_.get(), &net::Session::received, this, &NetMatch::received);
    connect(session_.get(), &net::Session::failed, this, &NetMatch::failed);
    keepAlive_.setInterval(platform::kTickPeriodMs);
    connect(&keepAlive_, &QTimer::timeout, this, &NetMatch::send);
    qCInfo(platform::logNet, "network match as %s, round trip %d ms, input delay %d",
           local_ == 0 ? "host" : "guest", agreement.roundTripMs, rollback_.inputDelay());
}

NetMatch::~NetMatch() {
    if (g_current == this) g_current = nullptr;
}

bool NetMatch::binds(platform::AnsiChar c) const {
    return std::find(own_.begin(), own_.begin() + settings::kKeysPerPlayer, c) !=
           own_.begin() + settings::kKeysPerPlayer;
}

std::optional<platform::PadBindings> NetMatch::padBindings(int player) const {
    if (player != 1) return std::nullopt;
    return platform::PadBindings{own_[0], own_[1], own_[2], own_[3], own_[4],
                                 own_[5], own_[6], own_[7], own_[8]};
}

void NetMatch::keyTyped(platform::AnsiChar c) {
    if (over_ || paused_) return;
    if (c == 27) {
        pause();
        return;
    }
    for (const platform::AnsiChar k : agreedKeys(c, own_, local_)) rollback_.addLocalKey(k);
}

void NetMatch::timerTick() {
    if (over_) return;
    if (paused_) return;
    if (leadLeft_ > 0) {
        --leadLeft_;
        send();
        return;
    }
    rollback_.advance(
        [this](std::uint32_t tick, net::TickRun run, const Match &after) { onTick(tick, run, after); });
    send();
    if (const auto at = rollback_.mismatch()) {
        qCWarning(platform::logNet, "the two games differ after %u ticks", *at);
        stop(QStringLiteral("Игры разошлись: матч остановлен."), net::EndReason::Desync);
        return;
    }
    show();
}

void NetMatch::send() {
    if (!session_) return;
    session_->send(rollback_.outgoing(session_->clockMs()));
    for (const net::Checksum &sum : rollback_.takeChecksums()) session_->send(sum);
}

void NetMatch::received(const net::Message &message) {
    if (const auto *in = std::get_if<net::Inputs>(&message)) {
        rollback_.receive(*in, session_->clockMs());
    } else if (const auto *sum = std::get_if<net::Checksum>(&message)) {
        rollback_.receive(*sum);
    } else if (std::holds_alternative<net::Pause>(message)) {
        partnerResumed_ = false;
        if (!paused_) enterPause();
    } else if (std::holds_alternative<net::Continue>(message)) {
        partnerResumed_ = true;
        if (paused_ && resumed_) startLead();
    } else if (const auto *end = std::get_if<net::End>(&message)) {
        partnerOver_ = true;
        if (end->reason == net::EndReason::Desync && !over_)
            stop(QStringLiteral("Игры разошлись: матч остановлен."), net::EndReason::Desync);
        else if (end->reason == net::EndReason::Left && !over_)
            stop(net::troubleText(net::Trouble::Lost), net::EndReason::Left);
        else if (over_)
            finish();
    }
}

void NetMatch::failed(net::Trouble) {
    session_.release()->deleteLater();
    // The partner finished its match and left: this side's end comes from its own ticks.
    if (partnerOver_ || over_) {
        finish();
        return;
    }
    stop(net::troubleText(net::Trouble::Lost), net::EndReason::Left);
}

void NetMatch::pause() {
    if (paused_ || over_) return;
    if (session_) session_->send(net::Pause{rollback_.tick()});
    enterPause();
}

void NetMatch::enterPause() {
    paused_ = true;
    resumed_ = false;
    leadLeft_ = 0;
    keepAlive_.start();
    showNote(QString());
    // As Escape in a match on one computer: the court goes, the title comes with «Продолжить».
    Form2->Timer1.setInterval(0);
    Form1->show();
    Form2->hide();
    Form5->hide();
}

void NetMatch::resume() {
    if (!paused_ || over_) return;
    resumed_ = true;
    if (session_) session_->send(net::Continue{rollback_.tick()});
    Form2->Timer1.setInterval(1);
    Form5->show();
    Form2->show();
    if (partnerResumed_)
        startLead();
    else
        showNote(QStringLiteral("Ждём второго игрока…"));
}

void NetMatch::startLead() {
    paused_ = false;
    resumed_ = false;
    partnerResumed_ = false;
    leadLeft_ = kLeadTicks;
    keepAlive_.stop();
    showNote(QString());
}

void NetMatch::showNote(const QString &text) {
    if (text.isEmpty()) {
        if (note_) note_->hide();
        return;
    }
    if (!note_) {
        note_ = new QLabel(Form2);
        note_->setTextFormat(Qt::PlainText);
        note_->setAlignment(Qt::AlignCenter);
        note_->setAutoFillBackground(true);
        note_->setFont(Form2->Label1.Font);
        QFont f = note_->font();
        f.setPixelSize(24);
        note_->setFont(f);
    }
    note_->setText(text);
    note_->adjustSize();
    note_->move((Form2->width() - note_->width()) / 2, (Form2->height() - note_->height()) / 2);
    note_->show();
    note_->raise();
}

void NetMatch::stop(const QString &box, net::EndReason reason) {
    if (over_) return;
    over_ = true;
    // From now on the court's keys and timer belong to whatever match comes next.
    if (g_current == this) g_current = nullptr;
    if (session_) session_->send(net::End{reason});
    keepAlive_.stop();
    showNote(QString());
    Form2->Timer1.setInterval(0);
    Form2->hide();
    Form5->hide();
    Form1->BitBtn1->setEnabled(false);
    // Kept whatever ended it: after a mismatch each side's record shows where the two went apart.
    saveRecording();
    {
        const Busy busy(*this);
        if (!box.isEmpty()) platform::showBox({platform::BoxKind::Warning, platform::kAppTitle, box});
        Form1->show();
    }
    finish();
}

void NetMatch::saveRecording() {
    if (!recorder_) return;
    const std::unique_ptr<MatchRecorder> recorder = std::move(recorder_);
    if (const auto path = saveReplay(recorder->finish()))
        qCInfo(platform::logNet, "replay written: %s", qPrintable(*path));
}

void NetMatch::finish() {
    // A box of this match may still be open, its loop having brought what ends the session: the match
    // goes once that box is closed.
    if (busy_ > 0) {
        finishWanted_ = true;
        return;
    }
    saveRecording();
    // The partner must still hear this side's last keys before the connection goes: it goes once the
    // partner has finished too, or its silence ended the session.
    if (session_ && !partnerOver_) {
        keepAlive_.start();
        return;
    }
    keepAlive_.stop();
    if (g_current == this) g_current = nullptr;
    deleteLater();
}

}  // namespace netplay
