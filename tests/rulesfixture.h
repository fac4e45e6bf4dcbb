#pragma once

// What the tests of the rules share: an outside that records what the match makes happen, and the
// values they start from. The rules run on a Match alone: no window, no timer, no files.

#include "rules/match.h"

#include <QDebug>
#include <QList>

// What a RecordingOutside told to fail throws, as a picture that cannot be loaded fails the step.
struct RefusedEvent {
    MatchEvent event;
};

// Records every event in the order the rules make them.
class RecordingOutside final : public MatchOutside {
  public:
    QList<MatchEvent> events;

    // The nth event of this kind from now on (1: the next one) is recorded, then throws RefusedEvent.
    void failAt(MatchEventKind kind, int nth = 1) {
        failKind_ = kind;
        failIn_ = nth;
    }

    void happen(Match &, const MatchEvent &e) override {
        events.append(e);
        if (failIn_ > 0 && e.kind == failKind_ && --failIn_ == 0) throw RefusedEvent{e};
    }

    // The events of one kind, in order.
    QList<MatchEvent> of(MatchEventKind kind) const {
        QList<MatchEvent> out;
        for (const MatchEvent &e : events)
            if (e.kind == kind) out.append(e);
        return out;
    }
    bool has(MatchEventKind kind) const { return !of(kind).isEmpty(); }
    // Whether the windows would open a box for these: the end of the match, or a step that failed.
    bool tellsABox() const { return has(MatchEventKind::MatchOver) || has(MatchEventKind::Failed); }
    void clear() { events.clear(); }

  private:
    MatchEventKind failKind_ = MatchEventKind::FollowCourt;
    int failIn_ = 0;
};

// A player's side (1: the bottom, 2: the top).
inline Side &sideOf(Match &m, int player) {
    return m.sides[std::size_t(player - 1)];
}
inline FigurePicture &figureOf(Match &m, int player) {
    return sideOf(m, player).racketRight;
}

// A rally in mid-court with nothing moving: the ball between the halves, the figures at home, game 1.
inline Match quietRally() {
    Match m;
    m.ball.Left = 257;
    m.ball.Top = 300;
    m.gameNo = 1;
    return m;
}

// The ball's flight: its steps and its spin.
inline void setFlight(Match &m, int dx, int dy, int spin) {
    m.ballDX = dx;
    m.ballDY = dy;
    m.spin = spin;
}

// What each of the score panel's six cells was last told: game 1's, game 2's, game 3's, player 1's before
// player 2's; 0 where none was.
inline QList<int> scoreCells(const RecordingOutside &out) {
    QList<int> cells(6, 0);
    for (const MatchEvent &e : out.of(MatchEventKind::ScoreCell))
        if (e.b >= 1 && e.b <= 3 && (e.a == 1 || e.a == 2)) cells[(e.b - 1) * 2 + e.a - 1] = e.value;
    return cells;
}

inline const char *kindName(MatchEventKind kind) {
    static constexpr const char *kNames[] = {"FollowCourt", "Interval",   "Picture",     "ServiceChange",
                                             "GameShown",   "Sound",      "ScoreCell",   "ServerMark",
                                             "MatchOver",   "ResumeOff",  "CourtHidden", "PanelHidden",
                                             "CourtClosed", "TitleShown", "Failed"};
    const auto i = std::size_t(kind);
    return i < std::size(kNames) ? kNames[i] : "?";
}

// So that a failed comparison of events says which.
inline QDebug operator<<(QDebug d, const MatchEvent &e) {
    QDebugStateSaver saver(d);
    d.nospace() << kindName(e.kind) << '{' << int(e.a) << ", " << int(e.b) << ", " << e.value << '}';
    return d;
}
