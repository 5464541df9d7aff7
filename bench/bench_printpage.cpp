// bench-libs: tlx_viewer_printing
// A waveform printout of a long event through the print-to-file entry, as Print makes it: 4 x 150,000 samples,
// four channels, every sample, against QPainter::drawPolyline of the same 600,000 points (the traces the page
// sends) straight onto a QPdfWriter of the same page and resolution, in one run. Goals: a time ratio of at
// most 1.5 ("ratio") and a PDF at most 1.2 times the straight one's size ("ratio_size"). Beside it the same
// page with the 1 % reduction of the smooth signal ("ratio_reduced", against every sample: less than 1).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <numbers>

#include "bench/smoothevent.h"
#include "bench/stopwatch.h"
#include "bench/straightpdf.h"
#include "bench/viewerhome.h"
#include "bench/widgetmain.h"
#include "platform/ui.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/printout.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/settings/options_.h"

namespace {

using benchfiles::Clock;
using benchfiles::seconds;

struct Printout : benchfiles::ViewerHome {
    Printout()
    {
        ui::setBackend(std::make_shared<ui::ScriptedBackend>());
        Global::globalInit();
        ini::setLanguageFile(QStringLiteral("english.txt"));
        mainGlobals.ampDivisions = 7;
        benchfiles::loadSmoothEvent();
        OptionSettings& o = options_::settings();
        o.setChannelStates({1, 1, 1, 1});
        for (ChannelOptions& c : o.channel)
            c.manualScale = 14;  // full scale 10
        preview& dialog = Form<preview>::get();
        dialog.vp.printer().setPageSize(QPageSize(QPageSize::A4));
        for (ChannelBox* box : dialog.channelOn)
            box->setValue(1);
    }

    // The traces of the last printout, as the device recorded them.
    std::vector<QPolygonF> traces() const
    {
        std::vector<QPolygonF> lines;
        const PrintDevice& vp = Form<preview>::get().vp;
        for (int i = 0; i < vp.itemCount(); ++i) {
            const PrintItem item = vp.item(i);
            if (item.kind == PrintItem::Kind::Lines && item.points.size() > 2)
                lines.push_back(item.points);
        }
        return lines;
    }
};

double page(Printout&, int reduction, const QString& file)
{
    options_::settings().printerDataReduction = reduction;
    const auto start = Clock::now();
    printing::printToPdf(file);
    return seconds(start);
}

void WaveformPageAgainstPolylines(benchmark::State& state)
{
    static Printout printout;
    QTemporaryDir dir;
    const int resolution = Form<preview>::get().vp.printer().resolution();
    double pageBest = 1e9, straightBest = 1e9, reducedBest = 1e9;
    std::size_t points = 0, reducedPoints = 0;
    for (auto _ : state) {
        const double t = page(printout, 0, dir.filePath("page.pdf"));
        pageBest = std::min(pageBest, t);
        const std::vector<QPolygonF> traces = printout.traces();
        points = 0;
        for (const QPolygonF& p : traces)
            points += std::size_t(p.size());
        straightBest =
            std::min(straightBest, benchfiles::straightToPdf(traces, dir.filePath("straight.pdf"), resolution));
        reducedBest = std::min(reducedBest, page(printout, 1, dir.filePath("reduced.pdf")));
        reducedPoints = 0;
        for (const QPolygonF& p : printout.traces())
            reducedPoints += std::size_t(p.size());
        state.SetIterationTime(t);
    }
    const double pageSize = double(QFileInfo(dir.filePath("page.pdf")).size());
    const double straightSize = double(QFileInfo(dir.filePath("straight.pdf")).size());
    state.counters["points"] = double(points);
    state.counters["ms_page"] = pageBest * 1e3;
    state.counters["ms_straight"] = straightBest * 1e3;
    state.counters["ratio"] = pageBest / straightBest;  // goal: at most 1.5
    state.counters["MB_straight"] = straightSize / 1e6;
    state.counters["ratio_size"] = pageSize / straightSize;  // goal: at most 1.2
    state.counters["points_reduced"] = double(reducedPoints);
    state.counters["ms_reduced"] = reducedBest * 1e3;
    state.counters["ratio_reduced"] = reducedBest / pageBest;  // less than 1
}
// The fastest of several runs of each: the machine is shared, and the slow runs measure the neighbours.
BENCHMARK(WaveformPageAgainstPolylines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return benchfiles::runWidgetBenchmarks(argc, argv);
}
