// What a stroke costs: the key handler with its two swing pictures read from disk and one hit sound read and
// started. Run from the build directory, which holds image/ and sound/.

#include "tests/fixture.h"
#include "app/titlewindow.h"
#include "app/windows.h"
#include "bench/with_windows.h"
#include "match/courtwindow.h"
#include "platform/core/messages.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_Stroke(benchmark::State &state) {
    int boxes = 0;
    platform::setBoxHook([&boxes](const platform::Box &) {
        ++boxes;
        return true;
    });
    played().bot = false;
    courtWindow().local().setInterval(0);
    played().soundOn = true;
    played().sides[0].keys.hit = 'x';
    for (auto _ : state) {
        // The ball at rest before player 1, in reach, so every stroke is a hit with its sound.
        played().ball.Left = 257;
        played().ball.Top = 568;
        platform::AnsiChar key = 'x';
        courtWindow().keyTyped(key);
    }
    platform::setBoxHook({});
    if (boxes > 0 || played().ballDY != -12)
        state.SkipWithError("the stroke failed; run from the build directory");
}
BENCHMARK(BM_Stroke);

}  // namespace

int main(int argc, char **argv) {
    return runWithWindows(argc, argv);
}
