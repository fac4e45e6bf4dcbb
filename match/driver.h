#pragma once

// One interface drives the match the court shows: a match at this keyboard, a network match, or a replay.
// The court hands each key and each tick of its timer to the driver, paints the driver's value, and
// carries out the events the driver passes on (MatchView).

#include "platform/input/gamepad.h"
#include "platform/text/cp1251.h"
#include "rules/match.h"

#include <QString>

#include <optional>

// What a driver asks of the windows that show its match.
class MatchView {
  public:
    // An event of the match: a sound, a score, a box, a window shown or hidden.
    virtual void carryOut(const MatchEvent &e) = 0;
    // The value changed as a whole (a network match's rollback, a replay): the court follows its pictures
    // and captions.
    virtual void followValue() = 0;
    // A line across the middle of the court; an empty text takes it away.
    virtual void showNote(const QString &text) = 0;
    // The court's timer: 0 stops it.
    virtual void setTimerInterval(int ms) = 0;
    // The court and its score panel come back after a pause.
    virtual void showMatch() = 0;
    // The driver is done with the court, which goes back to the match at this keyboard.
    virtual void driverEnded() = 0;

  protected:
    ~MatchView() = default;
};

class MatchDriver {
  public:
    virtual ~MatchDriver() = default;

    virtual const Match &value() const = 0;
    // A character from this side's keys or game controller.
    virtual void key(platform::AnsiChar c) = 0;
    // The court's timer fired.
    virtual void tick() = 0;
    // «Продолжить» on the title.
    virtual void resume() = 0;
    // The court was shown.
    virtual void courtShown() {}

    // Whether a key of this side's means something in the match, so the key repeat takes it.
    virtual bool binds(platform::AnsiChar c) const = 0;
    // What a player's game controller plays; nothing for a player nobody plays at this computer.
    virtual std::optional<platform::PadBindings> padBindings(int player) const = 0;
    // The court drawn turned round: this side's figure at the bottom, as the guest of a network match sees
    // it.
    virtual bool turned() const { return false; }
    // False where the keys play no part (a replay): only Escape counts, and it stops the driver.
    virtual bool playsKeys() const { return true; }
    virtual void stop() {}
};
