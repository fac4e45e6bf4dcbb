// What a stroke costs: the key handler with its two swing pictures read from disk and one hit sound read and
// started. Run from the build directory, which holds image/ and sound/.

#include "app/Titul.h"
#include "app/windows.h"
#include "bench/with_windows.h"
#include "match/Game.h"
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
    Form1->CheckBox1.Checked = false;
    Form2->Timer1.setInterval(0);
    Form2->sound.Checked = true;
    Form2->keyHit1 = 'x';
    for (auto _ : state) {
        // The ball at rest before player 1, in reach, so every stroke is a hit with its sound.
        Form2->ball.Left = 257;
        Form2->ball.Top = 568;
        platform::AnsiChar key = 'x';
        Form2->FormKeyPress(key);
    }
    platform::setBoxHook({});
    if (boxes > 0 || Form2->ballDY != -12)
        state.SkipWithError("the stroke failed; run from the build directory");
}
BENCHMARK(BM_Stroke);

}  // namespace

int main(int argc, char **argv) {
    return runWithWindows(argc, argv);
}
