// Start-up: from no application to the title window shown, beside the floor, a bare Qt window showing the
// same picture. Each also reports the process's peak memory so far; the floor runs first.

#include "tests/fixture.h"
#include "app/titlewindow.h"
#include "app/windows.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

char appName[] = "bench_startup";
char *appArgv[] = {appName, nullptr};

// The peak resident set of the process, in KiB.
double peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

void BM_BareWindowFloor(benchmark::State &state) {
    for (auto _ : state) {
        int argc = 1;
        QApplication app(argc, appArgv);
        QWidget window;
        window.setFixedSize(489, 377);
        QLabel picture(&window);
        picture.setGeometry(0, 0, 489, 377);
        picture.setScaledContents(true);
        picture.setPixmap(QPixmap(QStringLiteral(":/title.jpg")));
        window.show();
        QCoreApplication::processEvents();
    }
    state.counters["peak_KiB"] = peakKiB();
}
BENCHMARK(BM_BareWindowFloor)->Unit(benchmark::kMillisecond);

void BM_StartUpToTitle(benchmark::State &state) {
    for (auto _ : state) {
        int argc = 1;
        QApplication app(argc, appArgv);
        createWindows();
        title().show();
        QCoreApplication::processEvents();
        destroyWindows();
    }
    state.counters["peak_KiB"] = peakKiB();
}
BENCHMARK(BM_StartUpToTitle)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
