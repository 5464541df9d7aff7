// bench-libs: tlx_viewer_printing
// A refresh of the preview window's pane, what a zoom or a scroll asks of it, over a waveform page of
// 4 x 150,000 samples printed every sample, against QPainter::drawPolyline of the same 600,000 points onto a
// QImage the size of the shown page, in one run. Goals: a time ratio of at most 2 ("ratio"), and no rendering
// of the printout during the refreshes ("renderings_in_refreshes", 0): the pane replays what the showing
// recorded.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QWindow>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <chrono>
#include <cmath>
#include <numbers>

#include "bench/smoothevent.h"
#include "bench/stopwatch.h"
#include "bench/viewerhome.h"
#include "bench/widgetmain.h"
#include "platform/printpreviewpane.h"
#include "platform/ui.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/preview_form.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/settings/options_.h"

namespace {

using benchfiles::Clock;
using benchfiles::seconds;

int countLines(const QString& file, const QByteArray& line)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    while (!f.atEnd())
        n += f.readLine().trimmed() == line ? 1 : 0;
    return n;
}

// The preview window showing the every-sample page, its device logging its calls.
struct Preview : benchfiles::ViewerHome {
    QString log = home.filePath(QStringLiteral("device.log"));

    Preview()
    {
        Global::globalInit();
        ini::setLanguageFile(QStringLiteral("english.txt"));
        mainGlobals.ampDivisions = 7;
        benchfiles::loadSmoothEvent();
        OptionSettings& o = options_::settings();
        o.setChannelStates({1, 1, 1, 1});
        o.printerDataReduction = 0;  // every sample
        for (ChannelOptions& c : o.channel)
            c.manualScale = 14;
        preview& dialog = Form<preview>::get();
        dialog.vp.printer().setPageSize(QPageSize(QPageSize::A4));
        for (ChannelBox* box : dialog.channelOn)
            box->setValue(1);
        qputenv("TELLURIX_DEVICE_LOG", log.toLocal8Bit());
        preview_form& f = Form<preview_form>::get();
        qunsetenv("TELLURIX_DEVICE_LOG");
        f.show();
        while (!f.windowHandle() || !f.windowHandle()->isExposed())
            ui::doEvents(10);
    }
    static preview_form& window() { return Form<preview_form>::get(); }
    int renderings() const { return countLines(log, QByteArrayLiteral("StartDoc")); }

    std::vector<QPolygonF> traces() const
    {
        std::vector<QPolygonF> lines;
        const PrintDevice& vp = window().vp;
        for (int i = 0; i < vp.itemCount(); ++i) {
            const PrintItem item = vp.item(i);
            if (item.kind == PrintItem::Kind::Lines && item.points.size() > 2)
                lines.push_back(item.points);
        }
        return lines;
    }
};

// The page as the pane shows it at its zoom, in screen pixels.
QSize shownPage(const preview_form& f)
{
    const double pixelsPerTwip = f.pane->logicalDpiX() / 1440.0 * f.pane->zoomFactor();
    return QSize(int(std::lround(f.vp.pageWidth() * pixelsPerTwip)),
                 int(std::lround(f.vp.pageHeight() * pixelsPerTwip)));
}

double straight(const std::vector<QPolygonF>& traces, const QSize& page, double twipsWide)
{
    QImage image(page, QImage::Format_ARGB32_Premultiplied);
    const auto start = Clock::now();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(page.width() / twipsWide, page.width() / twipsWide);
    painter.setPen(QPen(Qt::black, 0));
    for (const QPolygonF& t : traces)
        painter.drawPolyline(t);
    painter.end();
    return seconds(start);
}

// Counts the paints of the pane's view: a refresh that paints nothing measures nothing.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// One refresh, a zoom step (in on even steps, out on odd ones) or a scroll by a page, and the pane painting
// what it now shows.
double refresh(preview_form& f, bool zoom, int step)
{
    const auto start = Clock::now();
    if (zoom) {
        if (step % 2 == 0)
            f.pane->zoomIn(1.1);
        else
            f.pane->zoomOut(1.1);
    } else {
        for (QScrollBar* bar : {f.pane->horizontalScrollBar(), f.pane->verticalScrollBar()})
            bar->setValue(bar->value() == bar->maximum() ? bar->minimum() : bar->value() + bar->pageStep());
    }
    f.pane->viewport()->repaint();
    return seconds(start);
}

void PaneRefreshAgainstPolylines(benchmark::State& state)
{
    static Preview preview;
    preview_form& f = Preview::window();
    const int renderingsBefore = preview.renderings();
    const std::vector<QPolygonF> traces = preview.traces();
    std::size_t points = 0;
    for (const QPolygonF& p : traces)
        points += std::size_t(p.size());
    PaintCounter counter;
    f.pane->viewport()->installEventFilter(&counter);
    double zoomBest = 1e9, scrollBest = 1e9, straightBest = 1e9;
    int step = 0;
    for (auto _ : state) {
        // Zoomed in a little first, so that the page is larger than the pane and a scroll moves it.
        const double zoomed = refresh(f, true, step);
        zoomBest = std::min(zoomBest, zoomed);
        scrollBest = std::min(scrollBest, refresh(f, false, step));
        zoomBest = std::min(zoomBest, refresh(f, true, step + 1));
        ++step;
        straightBest = std::min(straightBest, straight(traces, shownPage(f), f.vp.pageWidth()));
        state.SetIterationTime(zoomed);
    }
    state.counters["points"] = double(points);
    state.counters["paints"] = double(counter.paints);
    state.counters["ms_zoom"] = zoomBest * 1e3;
    state.counters["ms_scroll"] = scrollBest * 1e3;
    state.counters["ms_straight"] = straightBest * 1e3;
    state.counters["ratio"] = zoomBest / straightBest;  // goal: at most 2
    state.counters["ratio_scroll"] = scrollBest / straightBest;
    state.counters["renderings_at_showing"] = double(renderingsBefore);
    state.counters["renderings_in_refreshes"] = double(preview.renderings() - renderingsBefore);  // goal: 0
}
// The fastest of several runs of each: the machine is shared, and the slow runs measure the neighbours.
BENCHMARK(PaneRefreshAgainstPolylines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return benchfiles::runWidgetBenchmarks(argc, argv, [] { forms::unloadAll(); });
}
