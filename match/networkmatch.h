#pragma once

// A match against a player on another computer. The court's timer drives the rollback engine: each tick it
// runs the match on this side's keys at once and guesses the partner's, sends this side's keys on the
// unsequenced channel and the checksums on the reliable one, and takes in what the partner sent. The court
// shows the engine's current match short of a point only guessed (ShownMatch); a guest sees it turned round.

#include "match/driver.h"
#include "net/rollback.h"
#include "net/session.h"
#include "platform/input/gamepad.h"
#include "platform/text/cp1251.h"
#include "rules/matchscore.h"
#include "rules/replay.h"
#include "rules/start.h"
#include "settings/keylines.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace netplay {

// The two-second lead before play goes on after a pause, in ticks.
inline constexpr int kLeadTicks = (2000 + platform::kTickPeriodMs - 1) / platform::kTickPeriodMs;

// The match as both sides start it from the handshake: the host's court and swing delay, the first server,
// and the agreed keys of both players.
MatchSetup matchSetup(const net::Agreement &agreement);

// The two names as the court, the score panel and the end's box show them, the host's first: as they came,
// plain text; two players of one name are told apart by their numbers, those of the panel's rows.
std::pair<QString, QString> shownNames(const net::Agreement &agreement);

// Whether a sound of one run of a tick sounds now on the side that plays localPlayer (0 host, 1 guest).
// This side's own strokes sound at once, on the tick's first run; the partner's once its keys are known,
// on the one run that confirms the tick: never on a guess, which may be wrong, and never again on a re-run.
bool soundsNow(const MatchEvent &e, int localPlayer, net::TickRun run);

// What the court shows of a network match. The engine's match runs ahead on guesses of the partner's keys,
// and a guess may be that the partner let the ball go by: shown, that would score the point, put the ball
// back at its serve spot and the figures at their places, and perhaps change the service, until the
// partner's keys took it all back a one-way trip later (at every late return of the partner's, far
// apart). So the court shows the engine's match only while the ticks run on a guess since the last
// confirmed one score no point. Else it shows the match as it stood before the first tick that does, the
// ball held where it was, and runs this side's own keys of the ticks since on it alone, so that this
// side's figure still answers them on the next tick; once the partner's keys tell, the court follows the
// engine's match again, the point scored or the ball played back.
class ShownMatch {
  public:
    // Every run of a tick, as the engine reports it.
    void heard(std::uint32_t tick, const Match &after);
    // After the engine ran: what the court is to show until it runs again.
    void follow(const net::Rollback<Match> &engine);
    const Match &value(const net::Rollback<Match> &engine) const { return holding_ ? held_ : engine.state(); }
    // Whether a point only guessed is held back.
    bool holding() const { return holding_; }

  private:
    // Whether the latest run of a tick scored a point, for every tick the engine may run past the last
    // confirmed one.
    std::array<bool, net::Rollback<Match>::kMaxWindow + 1> point_{};
    bool holding_ = false;
    Match held_;
};

// How long a player has to decide on another match, and then to wait for the partner's word.
inline constexpr int kRematchLimitMs = 60000;

// What this side brings to the match it plays: its own keys (player 1's are played) and its sound setting.
struct LocalSide {
    settings::KeyBindings keys{};
    bool soundOn = true;
};

class NetworkMatch : public QObject, public MatchDriver {
    Q_OBJECT
  public:
    NetworkMatch(std::unique_ptr<net::Session> session, const net::Agreement &agreement,
                 const LocalSide &side, MatchView &view);
    // A match still under way when it goes (the game closes) is kept, and a partner still playing is told.
    ~NetworkMatch() override;

    // What the court shows: the engine's match short of a guessed point.
    const Match &value() const override { return shown_.value(rollback_); }
    void key(platform::AnsiChar c) override { keyTyped(c); }
    void tick() override { timerTick(); }
    bool turned() const override { return local_ == 1; }

    int localPlayer() const { return local_; }
    // The engine's match, run on guesses of the partner's latest keys.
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
    void resume() override;
    bool paused() const { return paused_; }
    bool over() const { return over_; }
    // Whether c is one of this side's own player 1 keys (or Escape).
    bool binds(platform::AnsiChar c) const override;
    // What this side's controller plays: its own player 1 keys; the second controller plays nothing.
    std::optional<platform::PadBindings> padBindings(int player) const override;
    bool waitingForPartner() const { return paused_ && resumed_ && !partnerResumed_; }

    // Starts the next match on the same connection and terms, its first server agreed by the host.
    using StartAgain = std::function<void(std::unique_ptr<net::Session>, const net::Agreement &)>;
    // Once this match is played to its end, its player is asked whether to play again: the connection
    // stays while both decide, at most `limitMs`, and `start` gets it when both have said «Ещё раз». Without
    // it the connection goes once both sides have ended.
    void offerRematch(StartAgain start, int limitMs = kRematchLimitMs);

  private:
    void received(const net::Message &message);
    void failed(net::Trouble trouble);
    void send();
    void enterPause();
    void startLead();
    void onTick(std::uint32_t tick, net::TickRun run, const Match &after);
    // Ends the match here: stops the court, shows `box` unless empty, brings back the title.
    void endMatch(const QString &box, net::EndReason reason);
    // Once both sides have ended, the connection goes.
    void closeIfBothEnded();
    void finish();
    void saveRecording();
    // The offer of another match, once this one's end is shown.
    void askAgain();
    void partnerDecided(bool again, std::uint8_t firstServer);
    // This side will not play again («Нет», no answer in time): the match ends as it does without an offer.
    void decline();
    // The partner will not, while this side would: its player is told, and the match ends.
    void tellDeclined();
    void startAgain();
    enum class Again { Undecided, Yes, No };
    // While a box of this match is open, its end waits for it.
    struct Busy {
        explicit Busy(NetworkMatch &m);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;
        NetworkMatch &m_;
    };
    // The court follows the engine's match and carries out what the confirmed ticks made happen.
    void show();
    // The court is left: the match is done with it.
    void leaveCourt();

    std::unique_ptr<net::Session> session_;
    net::Agreement agreement_;
    int local_;
    settings::KeyBindings own_{};  // this side's bindings from its settings file; player 1's are played
    MatchView &view_;
    net::Rollback<Match> rollback_;
    ShownMatch shown_;
    QTimer keepAlive_;  // sends while the court's timer stands: paused, or the last keys after the end
    bool leftCourt_ = false;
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
    MatchScore score_;                         // of the confirmed match, kept in the results at its end
    int busy_ = 0;
    bool finishWanted_ = false;
    StartAgain startAgain_;
    int rematchLimitMs_ = kRematchLimitMs;
    bool offering_ = false;  // played to its end with an offer: the connection stays until both decide
    Again ownAgain_ = Again::Undecided;
    Again partnerAgain_ = Again::Undecided;
    std::uint8_t nextServer_ = 0;  // the host's word on the next match's first server
    QTimer decision_;              // the time both have to decide
};

}  // namespace netplay
