#pragma once

// The court window: the match's surface. The match itself is the value it holds (match/match.h), which it
// paints from and whose events it carries out.

#include "match/courtview.h"
#include "match/items.h"
#include "match/match.h"
#include "match/replay.h"
#include "platform/core/timer.h"
#include "platform/input/gamepad.h"
#include "platform/input/keyinput.h"
#include "platform/sound/waveplayer.h"
#include "platform/text/cp1251.h"
#include "platform/ui/hidden.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class TForm2 : public QWidget, public Match, private MatchOutside {
    Q_OBJECT
  public:
    TForm2();
    ~TForm2() override;

    // Components, in stacking order: a later one is drawn over an earlier one. The ball and the figures
    // (ball, p1, pp1, pp2, p2) are the match's; their pictures are held here.
    CourtPicture Image2;  // sand court
    CourtPicture Image1;  // grass court
    TextLabel ln2;
    TextLabel ln1;
    TextLabel Label1;    // the change-of-service message
    TextLabel Label2;    // the game number, hidden
    TextLabel anm;       // the animation delay in ticks, hidden
    TextLabel capsNote;  // «Caps Lock», while it keeps a letter binding from answering
    platform::Timer Timer1;
    platform::WavPlayer wp1;  // miss sounds
    platform::WavPlayer wp2;  // hit sounds

    // Where the characters for FormKeyPress come from: the keys, in any layout, each held key repeating on
    // its own, and game controllers typing their player's bindings.
    platform::KeyInput keyInput;
    platform::Gamepads gamepads;

    // Handlers.
    void FormShow();
    void FormClose();
    void FormKeyPress(AnsiChar &Key);
    // The court's function keys, seen before a key becomes a character (they type none, so no binding can
    // want them): F1 the help, F9 the sound's mute, F11 full screen. True when the key was one of them.
    bool FunctionKeyPress(int qtKey);
    void Timer1Timer();

    // Operations of the match, on the window's value, each carrying out its events at once.
    void scorePoint(int player);
    // The ball back at the serve's Left, the figures at home, nothing moving; the ball's Top is the server's.
    void resetRally();
    void botStep();
    void StartSwing(int player);
    void AdvanceSwings();
    void PlayMissSound();
    void PlayHitSound();

    // What the match made happen, carried out on the windows.
    void carryOut(const MatchEvent &e);
    // The figures' pictures and the captions as the value now holds them, where the value was put in
    // whole (a replay, or the network's rollback) rather than run here.
    void followValue();

    // Recording: a match started from the new-match dialog is recorded from here on, and written to
    // replays/ when it ends, when another one starts, or when the court window goes.
    void startRecording();
    void finishRecording();
    bool recording() const { return recorder_ != nullptr; }

    // Plays a replay in this window instead of a match: the keys do nothing but Escape, which ends it, as
    // does the end of the replay; `onEnd` is called then.
    void playReplay(const Replay &replay, std::function<void()> onEnd);
    bool replaying() const { return player_ != nullptr; }

    // Asks to repaint what changed since the last call: the old and the new place of whatever moved,
    // turned, changed its picture or its caption. Handlers that change the court call it at their end.
    // The tick paints at once, so that its frame goes out within the tick without another turn of the
    // event loop; the other handlers leave it to the next frame, which takes in all they changed.
    enum class Paint { Later, Now };
    void syncView(Paint when = Paint::Later);

    // How large the court stands on the screen (courtview.h). The size chosen in the options is read when
    // the court is first shown and kept for the run; the match itself never sees the scale.
    void applyWindowSize(settings::WindowSize size);
    void placeAt(const court::Placement &placement);
    // F11: the court centred on black, as large as the screen allows; off again, the window as it was.
    void setFullScreen(bool on);
    bool fullScreenCourt() const { return fullScreen_; }
    const court::View &view() const { return view_; }
    // Where the court's own area stands on the screen.
    QRect courtOnScreen() const;

    // While the court is hidden and nothing can move, the timer sleeps (see idle.cpp); the ticks it skips
    // are made up for when it wakes.
    void sleepWhileIdle();
    void catchUpTicks(qint64 ticks);

    // A network match's guest sees the court turned round, its own figure at the bottom.
    bool turned() const;
    // Where an item of the court shows, in the court's own pixels: turned round for the guest.
    QRect turnedOnCourt(const QRect &r) const;
    // A player's name as it is drawn: by that player's end of the court as this side sees it.
    TextLabel nameShown(int player) const;

    // Shows or hides the Caps Lock note for the keyboard's state and the bindings in force.
    void showCapsNote();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    enum class Step { None, Key, Tick };
    // One step of the rules on the window's value, as the window's own handlers ran it: what the labels,
    // the timer, the bot's box and the game's generator hold is taken into the value first, the generator's
    // seed goes back after it (also when the step fails), and a recording hears of it.
    template <class Body>
    void runLocal(Body &&body, Step step = Step::None, AnsiChar key = 0) {
        beginLocal(step, key);
        try {
            body();
        } catch (...) {
            endLocal(step, true);
            throw;
        }
        endLocal(step, false);
    }
    void beginLocal(Step step, AnsiChar key);
    void endLocal(Step step, bool failed);
    void takeOutsideState();
    void happen(Match &m, const MatchEvent &e) override;
    void replayTick();
    void endReplay();

    FigurePictures figures_;
    std::unique_ptr<MatchRecorder> recorder_;
    bool matchOver_ = false;
    bool reseededOutside_ = false;
    std::unique_ptr<ReplayPlayer> player_;
    std::function<void()> replayEnd_;

    // What a component looked like when the court was last asked to repaint.
    struct Look {
        QRect rect;
        bool visible = false;
        int picture = 0;
    };
    static constexpr int kLooks = 11;
    std::array<Look, kLooks> looks_{};
    bool looksKnown_ = false;  // hidden, the court is not looked at: showing it paints it whole
    court::View view_;
    court::Placement windowed_{1, QRect(court::kCourtPlace, court::kCourtSize)};
    QRect fullScreenArea_;
    bool sized_ = false;
    bool fullScreen_ = false;
    void repaintWhole();
    std::array<Look, kLooks> currentLooks() const;
    bool nothingCanMove() const;
};

extern TForm2 *Form2;
