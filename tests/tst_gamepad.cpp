// Game controllers, on SDL's virtual joysticks: sequences of buttons and stick moves against the
// characters delivered, the first and second controller's players, the bot's match, controllers plugged
// in and pulled out at any time, and a controller steering the court's figure.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "platform/input/gamepad.h"
#include "platform/input/keyrepeat.h"
#include "tests/fixture.h"

#include <QTest>

#include <SDL.h>

#include <memory>

using platform::AnsiChar;
using platform::PadBindings;

namespace {

// A controller of the usual layout, as SDL's virtual joystick.
class VirtualPad {
  public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = "virtual pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        if (joystick_) id_ = SDL_JoystickInstanceID(joystick_);
    }
    ~VirtualPad() { unplug(); }
    bool ok() const { return joystick_ != nullptr; }
    void button(int b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void axis(int a, int value) { SDL_JoystickSetVirtualAxis(joystick_, a, Sint16(value)); }
    void unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    }

  private:
    SDL_Joystick *joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

constexpr PadBindings kPlayer1{'u', 'n', '<', '>', '.', 'h', 'm', '[', ']'};
constexpr PadBindings kPlayer2{'U', 'N', '{', '}', ':', 'H', 'M', '(', ')'};

// Controllers feeding a repeat engine on a fake clock; Escape is written "^".
struct Rig {
    std::int64_t now = 0;
    QByteArray delivered;
    bool bot = false;
    std::function<void(char)> onDeliver;
    platform::KeyRepeat keys{[this](AnsiChar c) {
                                 delivered += c == 27 ? '^' : char(c);
                                 if (onDeliver) onDeliver(delivered.back());
                             },
                             [this] { return now; }};
    platform::Gamepads pads{keys, [this](int player) -> std::optional<PadBindings> {
                                if (player == 1) return kPlayer1;
                                if (bot) return std::nullopt;
                                return kPlayer2;
                            }};
    void runFor(int ms) {
        for (const std::int64_t to = now + ms; now < to;) {
            ++now;
            keys.fire();
        }
    }
};

const QHash<QString, int> kButtons{
    {"A", SDL_CONTROLLER_BUTTON_A},
    {"B", SDL_CONTROLLER_BUTTON_B},
    {"X", SDL_CONTROLLER_BUTTON_X},
    {"BACK", SDL_CONTROLLER_BUTTON_BACK},
    {"START", SDL_CONTROLLER_BUTTON_START},
    {"LB", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"RB", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"UP", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"DOWN", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"LEFT", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"RIGHT", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};
const QHash<QString, int> kAxes{
    {"X", SDL_CONTROLLER_AXIS_LEFTX},
    {"Y", SDL_CONTROLLER_AXIS_LEFTY},
    {"RX", SDL_CONTROLLER_AXIS_RIGHTX},
};

// Runs steps such as "A+" (button down), "LEFT-" (D-pad left up), "X=-30000" (left stick across), "t700"
// (700 ms pass), each on the first controller or, written "2:A+", on the second; the controllers are read
// after every step.
void play(Rig &rig, VirtualPad *pads[2], const QString &steps) {
    for (QString step : steps.split(u' ', Qt::SkipEmptyParts)) {
        VirtualPad *pad = pads[0];
        if (step.startsWith(QStringLiteral("2:"))) {
            pad = pads[1];
            step = step.mid(2);
        }
        if (step.startsWith(u't')) {
            rig.runFor(step.mid(1).toInt());
        } else if (step.contains(u'=')) {
            const QStringList parts = step.split(u'=');
            QVERIFY2(kAxes.contains(parts[0]), qPrintable(step));
            pad->axis(kAxes[parts[0]], parts[1].toInt());
        } else {
            const QString name = step.chopped(1);
            QVERIFY2(kButtons.contains(name), qPrintable(step));
            pad->button(kButtons[name], step.endsWith(u'+'));
        }
        rig.pads.poll();
    }
}

}  // namespace

class TstGamepad : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sequences_data();
    void sequences();
    void takenAsTheyAreWhenShown();
    void plugAndUnplug();
    void pulledOutDuringThePause();
    void onTheCourt();
};

