#pragma once

// The entry of a benchmark that measures the game's own windows: headless and silent, with the six windows
// made once before the first benchmark and destroyed after the last.

#include "app/windows.h"

#include <QApplication>

#include <benchmark/benchmark.h>

inline int runWithWindows(int argc, char **argv, const QByteArray &platform = "offscreen") {
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("ZINTRA_SOUND_DEVICE", "none");
    QApplication app(argc, argv);
    createWindows();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    destroyWindows();
    return 0;
}
