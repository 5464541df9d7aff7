#pragma once
// The main of a benchmark program that needs widgets: one QApplication (offscreen unless QT_QPA_PLATFORM names
// a platform), the benchmarks, then atEnd (e.g. unloading the windows while Qt is still there).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

namespace benchfiles {

inline int runWidgetBenchmarks(int argc, char** argv, void (*atEnd)() = nullptr)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    return 0;
}

}  // namespace benchfiles
