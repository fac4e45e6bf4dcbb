#pragma once

// A replay on the court: the recorded keys run through the rules again, tick by tick at the pace they
// were played. Keys play no part; Escape ends it, as does its end.

#include "match/driver.h"
#include "rules/replay.h"

#include <functional>

class ReplayMatch final : public MatchDriver {
  public:
    ReplayMatch(const Replay &replay, MatchView &view, std::function<void()> onEnd);

    const Match &value() const override { return player_.value(); }
    // The first tick comes when the recorded one came: after the wait the match started with.
    void begin();
    void key(platform::AnsiChar) override {}
    void tick() override;
    void resume() override {}
    bool binds(platform::AnsiChar) const override { return false; }
    std::optional<platform::PadBindings> padBindings(int) const override { return std::nullopt; }
    bool playsKeys() const override { return false; }
    void stop() override;

  private:
    // The timer's interval for the next tick: a local match's waits are its timer's, and so are the
    // replay's; a network match's are counted in ticks.
    int pace() const;

    ReplayPlayer player_;
    MatchView &view_;
    std::function<void()> onEnd_;
    bool over_ = false;
};
