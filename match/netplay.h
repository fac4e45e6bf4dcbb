#pragma once

// A match against a player on another computer. The court window's timer drives the rollback engine: each
// tick it runs the match on this side's keys at once and guesses the partner's, sends this side's keys on
// the unsequenced channel and the checksums on the reliable one, and takes in what the partner sent. The
// window shows the engine's current match; a guest sees it turned round.

#include "match/match.h"
#include "match/replay.h"
#include "net/rollback.h"
#include "net/session.h"
#include "platform/input/gamepad.h"
#include "platform/text/cp1251.h"
#include "settings/keylines.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace netplay {

// Opens «Сетевая игра» in the title's place; a match starts when the handshake is done.
void openNetworkGame();

// The two-second lead before play goes on after a pause, in ticks.
inline constexpr int kLeadTicks = (2000 + platform::kTickPeriodMs - 1) / platform::kTickPeriodMs;

// The match as both sides start it from the handshake: the host's court and swing delay, the first server,
// the names, and the agreed keys of both players.
Match startingMatch(const net::Agreement &agreement);

class NetMatch : public QObject {
    Q_OBJECT
  public:
    NetMatch(std::unique_ptr<net::Session> session, const net::Agreement &agreement);
    ~NetMatch() override;

    // The one network match under way, or none.
    static NetMatch *current();

    int localPlayer() const { return local_; }
    // The guest's court is drawn turned round, so that its own figure stands at the bottom.
    bool turned() const { return local_ == 1; }
    const Match &state() const { return rollback_.state(); }
    const net::Rollback<Match> &rollback() const { return rollback_; }
    // The connection, until the partner is lost.
    const net::Session *session() const { return session_.get(); }

    // The court window's timer: one tick of the match, or of the lead after a pause.
    void timerTick();
    // A character from this side's keys or its first controller, as its own player 1 bindings read it.
    void keyTyped(platform::AnsiChar c);
    // Escape on this side: both pause.
    void pause();
    // «Продолжить» on this side: play goes on once the partner has pressed it too.
    void resume();
    bool paused() const { return paused_; }
    // Whether c is one of this side's own player 1 keys (or Escape).
    bool binds(platform::AnsiChar c) const;
    // What this side's controller plays: its own player 1 keys; the second controller plays nothing.
    std::optional<platform::PadBindings> padBindings(int player) const;
    bool waitingForPartner() const { return paused_ && resumed_ && !partnerResumed_; }

  private:
    void received(const net::Message &message);
    void failed(net::Trouble trouble);
    void send();
    void enterPause();
    void startLead();
    void showNote(const QString &text);
    void onTick(std::uint32_t tick, net::TickRun run, const Match &after);
    // Ends the match here: stops the court, shows `box` unless empty, brings back the title.
    void stop(const QString &box, net::EndReason reason);
    void finish();
    void saveRecording();
    // While a box of this match is open, its end waits for it.
    struct Busy {
        explicit Busy(NetMatch &m);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;
        NetMatch &m_;
    };
    // Copies the engine's match into the court window and carries out what the confirmed ticks made happen.
    void show();

    std::unique_ptr<net::Session> session_;
    net::Agreement agreement_;
    int local_;
    settings::KeyBindings own_{};  // this side's bindings from its settings file; player 1's are played
    net::Rollback<Match> rollback_;
    QTimer keepAlive_;  // sends while the court's timer stands: paused, or the end shown
    QLabel *note_ = nullptr;
    bool paused_ = false;
    bool resumed_ = false;
    bool partnerResumed_ = false;
    int leadLeft_ = 0;
    bool over_ = false;
    bool partnerOver_ = false;
    bool soundOn_ = true;  // this side's own sound setting
    std::vector<MatchEvent> confirmedEvents_;
    std::uint32_t lastConfirmedTick_ = 0;
    std::uint32_t endTicks_ = 0;               // the confirmed tick that ended the match, counted from 1
    std::uint64_t endSum_ = 0;                 // and the match's checksum after it
    std::unique_ptr<MatchRecorder> recorder_;  // the confirmed match, written to replays/ when it ends
    int busy_ = 0;
    bool finishWanted_ = false;
};

}  // namespace netplay
