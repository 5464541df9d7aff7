// bench-libs: tlx_viewer_analysis_engine tlx_viewer_render tlx_viewer_analysis
// The spectrum window's costs that grow with the data, each as a ratio measured in one run:
// - spectra of four channels of 2^20 samples (window, transform, lines, scaling and axes), computed afresh as
//   after new samples by a window that has computed before, against the four FFTW executions alone, per window
//   (counter "ratio", goal at most 1.5);
// - a repaint of a plot of 131,072 lines against one of 1,024 lines at the same size with the data unchanged,
//   as while the crosshair is dragged (counter "ratio", goal at most 2);
// - the spectrum window resized ten times at alternating sizes over a span of 4 x 2^20 samples, starting with
//   nothing kept, against one computation with nothing kept (counter "ratio", goal at most 3).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/stopwatch.h"
#include "bench/viewerhome.h"
#include "platform/ui.h"
#include "viewer/analysis/engine/spectrumrun.h"
#include "viewer/analysis/frqform.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/render/plotpainter.h"
#include "viewer/render/plotpicture.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/viewerhooks.h"

#include <QApplication>

namespace {

using benchfiles::Clock;
using benchfiles::seconds;

constexpr int length = 1 << 20;

std::vector<float> recording()
{
    std::vector<float> s(std::size_t(4) * length);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < length; ++i)
            s[std::size_t(ch) * length + std::size_t(i)] =
                float((1 + ch) * std::sin(i * 0.0123 * (ch + 1)) + 0.1 * std::sin(i * 0.77));
    return s;
}

void SpectraAgainstTransforms(benchmark::State& state)
{
    const std::vector<float> samples = recording();
    spectrum::RunInputs in;
    in.span = {0, length - 1};
    in.dt = 1.0 / 4096;
    in.window = int(state.range(0));
    in.spectrumType = 1;
    in.samples = [&](int ch) { return std::span<const float>(samples).subspan(std::size_t(ch) * length, length); };

    double* real = fftw_alloc_real(length);
    fftw_complex* complex = fftw_alloc_complex(length / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(length, real, complex, FFTW_ESTIMATE);
    for (int i = 0; i < length; ++i)
        real[i] = samples[std::size_t(i)];

    double spectra = 0, transforms = 0;
    // A window that has computed before: its window weights and line buffers are there, as after new samples.
    spectrum::KeptLines kept;
    spectrum::runSpectra(in, kept);
    for (auto _ : state) {
        ++in.generation;  // new samples: every channel's lines are computed again
        auto start = Clock::now();
        const spectrum::SpectrumRun run = spectrum::runSpectra(in, kept);
        benchmark::DoNotOptimize(run.channels[3].plot.y->data());
        spectra += seconds(start);

        start = Clock::now();
        for (int ch = 0; ch < 4; ++ch)
            fftw_execute(plan);
        benchmark::DoNotOptimize(complex[1][0]);
        transforms += seconds(start);
    }
    state.counters["ratio"] = spectra / transforms;
    fftw_destroy_plan(plan);
    fftw_free(real);
    fftw_free(complex);
}
BENCHMARK(SpectraAgainstTransforms)->Arg(0)->Arg(1)->Arg(2)->ArgName("window")->Unit(benchmark::kMillisecond);

struct KeptPlot {
    std::vector<plot::PlotPoint> points;
    plot::PlotLayout layout = plot::plotLayout(600, 300);
    plot::Curve curve;
    plot::PlotPicture picture;

    // The same noisy spectrum (a peak at 50 Hz on a floor) over 0..1000 Hz, every `step`-th of its 131,072 lines.
    explicit KeptPlot(int step)
    {
        unsigned s = 1;
        for (int i = 0; i < 131072; ++i) {
            s = s * 1103515245u + 12345u;
            const double f = i * 1000.0 / 131072;
            const double noise = double((s >> 8) & 0xffff) / 65536.0;
            if (i % step == 0)
                points.push_back({f, 1 + noise + 7 * std::exp(-std::pow((f - 50) / 3, 2))});
        }
        picture.bounds = {0, 10, 500, 0};
        picture.xTicks = std::vector<double>{0, 100, 200, 300, 400, 500};
        picture.yTicks = std::vector<double>{0, 2, 4, 6, 8, 10};
        picture.xUnit = "Hz";
        picture.title = "mm/s   RMS    1    max at 50.0 Hz";
        curve = plot::buildCurve(points, {picture.bounds, layout.W, layout.H});
        picture.hasData = true;
        picture.curve = &curve;
    }
    void repaint(QImage& image) const
    {
        QPainter painter(&image);
        plot::PlotPainter screen(painter, layout);
        plot::drawPlot(picture, layout, screen);
    }
};

void RepaintLargeAgainstSmall(benchmark::State& state)
{
    int argc = 1;
    char name[] = "bench_spectrum";
    char* argv[] = {name};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const KeptPlot large(1), small(128);
    QImage image(600, 300, QImage::Format_RGB32);
    double largeTime = 0, smallTime = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        large.repaint(image);
        largeTime += seconds(start);
        start = Clock::now();
        small.repaint(image);
        smallTime += seconds(start);
    }
    state.counters["ratio"] = largeTime / smallTime;
}
BENCHMARK(RepaintLargeAgainstSmall)->Unit(benchmark::kMillisecond);

// The spectrum window over a whole event of 4 x 2^20 samples, shown offscreen.
struct SpectrumWindow {
    benchfiles::ViewerHome home;
    // The cursor on the first row, the reference below the last: every sample.
    struct Markers : ViewerHooks {
        std::optional<SpectrumMarkers> spectrumMarkers() override { return SpectrumMarkers{0, 1024 * 15}; }
    } markers;
    ScopedViewerHooks hooks{markers};

    SpectrumWindow()
    {
        ui::setBackend(std::make_shared<ui::ScriptedBackend>());
        eventData.nSamplesPerChannel = length;
        eventData.dt = 1.0 / 4096;
        eventData.nPoints = 1024;
        changeSamples([](std::vector<float>& s) { s = recording(); });
        frqForm& form = Form<frqForm>::get();
        form.show();
        QApplication::processEvents();
    }
    ~SpectrumWindow()
    {
        forms::unloadAll();
        ui::setBackend(nullptr);
    }
    // Nothing kept: the samples' generation moves on, as after an edit.
    static void forgetLines()
    {
        changeSamples([](std::vector<float>&) {});
    }
};

void ResizeBurstAgainstOneRun(benchmark::State& state)
{
    int argc = 1;
    char name[] = "bench_spectrum";
    char* argv[] = {name};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const SpectrumWindow window;
    frqForm& form = Form<frqForm>::get();
    const QSize sizes[2] = {{800, 600}, {900, 650}};
    double burst = 0, once = 0;
    for (auto _ : state) {
        SpectrumWindow::forgetLines();
        auto start = Clock::now();
        for (int i = 0; i < 10; ++i)
            form.resize(sizes[i % 2]);
        burst += seconds(start);

        SpectrumWindow::forgetLines();
        start = Clock::now();
        form.boll_Click();
        once += seconds(start);
    }
    state.counters["ratio"] = burst / once;
}
BENCHMARK(ResizeBurstAgainstOneRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
