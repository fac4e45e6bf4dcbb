#include "match/networkmatch.h"

#include "match/wording.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/messages.h"
#include "rules/netkeys.h"
#include "settings/results.h"

#include <QPointer>

#include <algorithm>

namespace netplay {

std::pair<QString, QString> shownNames(const net::Agreement &agreement) {
    QString host = platform::fromCp1251(agreement.hostName);
    QString guest = platform::fromCp1251(agreement.guestName);
    if (host == guest) {
        host += QStringLiteral(" (1)");
        guest += QStringLiteral(" (2)");
    }
    return {host, guest};
}

MatchSetup matchSetup(const net::Agreement &agreement) {
    MatchSetup setup;
    setup.waitsInTicks = true;
    setup.bot = false;
    // Both run the same match: the sound is on in the value, and each side's own setting decides whether
    // it hears it.
    setup.soundOn = true;
    const settings::KeyBindings &k = agreedBindings();
    setup.keys = {sideKeys(k, 0), sideKeys(k, 1)};
    setup.server = agreement.firstServer == 0 ? 0 : 1;
    setup.animDelay = std::clamp(int(agreement.swingDelay), 0, net::kMaxSwingDelay);
    return setup;
}

bool soundsNow(const MatchEvent &e, int localPlayer, net::TickRun run) {
    if (e.kind != MatchEventKind::Sound) return false;
    if (e.a == localPlayer + 1) return run == net::TickRun::Confirmed || run == net::TickRun::Predicted;
    return run == net::TickRun::Confirmed || run == net::TickRun::Corrected || run == net::TickRun::Kept;
}

void ShownMatch::heard(std::uint32_t tick, const Match &after) {
    point_[tick % point_.size()] =
        std::any_of(after.events.begin(), after.events.end(),
                    [](const MatchEvent &e) { return e.kind == MatchEventKind::ScoreCell; });
}

void ShownMatch::follow(const net::Rollback<Match> &engine) {
    std::uint32_t from = engine.confirmedTicks();
    while (from < engine.tick() && !point_[from % point_.size()]) ++from;
    holding_ = from < engine.tick();
    if (!holding_) return;
    held_ = engine.stateAfter(from);
    // The ball stays put, so that no point comes of it here and no stroke of this side's plays it.
    const Item ball = held_.ball;
    const auto hold = [this, &ball] {
        held_.ball = ball;
        held_.ballDX = held_.ballDY = held_.spin = 0;
    };
    hold();
    for (std::uint32_t t = from; t < engine.tick(); ++t) {
        net::TickInput own;
        own.players[std::size_t(engine.localPlayer())] = engine.ownKeys(t);
        stepMatch(held_, own);
        hold();
    }
    held_.events.clear();
}

void NetworkMatch::onTick(std::uint32_t tick, net::TickRun run, const Match &after) {
    // The match ends on its end tick on both sides. The run that confirms it may confirm more ticks after it,
    // as many as the partner's keys happened to bring along: they belong to no match, and are not recorded.
    if (endTicks_ != 0 && tick >= endTicks_) return;
    shown_.heard(tick, after);
    const bool confirmed =
        run == net::TickRun::Confirmed || run == net::TickRun::Corrected || run == net::TickRun::Kept;
    for (const MatchEvent &e : after.events) {
        if (e.kind == MatchEventKind::Sound) {
            if (soundOn_ && soundsNow(e, local_, run)) view_.carryOut(e);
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

void NetworkMatch::show() {
    // The court paints from the engine's current match, short of a guessed point.
    view_.followValue();
    std::vector<MatchEvent> events;
    events.swap(confirmedEvents_);
    bool over = false;
    for (const MatchEvent &e : events) {
        score_.hear(e);
        over = over || e.kind == MatchEventKind::MatchOver;
    }
    if (over) {
        // This side's own player is the one its table follows, against the partner by name.
        const int own = local_ + 1;
        settings::recordResult(settings::Opponent::partner(platform::fromCp1251(
                                   local_ == 0 ? agreement_.guestName : agreement_.hostName)),
                               score_.outcomeFor(own), score_.points(own), score_.points(3 - own));
        const auto stats = rollback_.stats();
        // The confirmed match as its last tick left it, which both sides must have alike.
        qCInfo(platform::logNet, "match over: checksum %016llx after %u ticks",
               static_cast<unsigned long long>(endSum_), endTicks_);
        qCInfo(platform::logNet,
               "rollback figures: %llu rollbacks, %llu ticks run again, deepest %u, %llu stalls, %llu skips, "
               "%llu checksums compared, window %d ticks, round trip %d ms",
               static_cast<unsigned long long>(stats.rollbacks),
               static_cast<unsigned long long>(stats.rolledTicks), stats.maxDepth,
               static_cast<unsigned long long>(stats.stalls), static_cast<unsigned long long>(stats.skips),
               static_cast<unsigned long long>(stats.checksumsCompared), rollback_.window(),
               rollback_.roundTripMs());
        // The court's timer stops before the end's box, whose loop would run it on; the record is
        // written before the box too, so that it is there whenever the game is left.
        over_ = true;
        offering_ = startAgain_ && session_;
        saveRecording();
        view_.setTimerInterval(0);
        keepAlive_.start();
        if (session_) session_->send(net::End{net::EndReason::Finished});
        closeIfBothEnded();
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
                view_.carryOut(e);
                break;
            default:
                // The pictures and the captions follow the value itself; the timer keeps its pace, since
                // the waits are counted in ticks; the sounds were carried out as the ticks ran.
                break;
        }
    }
    if (!over) return;
    // The court stays this match's, turned round for the guest, until the end's box is closed.
    leaveCourt();
    if (offering_)
        askAgain();
    else
        finish();
}

void NetworkMatch::offerRematch(StartAgain start, int limitMs) {
    startAgain_ = std::move(start);
    rematchLimitMs_ = limitMs;
    // The host serves in turn: the other player begins the next match.
    if (local_ == 0) nextServer_ = agreement_.firstServer == 0 ? 1 : 0;
}

void NetworkMatch::askAgain() {
    if (partnerAgain_ == Again::No || !session_) {
        tellDeclined();
        return;
    }
    decision_.start(rematchLimitMs_);
    const QPointer<NetworkMatch> self(this);
    const bool again = platform::askChoice(tr("Сыграть ещё раз с тем же игроком?"), tr("Ещё раз"), tr("Нет"),
                                           rematchLimitMs_);
    if (!self || !offering_) return;
    // An answer after the time is up counts as «Нет», as the box itself closes then.
    if (!again || !decision_.isActive()) {
        decline();
        return;
    }
    ownAgain_ = Again::Yes;
    if (partnerAgain_ == Again::No || !session_) {
        tellDeclined();
        return;
    }
    session_->send(net::Rematch{true, local_ == 0 ? nextServer_ : std::uint8_t(0)});
    if (partnerAgain_ == Again::Yes) startAgain();
}

void NetworkMatch::partnerDecided(bool again, std::uint8_t firstServer) {
    // The partner's word may come before this side's own end: it is kept until this side's player answers.
    if (!startAgain_) return;
    partnerAgain_ = again ? Again::Yes : Again::No;
    if (again && local_ == 1) nextServer_ = firstServer;
    if (!offering_ || ownAgain_ != Again::Yes) return;
    if (again)
        startAgain();
    else
        tellDeclined();
}

void NetworkMatch::decline() {
    offering_ = false;
    decision_.stop();
    if (session_ && partnerAgain_ != Again::No) session_->send(net::Rematch{false, 0});
    finish();
}

void NetworkMatch::tellDeclined() {
    offering_ = false;
    decision_.stop();
    {
        const Busy busy(*this);
        platform::showBox(
            {platform::BoxKind::Warning, platform::kAppTitle, tr("Второй игрок не хочет играть ещё раз.")});
    }
    finish();
}

void NetworkMatch::startAgain() {
    offering_ = false;
    decision_.stop();
    keepAlive_.stop();
    net::Agreement next = agreement_;
    next.firstServer = nextServer_;
    session_->disconnect(this);
    const StartAgain start = std::move(startAgain_);
    startAgain_ = nullptr;
    qCInfo(platform::logNet, "another match on the same connection, player %d serving first",
           next.firstServer + 1);
    start(std::move(session_), next);
    deleteLater();
}

NetworkMatch::Busy::Busy(NetworkMatch &m) : m_(m) {
    ++m_.busy_;
}

NetworkMatch::Busy::~Busy() {
    if (--m_.busy_ == 0 && m_.finishWanted_) {
        m_.finishWanted_ = false;
        m_.finish();
    }
}

NetworkMatch::NetworkMatch(std::unique_ptr<net::Session> session, const net::Agreement &agreement,
                           const LocalSide &side, MatchView &view)
    : session_(std::move(session)),
      agreement_(agreement),
      local_(agreement.role == net::Role::Host ? 0 : 1),
      own_(side.keys),
      view_(view),
      rollback_(startingMatch(matchSetup(agreement)),
                net::RollbackOptions{.localPlayer = local_,
                                     .roundTripMs = agreement.roundTripMs,
                                     .tickMs = platform::kTickPeriodMs}) {
    ReplaySetup setup;
    setup.kind = ReplayKind::Network;
    setup.version = replayProgramVersion();
    setup.name1 = platform::fromCp1251(agreement.hostName);
    setup.name2 = platform::fromCp1251(agreement.guestName);
    setup.grass = agreement.court == net::Court::Grass;
    recorder_ = std::make_unique<MatchRecorder>(rollback_.state(), setup);
    soundOn_ = side.soundOn;
    connect(session_.get(), &net::Session::received, this, &NetworkMatch::received);
    connect(session_.get(), &net::Session::failed, this, &NetworkMatch::failed);
    keepAlive_.setInterval(platform::kTickPeriodMs);
    connect(&keepAlive_, &QTimer::timeout, this, &NetworkMatch::send);
    decision_.setSingleShot(true);
    connect(&decision_, &QTimer::timeout, this, [this] {
        // This side said «Ещё раз» and the partner has not answered in time: as its «Нет». While this
        // side's own question is open, its answer is late and counts as «Нет».
        if (!offering_ || ownAgain_ != Again::Yes) return;
        if (session_) session_->send(net::Rematch{false, 0});
        tellDeclined();
    });
    qCInfo(platform::logNet, "network match as %s, round trip %d ms, window %d ticks",
           local_ == 0 ? "host" : "guest", agreement.roundTripMs, rollback_.window());
}

NetworkMatch::~NetworkMatch() {
    // The game closes with the match under way (its «Выход», its title closed, a signal): the match is kept
    // as it stands, as one at a single keyboard is. A partner still playing is told at once, not left to
    // the silence; the word waits a moment for its acknowledgement, so that a lost packet is sent again.
    saveRecording();
    if (!session_ || partnerOver_) return;
    session_->send(net::End{net::EndReason::Left});
    session_->leave(net::kLeaveWaitMs);
}

void NetworkMatch::closeIfBothEnded() {
    // Neither side needs anything more of the other: the connection goes now, even while a box of this
    // match is still open.
    if (!over_ || !partnerOver_ || !session_ || offering_) return;
    keepAlive_.stop();
    session_->leave();
    session_.release()->deleteLater();
}

void NetworkMatch::leaveCourt() {
    // From now on the court's keys and timer belong to whatever match comes next.
    if (leftCourt_) return;
    leftCourt_ = true;
    view_.driverEnded();
}

bool NetworkMatch::binds(platform::AnsiChar c) const {
    return std::find(own_.begin(), own_.begin() + settings::kKeysPerPlayer, c) !=
           own_.begin() + settings::kKeysPerPlayer;
}

std::optional<platform::PadBindings> NetworkMatch::padBindings(int player) const {
    if (player != 1) return std::nullopt;
    return platform::PadBindings{own_[0], own_[1], own_[2], own_[3], own_[4],
                                 own_[5], own_[6], own_[7], own_[8]};
}

void NetworkMatch::keyTyped(platform::AnsiChar c) {
    if (over_ || paused_) return;
    if (c == 27) {
        pause();
        return;
    }
    for (const platform::AnsiChar k : agreedKeys(c, own_, local_)) rollback_.addLocalKey(k);
}

void NetworkMatch::timerTick() {
    if (over_) return;
    if (paused_) return;
    if (leadLeft_ > 0) {
        --leadLeft_;
        send();
        return;
    }
    rollback_.advance(
        [this](std::uint32_t tick, net::TickRun run, const Match &after) { onTick(tick, run, after); });
    shown_.follow(rollback_);
    send();
    if (const auto at = rollback_.mismatch()) {
        qCWarning(platform::logNet, "the two games differ after %u ticks", *at);
        endMatch(tr("Игры разошлись: матч остановлен."), net::EndReason::Desync);
        return;
    }
    show();
}

void NetworkMatch::send() {
    if (!session_) return;
    const net::Inputs out = rollback_.outgoing(session_->clockMs());
    // After the end the partner needs this side's keys up to the end tick, no more: they go until it holds
    // them or has ended itself. An end by a box (a mismatch, the partner lost) needs none: the End tells it.
    if (over_ && (partnerOver_ || out.startTick >= endTicks_)) {
        keepAlive_.stop();
        return;
    }
    session_->send(out);
    for (const net::Checksum &sum : rollback_.takeChecksums()) session_->send(sum);
}

void NetworkMatch::received(const net::Message &message) {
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
            endMatch(tr("Игры разошлись: матч остановлен."), net::EndReason::Desync);
        else if (end->reason == net::EndReason::Left && !over_)
            endMatch(troubleText(net::Trouble::Left), net::EndReason::Left);
        else if (offering_ && end->reason != net::EndReason::Finished)
            partnerDecided(false, 0);
        else if (over_ && !offering_)
            finish();
    } else if (const auto *again = std::get_if<net::Rematch>(&message)) {
        partnerDecided(again->again, again->firstServer);
    }
}

void NetworkMatch::failed(net::Trouble trouble) {
    session_.release()->deleteLater();
    // Gone while both decide on another match: it will not play again.
    if (offering_) {
        partnerDecided(false, 0);
        return;
    }
    // The partner finished its match and left: this side's end comes from its own ticks.
    if (partnerOver_ || over_) {
        finish();
        return;
    }
    endMatch(troubleText(trouble), net::EndReason::Left);
}

void NetworkMatch::pause() {
    if (paused_ || over_) return;
    if (session_) session_->send(net::Pause{rollback_.tick()});
    enterPause();
}

void NetworkMatch::enterPause() {
    paused_ = true;
    resumed_ = false;
    leadLeft_ = 0;
    keepAlive_.start();
    view_.showNote(QString());
    // As Escape in a match on one computer: the court goes, the title comes with «Продолжить».
    view_.setTimerInterval(0);
    view_.carryOut({MatchEventKind::TitleShown});
    view_.carryOut({MatchEventKind::CourtHidden});
    view_.carryOut({MatchEventKind::PanelHidden});
}

void NetworkMatch::resume() {
    if (!paused_ || over_) return;
    resumed_ = true;
    if (session_) session_->send(net::Continue{rollback_.tick()});
    view_.setTimerInterval(1);
    view_.showMatch();
    if (partnerResumed_)
        startLead();
    else
        view_.showNote(tr("Ждём второго игрока…"));
}

void NetworkMatch::startLead() {
    paused_ = false;
    resumed_ = false;
    partnerResumed_ = false;
    leadLeft_ = kLeadTicks;
    keepAlive_.stop();
    view_.showNote(QString());
}

void NetworkMatch::endMatch(const QString &box, net::EndReason reason) {
    if (over_) return;
    over_ = true;
    if (session_) session_->send(net::End{reason});
    keepAlive_.stop();
    closeIfBothEnded();
    view_.showNote(QString());
    view_.setTimerInterval(0);
    view_.carryOut({MatchEventKind::CourtHidden});
    view_.carryOut({MatchEventKind::PanelHidden});
    view_.carryOut({MatchEventKind::ResumeOff});
    leaveCourt();
    // Kept whatever ended it: after a mismatch each side's record shows where the two went apart.
    saveRecording();
    {
        const Busy busy(*this);
        if (!box.isEmpty()) platform::showBox({platform::BoxKind::Warning, platform::kAppTitle, box});
        view_.carryOut({MatchEventKind::TitleShown});
    }
    finish();
}

void NetworkMatch::saveRecording() {
    if (!recorder_) return;
    const std::unique_ptr<MatchRecorder> recorder = std::move(recorder_);
    if (const auto path = saveReplay(recorder->finish()))
        qCInfo(platform::logNet, "replay written: %s", qPrintable(*path));
}

void NetworkMatch::finish() {
    closeIfBothEnded();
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
    leaveCourt();
    deleteLater();
}

}  // namespace netplay