void TstGamepad::initTestCase() {
    // The virtual joysticks need the joystick support up before any controller is read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QVERIFY2(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0, SDL_GetError());
}

void TstGamepad::cleanupTestCase() {
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void TstGamepad::sequences_data() {
    QTest::addColumn<int>("padCount");
    QTest::addColumn<bool>("bot");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QByteArray>("delivered");
    const auto row = [](const char *name, const char *steps, const char *delivered, int pads = 1,
                        bool bot = false) {
        QTest::newRow(name) << pads << bot << QString::fromLatin1(steps) << QByteArray(delivered);
    };
    row("A strikes", "A+ A-", "h");
    row("B mirrors", "B+ B-", "m");
    row("shoulders spin left and right", "LB+ LB- RB+ RB-", "[]");
    row("Start pauses", "START+ START-", "^");
    row("other buttons do nothing", "X+ X- BACK+ BACK-", "");
    row("a held stroke strikes once", "A+ t1500 A-", "h");
    row("D-pad left, back to the middle", "LEFT+ LEFT-", "<.");
    row("D-pad right, then left", "RIGHT+ RIGHT- LEFT+ LEFT-", ">.<.");
    row("D-pad left and right cancel", "LEFT+ RIGHT+ LEFT- RIGHT-", "<.>.");
    row("stick left, back to the middle", "X=-32768 X=0", "<.");
    row("stick held past half way", "X=20000 X=12000 X=6000", ">.");
    row("stick short of half way", "X=15000 X=-15000 X=0", "");
    row("stick from left to right", "X=-30000 X=30000 X=0", "<>.");
    row("D-pad over the stick", "X=-30000 RIGHT+ RIGHT- X=0", "<><.");
    row("right stick does nothing", "RX=30000 RX=0", "");
    row("D-pad up repeats like a key", "UP+ t659 t1 t40 UP- t1000", "uuu");
    row("stick down repeats like a key", "Y=30000 t700 Y=0 t1000", "nnn");
    row("up and down cancel", "UP+ DOWN+ DOWN- UP-", "uu");
    row("diagonal", "X=-30000 Y=-30000 X=0 Y=0", "<u.");
    row("second controller is player 2", "2:A+ 2:LEFT+ 2:LEFT- A+ 2:UP+ 2:UP-", "H{:hU", 2);
    row("both move at once", "X=30000 2:X=-30000 t660 X=0 2:X=0", ">{.:", 2);
    row("against the bot the second is ignored", "2:A+ 2:START+ 2:UP+ 2:X=-30000 t700 A+", "h", 2, true);
}

void TstGamepad::sequences() {
    QFETCH(int, padCount);
    QFETCH(bool, bot);
    QFETCH(QString, steps);
    Rig rig;
    rig.bot = bot;
    VirtualPad first;
    std::unique_ptr<VirtualPad> second(padCount > 1 ? new VirtualPad : nullptr);
    QVERIFY(first.ok() && (!second || second->ok()));
    rig.pads.start();
    QVERIFY(rig.pads.available());
    QCOMPARE(rig.pads.connected(), padCount);
    QVERIFY(rig.pads.polling());
    VirtualPad *pads[2] = {&first, second.get()};
    play(rig, pads, steps);
    QTEST(rig.delivered, "delivered");
}

// Whatever the controllers did while the court was hidden is not played when it shows.
void TstGamepad::takenAsTheyAreWhenShown() {
    Rig rig;
    VirtualPad pad;
    rig.pads.start();
    VirtualPad *pads[2] = {&pad, nullptr};
    play(rig, pads, "X=-30000");
    rig.pads.stop();
    QVERIFY(!rig.pads.polling());
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    rig.pads.start();
    rig.pads.poll();
    QCOMPARE(rig.delivered, QByteArray("<"));
    play(rig, pads, "A- Y=0 X=30000 A+");
    QCOMPARE(rig.delivered, QByteArray("<>h"));
}

// Controllers come and go at any time: one pulled out leaves its player stopped and stops its repeats, the
// other keeps its player, and a new one takes the free place.
void TstGamepad::plugAndUnplug() {
    Rig rig;
    rig.pads.start();
    QCOMPARE(rig.pads.connected(), 0);
    QVERIFY(rig.pads.polling());
    auto first = std::make_unique<VirtualPad>();
    auto second = std::make_unique<VirtualPad>();
    rig.pads.poll();
    QCOMPARE(rig.pads.connected(), 2);
    VirtualPad *pads[2] = {first.get(), second.get()};
    play(rig, pads, "X=-30000 UP+ t100");
    QCOMPARE(rig.delivered, QByteArray("<u"));
    first->unplug();
    rig.pads.poll();
    QCOMPARE(rig.pads.connected(), 1);
    QVERIFY(rig.delivered.endsWith('.'));
    rig.delivered.clear();
    rig.runFor(2000);
    play(rig, pads, "2:A+ 2:A-");
    QCOMPARE(rig.delivered, QByteArray("H"));
    auto third = std::make_unique<VirtualPad>();
    rig.pads.poll();
    QCOMPARE(rig.pads.connected(), 2);
    pads[0] = third.get();
    play(rig, pads, "A+ 2:B+");
    QCOMPARE(rig.delivered, QByteArray("HhM"));
    second->unplug();
    third->unplug();
    rig.pads.poll();
    QCOMPARE(rig.pads.connected(), 0);
    QVERIFY(rig.delivered.endsWith(":."));
}

// Pulled out during the pause: nothing reaches the hidden court, and the player is stopped once it shows.
void TstGamepad::pulledOutDuringThePause() {
    Rig rig;
    rig.onDeliver = [&](char c) {
        if (c == '^') rig.pads.stop();  // as the court hides
    };
    auto pad = std::make_unique<VirtualPad>();
    rig.pads.start();
    VirtualPad *pads[2] = {pad.get(), nullptr};
    play(rig, pads, "X=30000 START+");
    QVERIFY(!rig.pads.polling());
    pad->unplug();
    rig.pads.poll();
    QCOMPARE(rig.delivered, QByteArray(">^"));
    rig.pads.start();
    QCOMPARE(rig.delivered, QByteArray(">^."));
    QCOMPARE(rig.pads.connected(), 0);
}

// On the court: a controller plugged in mid-match steers player 1, Start pauses and stops the reading, and
// a controller pulled out leaves its figure standing. Against the bot the second controller does nothing.
void TstGamepad::onTheCourt() {
    Game g;
    courtWindow().show();
    QVERIFY(courtWindow().gamepads.polling());
    VirtualPad first;
    VirtualPad second;
    courtWindow().gamepads.poll();
    QCOMPARE(courtWindow().gamepads.connected(), 2);
    first.axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    second.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    courtWindow().gamepads.poll();
    QCOMPARE(played().sides[0].dx, -10);
    QCOMPARE(played().sides[1].dx, 10);
    played().sides[0].racketRight.Top = 500;
    first.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    first.button(SDL_CONTROLLER_BUTTON_A, true);
    courtWindow().gamepads.poll();
    QCOMPARE(played().sides[0].racketRight.Top, 483);
    QCOMPARE(played().sides[0].swing, 1);
    first.button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    first.button(SDL_CONTROLLER_BUTTON_START, true);
    courtWindow().gamepads.poll();
    QVERIFY(!courtWindow().isVisible());
    QVERIFY(title().isVisible());
    QVERIFY(!courtWindow().gamepads.polling());

    played().bot = true;
    courtWindow().show();
    QVERIFY(courtWindow().gamepads.polling());
    second.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    second.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    courtWindow().gamepads.poll();
    QCOMPARE(played().sides[1].dx, 10);
    first.unplug();
    courtWindow().gamepads.poll();
    QCOMPARE(played().sides[0].dx, 0);
    QCOMPARE(courtWindow().gamepads.connected(), 1);
    QVERIFY(g.boxes.boxes.isEmpty());
}

QTEST_MAIN(TstGamepad)
#include "tst_gamepad.moc"
