#include "match/replaymatch.h"

#include "platform/core/errors.h"
#include "platform/core/messages.h"

#include <QCoreApplication>

ReplayMatch::ReplayMatch(const Replay &replay, MatchView &view, std::function<void()> onEnd)
    : player_(replay), view_(view), onEnd_(std::move(onEnd)) {}

int ReplayMatch::pace() const {
    const bool counted = player_.replay().setup.kind == ReplayKind::Network;
    return counted || value().interval <= 0 ? 1 : value().interval;
}

void ReplayMatch::begin() {
    view_.setTimerInterval(pace());
}

void ReplayMatch::tick() {
    if (over_) return;
    const ReplayPlayer::Result result = player_.next();
    bool closes = false;
    for (const MatchEvent &e : value().events) closes = closes || e.kind == MatchEventKind::CourtClosed;
    // Nothing ticks behind the end message.
    if (closes || result != ReplayPlayer::Result::Ticked) view_.setTimerInterval(0);
    for (const MatchEvent &e : value().events) {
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
        return;
    }
    view_.setTimerInterval(pace());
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
