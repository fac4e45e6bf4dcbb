// What reading «Записи» costs: replays/ laid out with copies of the whole matches an earlier build recorded
// (tests/data/oracle, 1,000 to 5,000 ticks each), 20 of them as the game keeps, or 200 a player kept. Each
// file is played through to tell its score and length; the window's thread only lists the folder, and a
// thread of its own reads the files.
//   BM_Summarize           one file read and played through, each of the recorded matches in turn
//   BM_ListShown/N         the window's thread: the folder listed and the rows shown, nothing read yet
//   BM_ListRead/N          from the first show until every row is filled in, on a window that knows none
//   BM_ListReadAgain/N     a second show, every file known by its name, size and time

#include "app/replayswindow.h"
#include "bench/with_windows.h"
#include "rules/replaysummary.h"
#include "tests/fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

QStringList oracleFiles() {
    const QDir dir(QStringLiteral(ZINTRA_SOURCE_DIR "/tests/data/oracle"));
    QStringList out;
    for (const QString &name : dir.entryList({QStringLiteral("*.zrp")}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

// replays/ with `count` of the recorded matches, in turn, under the game's own names.
void layOut(int count) {
    QDir(QStringLiteral("replays")).removeRecursively();
    QDir().mkpath(QStringLiteral("replays"));
    const QStringList from = oracleFiles();
    for (int i = 0; i < count; ++i)
        QFile::copy(from[i % from.size()], QStringLiteral("replays/20240101-%1%2-%3-00.zrp")
                                               .arg(10 + i / 3600 % 14)
                                               .arg(i / 60 % 60 * 100 + i % 60, 4, 10, QLatin1Char('0'))
                                               .arg(i % 1000, 3, 10, QLatin1Char('0')));
}

void waitUntilRead(const ReplaysWindow &w) {
    while (!w.allRead()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
}

void BM_Summarize(benchmark::State &state) {
    const QStringList files = oracleFiles();
    std::int64_t ticks = 0;
    qsizetype i = 0;
    for (auto _ : state) {
        const auto read = readReplayFile(files[i++ % files.size()]);
        const auto summary = summarizeReplay(std::get<Replay>(read));
        ticks += summary->ticks;
        benchmark::DoNotOptimize(summary);
    }
    state.counters["ticks_per_file"] = double(ticks) / double(state.iterations());
    state.counters["us_per_tick"] =
        benchmark::Counter(double(ticks) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ListShown(benchmark::State &state) {
    const WorkDir dir;
    layOut(int(state.range(0)));
    for (auto _ : state) {
        ReplaysWindow w;
        w.refresh();
        state.PauseTiming();
        waitUntilRead(w);
        state.ResumeTiming();
    }
}

void BM_ListRead(benchmark::State &state) {
    const WorkDir dir;
    layOut(int(state.range(0)));
    for (auto _ : state) {
        ReplaysWindow w;
        w.refresh();
        waitUntilRead(w);
    }
}

void BM_ListReadAgain(benchmark::State &state) {
    const WorkDir dir;
    layOut(int(state.range(0)));
    ReplaysWindow w;
    w.refresh();
    waitUntilRead(w);
    for (auto _ : state) {
        w.refresh();
        waitUntilRead(w);
    }
}

}  // namespace

BENCHMARK(BM_Summarize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListShown)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRead)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ListReadAgain)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return runWithWindows(argc, argv);
}
