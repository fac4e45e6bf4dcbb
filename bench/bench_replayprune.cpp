// What writing a replay at a match's end costs the window's thread when replays/ already holds many files:
// the game's own old replays, which it prunes down to the last it keeps, or a player's own files, which it
// leaves alone. Each run lays the folder out anew (untimed) and times one save, or every save until the
// folder is pruned down.

#include "rules/replay.h"
#include "tests/fixture.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

Replay someReplay() {
    const ReplaySetup setup{ReplayKind::Local, replayProgramVersion(), QStringLiteral("Аня"),
                            QStringLiteral("Бот"), false};
    MatchRecorder recorder(Match{}, setup);
    for (int t = 0; t < 300; ++t) {
        recorder.beforeTick(Match{});
        recorder.after(Match{}, true, false);
    }
    return recorder.finish();
}

// Empties replays/ and fills it with `count` small files named by `name`.
void layOut(int count, const char *format) {
    const QByteArray dir = QFile::encodeName(QDir::current().filePath(QStringLiteral("replays")));
    QDir(QString::fromLocal8Bit(dir)).removeRecursively();
    QDir().mkpath(QString::fromLocal8Bit(dir));
    char name[64];
    for (int i = 0; i < count; ++i) {
        // Old times, one a second apart, so that every new replay sorts after them.
        std::snprintf(name, sizeof name, format, 10 + i / 3600 % 14, i / 60 % 60, i % 60, i % 1000);
        const QByteArray path = dir + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(fd, "ZINTRARP", 8);
            ::close(fd);
        }
    }
    // On the disk before the timing starts: the save's own sync is not to write all of these too.
    ::sync();
}

int filesIn(const char *dir) {
    int n = 0;
    if (DIR *d = ::opendir(dir)) {
        while (const dirent *e = ::readdir(d)) n += e->d_name[0] != '.';
        ::closedir(d);
    }
    return n;
}

void saveAmong(benchmark::State &state, const char *format) {
    const WorkDir dir;
    const Replay replay = someReplay();
    int left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        layOut(int(state.range(0)), format);
        state.ResumeTiming();
        benchmark::DoNotOptimize(saveReplay(replay));
        state.PauseTiming();
        left = filesIn("replays");
        state.ResumeTiming();
    }
    state.counters["files_left"] = left;
}

// The game's own replays of long ago: all but the newest are to go.
void BM_SaveAmongOldReplays(benchmark::State &state) {
    saveAmong(state, "20200101-%02d%02d%02d-%03d-00.zrp");
}

// A player's own files, which are to stay.
void BM_SaveAmongPlayersFiles(benchmark::State &state) {
    saveAmong(state, "best-match-%02d%02d%02d-%03d.zrp");
}

// Saves one after another from 10,000 of the game's old replays until only the last it keeps are left: the
// time is for all of them together, with the number of saves and the longest one.
void BM_DrainOldReplays(benchmark::State &state) {
    const WorkDir dir;
    const Replay replay = someReplay();
    int saves = 0;
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        layOut(int(state.range(0)), "20200101-%02d%02d%02d-%03d-00.zrp");
        saves = 0;
        while (filesIn("replays") > kReplaysKept) {
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(saveReplay(replay));
            longestMs = std::max(
                longestMs,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++saves;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["saves"] = saves;
    state.counters["longest_ms"] = longestMs;
}

}  // namespace

BENCHMARK(BM_DrainOldReplays)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveAmongOldReplays)
    ->Arg(20)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_SaveAmongPlayersFiles)->Arg(20)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
