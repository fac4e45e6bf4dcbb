#pragma once

// A replay on the court: the recorded keys run through the rules again, tick by tick at the pace they
// were played. Keys play no part; Escape ends it, as does its end. Space pauses it, → plays it faster (×2,
// ×4, and back to ×1), ← goes back ten seconds of it.

#include "match/driver.h"
#include "rules/matchscore.h"
#include "rules/replay.h"

#include <cstdint>
#include <functional>

class ReplayMatch final : public MatchDriver {
  public:
    static constexpr int kBackMs = 10'000;
    static constexpr int kFastest = 4;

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

    // The court's keys beside Escape: Space, → and ←. True when the key was one of them.
    bool control(int qtKey, bool autoRepeat);
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // ×1, ×2, ×4, and round again.
    void faster();
    int speed() const { return speed_; }
    // Back `ms` of the replay's own time, to no earlier than its start: the value as playing to that tick
    // leaves it, run again from the start with no sound and no box, and the score panel with it.
    void back(std::int64_t ms = kBackMs);
    // Where the replay stands in its own time, at the pace it was recorded: the waits of the ticks played.
    std::int64_t timeMs() const { return timeMs_; }
    std::int64_t ticksPlayed() const { return player_.ticksRun(); }
    bool over() const { return over_; }

  private:
    // The timer's interval for the next tick at ×1.
    int pace() const;
    // The timer for the next tick at the speed chosen; stopped while paused.
    void schedule();
    // One tick, its events carried out; false when the replay ended at it.
    bool step();

    ReplayPlayer player_;
    MatchView &view_;
    std::function<void()> onEnd_;
    MatchScore score_;  // what the panel shows, to put back after going back
    std::int64_t timeMs_ = 0;
    int speed_ = 1;
    bool paused_ = false;
    bool over_ = false;
};
