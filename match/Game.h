#pragma once

// The court window: the match's surface and all of its state.

#include "match/botlevels.h"
#include "match/courtview.h"
#include "match/items.h"
#include "platform/core/timer.h"
#include "platform/input/gamepad.h"
#include "platform/input/keyinput.h"
#include "platform/sound/waveplayer.h"
#include "platform/text/cp1251.h"
#include "platform/ui/hidden.h"

#include <QWidget>

#include <array>

class TForm2 : public QWidget {
    Q_OBJECT
  public:
    TForm2();
    ~TForm2() override;

    // Components, in stacking order: a later one is drawn over an earlier one.
    CourtPicture Image2;  // sand court
    CourtPicture Image1;  // grass court
    Item ball;
    TextLabel ln2;
    TextLabel ln1;
    TextLabel Label1;                // the change-of-service message
    TextLabel Label2;                // the game number, hidden
    FigurePicture p1;                // player 1, racket to the right
    FigurePicture pp1;               // player 1, racket to the left
    FigurePicture pp2;               // player 2, racket to the left
    FigurePicture p2;                // player 2, racket to the right
    TextLabel anm;                   // the animation delay in ticks, hidden
    TextLabel capsNote;              // «Caps Lock», while it keeps a letter binding from answering
    platform::HiddenCheckBox sound;  // sound effects on, hidden
    platform::Timer Timer1;
    platform::WavPlayer wp1;  // miss sounds
    platform::WavPlayer wp2;  // hit sounds

    // Where the characters for FormKeyPress come from: the keys, in any layout, each held key repeating on
    // its own, and game controllers typing their player's bindings.
    platform::KeyInput keyInput;
    platform::Gamepads gamepads;

    // Match state.
    int games1 = 0;
    int games2 = 0;
    int points1 = 0;
    int points2 = 0;
    int pointsPlayed = 0;
    int server = 0;  // 0: player 1 serves, 1: player 2
    int gameNo = 0;

    // Movement and swing state.
    int ballDX = 0;
    int ballDY = 0;  // negative: up, towards player 2
    int p1DX = 0;
    int p2DX = 0;
    int spin = 0;
    int soundNo = 0;
    int swing1 = 0;
    int swing2 = 0;
    int animTick = 0;

    // The bot's strength in this match and what it keeps between ticks; set when the match starts.
    BotMind botMind;

    // Key bindings: one 8-bit character each.
    using AnsiChar = platform::AnsiChar;
    AnsiChar keyUp1 = 0, keyDown1 = 0, keyLeft1 = 0, keyRight1 = 0, keyStop1 = 0, keyHit1 = 0, keyMirror1 = 0,
             keySpinLeft1 = 0, keySpinRight1 = 0;
    AnsiChar keyUp2 = 0, keyDown2 = 0, keyLeft2 = 0, keyRight2 = 0, keyStop2 = 0, keyHit2 = 0, keyMirror2 = 0,
             keySpinLeft2 = 0, keySpinRight2 = 0;

    // Handlers.
    void FormShow();
    void FormClose();
    void FormKeyPress(AnsiChar &Key);
    // The court's function keys, seen before a key becomes a character (they type none, so no binding can
    // want them): F1 the help, F9 the sound's mute, F11 full screen. True when the key was one of them.
    bool FunctionKeyPress(int qtKey);
    void Timer1Timer();

    // Operations of the match.
    void scorePoint(int player);
    // The ball back at the serve's Left, the figures at home, nothing moving; the ball's Top is the server's.
    void resetRally();
    void botStep();
    void StartSwing(int player);
    void AdvanceSwings();
    void PlayMissSound();
    void PlayHitSound();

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
