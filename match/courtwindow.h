#pragma once

// The court window: it shows the match its driver runs and carries out the driver's events. At this
// keyboard the driver is the court's own LocalMatch; a network match or a replay takes its place while it
// lasts.

#include "match/courtitems.h"
#include "match/courtview.h"
#include "match/driver.h"
#include "match/localmatch.h"
#include "match/matchsounds.h"
#include "platform/core/timer.h"
#include "platform/input/gamepad.h"
#include "platform/input/keyinput.h"
#include "platform/text/cp1251.h"

#include <QWidget>

#include <array>
#include <memory>

class ScorePanel;
struct Replay;

class CourtWindow : public QWidget, public MatchView {
    Q_OBJECT
  public:
    using AnsiChar = platform::AnsiChar;

    explicit CourtWindow(ScorePanel &panel);
    ~CourtWindow() override;

    // Components, in stacking order: a later one is drawn over an earlier one. The ball and the figures
    // are the match's; their pictures are held here.
    CourtPicture sandCourt;
    CourtPicture grassCourt;
    TextLabel player2Name;
    TextLabel player1Name;
    TextLabel serviceMessage;  // «Переход подачи»
    TextLabel capsNote;        // «Caps Lock», while it keeps a letter binding from answering
    TextLabel soundNote;       // «Звук выключен», while F9 keeps the sound off
    TextLabel replayNote;      // «Запись» and its time, while a replay plays
    platform::Timer timer;
    MatchSounds sounds;

    // Where the characters for keyTyped come from: the keys, in any layout, each held key repeating on its
    // own, and game controllers typing their player's bindings.
    platform::KeyInput keyInput;
    platform::Gamepads gamepads;

    // The match shown, and the one played at this keyboard.
    MatchDriver &driver() { return *driver_; }
    const Match &match() const { return driver_->value(); }
    LocalMatch &local() { return local_; }
    // A network match takes the court until it ends (driverEnded()); then the court's own match is back.
    // The court does not own it.
    void play(MatchDriver &visitor);
    bool playsLocal() const { return driver_ == &local_; }

    // The names by the two ends of the court and on the score panel, shown as typed.
    void showNames(const QString &player1, const QString &player2);
    void showCourt(bool grass);

    // Handlers.
    void shown();
    void closed();
    void keyTyped(AnsiChar key);
    // The court's function keys, seen before a key becomes a character (they type none, so no binding can
    // want them): F1 the help, F9 the sound's mute, F11 full screen. True when the key was one of them.
    bool functionKey(int qtKey);
    void timerTick();
    // «Продолжить»: the match goes on.
    void resume();

    // Plays a replay in this window instead of a match: Escape ends it, as does the end of the replay, and
    // `onEnd` is called then; Space, → and ← pause it, play it faster and go back (ReplayMatch).
    void playReplay(const Replay &replay, std::function<void()> onEnd);

    // What the match made happen, carried out on the windows.
    void carryOut(const MatchEvent &e) override;
    // The pictures and captions as the value holds them.
    void followValue() override;
    void setTimerInterval(int ms) override;
    void showMatch() override;

    // Asks to repaint what changed since the last call: the old and the new place of whatever moved,
    // turned, changed its picture or its caption. The tick paints at once, so that its frame goes out
    // within the tick without another turn of the event loop; the other handlers leave it to the next
    // frame, which takes in all they changed.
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
    // The score panel centred above the court, at its scale.
    void placePanel();

    // While the court is hidden and nothing can move, the timer sleeps (see idle.cpp); the ticks it skips
    // are made up for when it wakes.
    void sleepWhileIdle();
    void catchUpTicks(qint64 ticks);

    // A network match's guest sees the court turned round, its own figure at the bottom.
    bool turned() const { return driver_->turned(); }
    // Where an item of the court shows, in the court's own pixels: turned round for the guest.
    QRect turnedOnCourt(const QRect &r) const;
    // A player's name as it is drawn: by that player's end of the court as this side sees it.
    TextLabel nameShown(int player) const;
    // The pixels a figure shows now.
    const QImage &figureImage(FigureLook::Figure figure) const;

    // Shows the sound's note while the sound is muted, hides it while it is not.
    void showSoundNote();
    // Shows or hides the Caps Lock note for the keyboard's state and the bindings in force.
    void showCapsNote();
    // The captions in the language in use; names once shown stay as typed.
    void retranslate();

  Q_SIGNALS:
    // The title window is wanted back.
    void titleWanted();
    // Whether «Продолжить» can resume the match.
    void resumeAvailable(bool available);
    // F1: «Как играть», over `over`; the match waits until it is closed.
    void helpWanted(QWidget *over);

  protected:
    void changeEvent(QEvent *event) override;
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
    void showNote(const QString &text) override;
    static void layOutNote(TextLabel &note, const QString &caption, int top);
    void driverEnded() override;
    void helpWhileTheMatchWaits();
    void showReplayNote();

    ScorePanel &panel_;
    LocalMatch local_;
    MatchDriver *driver_ = &local_;
    std::unique_ptr<class ReplayMatch> replay_;       // while a replay has the court
    std::unique_ptr<class ReplayMatch> endedReplay_;  // one that has just ended, gone at the next turn
    FigurePictures figures_;
    class QLabel *note_ = nullptr;

    // What a component looked like when the court was last asked to repaint.
    struct Look {
        QRect rect;
        bool visible = false;
        int picture = 0;
    };
    static constexpr int kLooks = 13;
    std::array<Look, kLooks> looks_{};
    bool looksKnown_ = false;  // hidden, the court is not looked at: showing it paints it whole
    court::View view_;
    court::Placement windowed_{1, QRect(court::kCourtPlace, court::kCourtSize)};
    QRect fullScreenArea_;
    bool sized_ = false;
    bool fullScreen_ = false;
    bool named_ = false;
    void repaintWhole();
    std::array<Look, kLooks> currentLooks() const;
    bool nothingCanMove() const;
};
