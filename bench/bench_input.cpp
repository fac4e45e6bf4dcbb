// What one key event costs on its way to the match: today's conversion of the typed text alone (the
// floor), the court's keyboard path in a Latin layout and in a non-Latin one (the character looked up in
// the Latin layout), a press and release through the court window with Qt's event delivery and the key
// handler, one round of repeats of two held keys, and one reading of the controllers.

#include "tests/fixture.h"
#include "app/windows.h"
#include "bench/with_windows.h"
#include "match/courtwindow.h"
#include "platform/core/messages.h"
#include "platform/input/gamepad.h"
#include "platform/input/keychar.h"
#include "platform/input/keyinput.h"
#include "platform/input/keylayout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace {

using platform::AnsiChar;

constexpr quint32 kWKeycode = 25;  // the key that types w on US QWERTY

platform::RepeatFigures usualFigures() {
    return {};
}

// The key W pressed in layout `layout` of `layouts`, as X would report it.
QKeyEvent wPress(QEvent::Type type, int layout, const QString &text) {
    return QKeyEvent(type, Qt::Key_W, Qt::NoModifier, kWKeycode, 0, unsigned(layout) << 13, text);
}

void BM_KeyCharToday(benchmark::State &state) {
    const QKeyEvent press = wPress(QEvent::KeyPress, 0, QStringLiteral("ц"));
    for (auto _ : state) benchmark::DoNotOptimize(platform::keyChar(press));
}
BENCHMARK(BM_KeyCharToday);

// A press and its release through the keyboard path, with the repeat engine holding and letting go.
void keyPath(benchmark::State &state, const char *layouts, int layout, const char *text) {
    int delivered = 0;
    platform::KeyInput input([&](AnsiChar) { ++delivered; }, [](AnsiChar) { return false; });
    input.setSources({[layouts] { return platform::KeyLayouts::fromNames(layouts); }, usualFigures,
                      [] { return 0; }, [](bool) {}});
    const QKeyEvent press = wPress(QEvent::KeyPress, layout, QString::fromUtf8(text));
    const QKeyEvent release = wPress(QEvent::KeyRelease, layout, QString::fromUtf8(text));
    input.keyPress(press);  // the keymap is read at the first press
    input.keyRelease(release);
    for (auto _ : state) {
        input.keyPress(press);
        input.keyRelease(release);
    }
    if (delivered != int(state.iterations()) + 1) state.SkipWithError("a press went missing");
}
BENCHMARK_CAPTURE(keyPath, us, "us", 0, "w");
BENCHMARK_CAPTURE(keyPath, us_ru_on_ru, "us,ru", 1, "ц");
BENCHMARK_CAPTURE(keyPath, ru_alone, "ru", 0, "ц");

// The whole way: Qt delivers the events to the court window, whose key handler takes the character.
void BM_CourtKeyPress(benchmark::State &state) {
    courtWindow().local().setInterval(0);
    courtWindow().keyInput.setSources(
        {[] { return platform::KeyLayouts::fromNames("ru"); }, usualFigures, [] { return 0; }, [](bool) {}});
    played().sides[1].keys.up = 'w';
    for (auto _ : state) {
        played().sides[1].racketRight.Top = 100;
        QKeyEvent press = wPress(QEvent::KeyPress, 0, QStringLiteral("ц"));
        QKeyEvent release = wPress(QEvent::KeyRelease, 0, QStringLiteral("ц"));
        QCoreApplication::sendEvent(&courtWindow(), &press);
        QCoreApplication::sendEvent(&courtWindow(), &release);
    }
    if (played().sides[1].racketRight.Top != 83) state.SkipWithError("the key did not reach the handler");
}
BENCHMARK(BM_CourtKeyPress);

// Two keys held: one round of the repeat timer that delivers both.
void BM_RepeatRound(benchmark::State &state) {
    std::int64_t now = 0;
    int delivered = 0;
    platform::KeyRepeat repeat([&](AnsiChar) { ++delivered; }, [&] { return now; });
    repeat.setFigures(usualFigures());
    repeat.press(1, 'H');
    repeat.press(2, 's');
    now = usualFigures().delayMs;
    for (auto _ : state) {
        repeat.fire();
        now += usualFigures().intervalMs;
    }
    if (delivered != 2 + 2 * int(state.iterations())) state.SkipWithError("repeats went missing");
}
BENCHMARK(BM_RepeatRound);

// One reading of the controllers, as the poll timer does during a match: with none, and with one whose
// button changes every time.
void BM_ControllerPoll(benchmark::State &state) {
    const bool withPad = state.range(0) != 0;
    int delivered = 0;
    platform::KeyRepeat keys([&](AnsiChar) { ++delivered; });
    platform::Gamepads pads(keys, [](int) {
        return std::optional<platform::PadBindings>({'u', 'n', '<', '>', '.', 'h', 'm', '[', ']'});
    });
    pads.start();
    if (!pads.available()) {
        state.SkipWithError("no controller support");
        return;
    }
    SDL_Joystick *joystick = nullptr;
    int index = -1;
    if (withPad) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        index = SDL_JoystickAttachVirtualEx(&desc);
        joystick = SDL_JoystickOpen(index);
        pads.poll();
    }
    bool down = false;
    for (auto _ : state) {
        if (joystick) SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, down = !down);
        pads.poll();
    }
    if (joystick) {
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(index);
        pads.poll();
    }
    if (withPad && delivered < int(state.iterations()) / 2) state.SkipWithError("strokes went missing");
}
BENCHMARK(BM_ControllerPoll)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char **argv) {
    return runWithWindows(argc, argv);
}
