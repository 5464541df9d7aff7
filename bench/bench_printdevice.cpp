// bench-libs: tlx_platform_desktop
// A waveform printout sends its trace to the print device point by point. Recording a page of 600,000
// DrawLine points and replaying it to a PDF file, against QPainter::drawPolyline of the same points straight
// onto a QPdfWriter of the same resolution: goal a time ratio of at most 1.25 and a PDF at most 1.1 times the
// straight one's size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "bench/stopwatch.h"
#include "bench/straightpdf.h"
#include "bench/widgetmain.h"
#include "platform/printdevice.h"

namespace {

using benchfiles::Clock;
using benchfiles::seconds;

// A decaying oscillation down an A4 page, in twips, as a channel column of a waveform page holds it.
std::vector<QPointF> trace()
{
    constexpr int n = 600'000;
    std::vector<QPointF> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i)
        points.emplace_back(5800 + 2400 * std::sin(2 * std::numbers::pi * i / 6000.0) * (1 - double(i) / n),
                            2000 + 13000.0 * i / n);
    return points;
}

double throughDevice(const std::vector<QPointF>& points, PrintDevice& device)
{
    const auto start = Clock::now();
    device.StartDoc();
    device.DrawLine(points[0].x(), points[0].y(), points[0].x(), points[0].y());
    for (std::size_t i = 1; i < points.size(); ++i)
        device.DrawLine(points[i].x(), points[i].y());
    device.EndDoc();
    return seconds(start);
}

void BM_DeviceTraceToPdfAgainstStraightPolyline(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::vector<QPointF> points = trace();
    const std::vector<QPolygonF> lines = {QPolygonF(points.begin(), points.end())};
    PrintDevice device;
    device.printer().setPageSize(QPageSize(QPageSize::A4));
    device.setDeviceName(QString());
    device.setSecondText(dir.filePath("device.pdf"));
    device.setPreview(false);
    const int resolution = device.printer().resolution();
    // The fastest of several runs of each: the machine is shared, and the slow runs measure the neighbours.
    double straightBest = 1e9, deviceBest = 1e9;
    for (auto _ : state) {
        straightBest =
            std::min(straightBest, benchfiles::straightToPdf(lines, dir.filePath("straight.pdf"), resolution));
        const double t = throughDevice(points, device);
        deviceBest = std::min(deviceBest, t);
        state.SetIterationTime(t);
    }
    const double straightSize = double(QFileInfo(dir.filePath("straight.pdf")).size());
    const double deviceSize = double(QFileInfo(dir.filePath("device.pdf")).size());
    state.counters["ms_straight"] = straightBest * 1e3;
    state.counters["ms_device"] = deviceBest * 1e3;
    state.counters["ratio_time"] = deviceBest / straightBest;  // goal: at most 1.25
    state.counters["MB_straight"] = straightSize / 1e6;
    state.counters["ratio_size"] = deviceSize / straightSize;  // goal: at most 1.1
}
BENCHMARK(BM_DeviceTraceToPdfAgainstStraightPolyline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv)
{
    return benchfiles::runWidgetBenchmarks(argc, argv);
}
