#include "match/replaymatch.h"

#include "platform/core/errors.h"
#include "platform/core/messages.h"
#include "platform/core/tickperiod.h"
#include "rules/replaysummary.h"

#include <algorithm>

#include <QCoreApplication>

ReplayMatch::ReplayMatch(const Replay &replay, MatchView &view, std::function<void()> onEnd)
    : player_(replay), view_(view), onEnd_(std::move(onEnd)) {}

int ReplayMatch::pace() const {
    return replayInterval(player_.replay().setup.kind, value());
}

void ReplayMatch::begin() {
    schedule();
}

void ReplayMatch::schedule() {
    if (over_) return;
    if (paused_) {
        view_.setTimerInterval(0);
        return;
    }
    // Faster, the running pace gives several ticks to each of the timer's (tick()); a wait is shortened.
    const int p = pace();
    view_.setTimerInterval(p <= platform::kTickPeriodMs ? p : std::max(1, p / speed_));
}

void ReplayMatch::tick() {
    if (over_ || paused_) return;
    const bool running = pace() <= platform::kTickPeriodMs;
    for (int i = 0; i < (running ? speed_ : 1); ++i) {
        // A wait that comes meanwhile takes a timer interval of its own.
        if (i > 0 && pace() > platform::kTickPeriodMs) break;
        if (!step()) return;
    }
    schedule();
}

bool ReplayMatch::step() {
    const int wait = replayTickMs(player_.replay().setup.kind, value());
    const std::int64_t ticksBefore = player_.ticksRun();
    const ReplayPlayer::Result result = player_.next();
    if (player_.ticksRun() > ticksBefore) timeMs_ += wait;
    bool closes = false;
    for (const MatchEvent &e : value().events) closes = closes || e.kind == MatchEventKind::CourtClosed;
    // Nothing ticks behind the end message.
    if (closes || result != ReplayPlayer::Result::Ticked) view_.setTimerInterval(0);
    for (const MatchEvent &e : value().events) {
        score_.hear(e);
        switch (e.kind) {
            case MatchEventKind::Sound:
            case MatchEventKind::ScoreCell:
            case MatchEventKind::ServerMark:
            case MatchEventKind::MatchOver:
                view_.carryOut(e);
                break;
            default:
                // The pause, the title and the court's closing are the recorded program's: the replay
                // goes on, or ends below.
                break;
        }
    }
    view_.followValue();
    if (result == ReplayPlayer::Result::Mismatch)
        platform::showErrorBox(
            platform::kAppTitle,
            QCoreApplication::translate("ReplayMatch", "Игра по записи разошлась с записанной на такте %1.")
                .arg(player_.ticksRun()));
    if (closes || result != ReplayPlayer::Result::Ticked) {
        stop();
        return false;
    }
    return true;
}

bool ReplayMatch::control(int qtKey, bool autoRepeat) {
    switch (qtKey) {
        case Qt::Key_Space:
            if (!autoRepeat) setPaused(!paused_);
            return true;
        case Qt::Key_Right:
            if (!autoRepeat) faster();
            return true;
        case Qt::Key_Left:
            back();
            return true;
        default:
            return false;
    }
}

void ReplayMatch::setPaused(bool paused) {
    if (over_) return;
    paused_ = paused;
    schedule();
    view_.followValue();
}

void ReplayMatch::faster() {
    if (over_) return;
    speed_ = speed_ >= kFastest ? 1 : speed_ * 2;
    schedule();
    view_.followValue();
}

void ReplayMatch::back(std::int64_t ms) {
    if (over_) return;
    const ReplayKind kind = player_.replay().setup.kind;
    const std::int64_t target = std::max<std::int64_t>(0, timeMs_ - ms);
    ReplayPlayer again(player_.replay());
    MatchScore score;
    std::int64_t time = 0;
    // Every tick up to the target played once more, silently: the replay played to here already, so each
    // one ticks as it did.
    for (;;) {
        const int wait = replayTickMs(kind, again.value());
        if (time + wait > target || again.next() != ReplayPlayer::Result::Ticked) break;
        time += wait;
        for (const MatchEvent &e : again.value().events) score.hear(e);
    }
    player_ = std::move(again);
    score_ = score;
    timeMs_ = time;
    for (int game = 1; game <= MatchScore::kGamesShown; ++game)
        for (std::uint8_t p : {1, 2})
            view_.carryOut({MatchEventKind::ScoreCell, p, std::uint8_t(game), score_.cell(p, game)});
    view_.carryOut({MatchEventKind::ServerMark, std::uint8_t(value().server == 0 ? 1 : 2)});
    view_.followValue();
    schedule();
}

void ReplayMatch::stop() {
    if (over_) return;
    over_ = true;
    view_.setTimerInterval(0);
    // Whoever waits for the end sees the court as the replay left it.
    const std::function<void()> onEnd = std::move(onEnd_);
    if (onEnd) onEnd();
    view_.driverEnded();
}
