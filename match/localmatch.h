#pragma once

// A match at this keyboard: the rules run on its value at each key and tick of the court, and every event
// is carried out the moment the rules make it, so a box or a failed picture stops the step right there.
// The court keeps one of these for its whole life; a new match starts it afresh.

#include "match/driver.h"
#include "rules/matchscore.h"
#include "rules/replay.h"
#include "rules/start.h"

#include <memory>

class LocalMatch final : public MatchDriver, private MatchOutside {
  public:
    explicit LocalMatch(MatchView &view);
    ~LocalMatch() override;

    const Match &value() const override { return m_; }
    // The value itself, for the start of a match and for the tests of what the windows show of it.
    Match &value() { return m_; }

    // A new match: the value from its setup, recorded from here on as `recordAs`.
    void start(const MatchSetup &setup, const ReplaySetup &recordAs);

    void key(platform::AnsiChar c) override;
    void tick() override;
    void resume() override;
    // The keys are read from the settings file at every showing of the court, and the game number goes on
    // from the one shown.
    void courtShown() override;
    bool binds(platform::AnsiChar c) const override;
    std::optional<platform::PadBindings> padBindings(int player) const override;

    // Runs a rule on the value outside a key or a tick, its events carried out as a step's are, on the
    // game's generator as it stands.
    template <class Rule>
    void apply(Rule &&rule) {
        takeSeed();
        try {
            rule(m_, static_cast<MatchOutside &>(*this));
        } catch (...) {
            giveSeed();
            throw;
        }
        giveSeed();
    }

    // The court's timer at the match's pace.
    void setInterval(int ms);

    // A match started with start() is recorded, and written to replays/ when it ends, when another one
    // starts, or when the court goes.
    void finishRecording();
    bool recording() const { return recorder_ != nullptr; }

  private:
    enum class Step { Key, Tick };
    // One step of the rules: the game's generator's seed comes in and goes back after it (also when the
    // step fails), and the recording hears of it.
    template <class Body>
    void run(Step step, platform::AnsiChar key, Body &&body) {
        begin(step, key);
        try {
            body();
        } catch (...) {
            end(step, true);
            throw;
        }
        end(step, false);
    }
    void takeSeed();
    void giveSeed();
    void begin(Step step, platform::AnsiChar key);
    void end(Step step, bool failed);
    void happen(Match &m, const MatchEvent &e) override;

    MatchView &view_;
    Match m_;
    std::unique_ptr<MatchRecorder> recorder_;
    MatchScore score_;      // of the match started, kept in the results when it ends
    bool scoring_ = false;  // a match started and not yet over
    bool matchOver_ = false;
    bool reseededOutside_ = false;
};
