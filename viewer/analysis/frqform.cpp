#include "viewer/analysis/frqform.h"

#include "platform/twips.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "viewer/analysis/bitmapsave.h"
#include "viewer/analysis/engine/spectrumrun.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/analysis/graph4711.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/viewerhooks.h"
#include "viewer/settings/withorwithoutanalysis.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/language_.h"
#include "viewer/settings/mainglobals.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

bool frqFormOpen = false;

namespace {
template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}
int toPixels(double t)
{
    return int(std::nearbyint(t / twips::perPixel));
}
}  // namespace

frqForm::frqForm()
{
    setObjectName(QStringLiteral("frqForm"));
    auto* layout = new QVBoxLayout(this);
    panel = named(new QFrame(this), QStringLiteral("panel"));
    auto* grid = new QGridLayout(panel);
    for (int i = 0; i < 4; ++i) {
        maxFrqL[i] = named(new QLabel(QStringLiteral("max frq"), panel), QStringLiteral("maxFrqL(%1)").arg(i));
        maxFrq[i] = named(new QComboBox(panel), QStringLiteral("maxFrq(%1)").arg(i));
        maxFrq[i]->addItems({QStringLiteral("500"), QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("50"),
                             QStringLiteral("20")});
        fgraph[i] = named(new graph4711(panel), QStringLiteral("fgraph(%1)").arg(i));
        grid->addWidget(fgraph[i], i / 2 * 3, i % 2);
        grid->addWidget(maxFrqL[i], i / 2 * 3 + 1, i % 2);
        grid->addWidget(maxFrq[i], i / 2 * 3 + 2, i % 2);
        grid->setRowStretch(i / 2 * 3, 1);
    }
    layout->addWidget(panel, 1);
    auto* row = new QHBoxLayout;
    selected = named(new QLabel(panel), QStringLiteral("selected"));
    logx = named(new QCheckBox(QStringLiteral("log x"), this), QStringLiteral("logx"));
    logy = named(new QCheckBox(QStringLiteral("log y"), this), QStringLiteral("logy"));
    back = named(new QPushButton(QStringLiteral("Back"), this), QStringLiteral("back"));
    boll = named(new QPushButton(QStringLiteral("Repaint"), this), QStringLiteral("boll"));
    print = named(new QPushButton(QStringLiteral("Print"), this), QStringLiteral("print"));
    save = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("save"));
    for (QWidget* w : std::initializer_list<QWidget*>{selected, logx, logy, back, boll, print, save})
        row->addWidget(w);
    layout->addLayout(row);
    // The printout comes with the spectrum page.
    print->setEnabled(false);
    connect(back, &QPushButton::clicked, this, &frqForm::back_Click);
    connect(boll, &QPushButton::clicked, this, &frqForm::boll_Click);
    connect(save, &QPushButton::clicked, this, &frqForm::save_Click);
}

void frqForm::Form_Load()
{
    for (QComboBox* box : maxFrq)
        box->setCurrentIndex(0);
    language_::setFrqTexts();
    setupFrqGraph();

    const FftSettings& fft = mainGlobals.fftSettings;
    mainGlobals.suspendResize = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    double left = fft.fftsizeLeft, top = fft.fftsizeTop, width = fft.fftsizeWidth, height = fft.fftsizeHeight;
    if (double(area.width()) * twips::perPixel < fft.fftsizeWidth) {
        width = double(area.width()) * twips::perPixel;
        left = 0;
    }
    if (double(area.height()) * twips::perPixel < fft.fftsizeHeight) {
        height = double(area.height()) * twips::perPixel;
        top = 0;
    }
    setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
    setWindowState(fft.fftwinstate == 1   ? Qt::WindowMinimized
                   : fft.fftwinstate == 2 ? Qt::WindowMaximized
                                          : Qt::WindowNoState);
    mainGlobals.suspendResize = false;
    window_ = fft.fftwindow;
    spectrum = fft.fftspectra;
    frqFormOpen = true;
}

void frqForm::Form_Activate()
{
    window_ = mainGlobals.fftSettings.fftwindow;
    spectrum = mainGlobals.fftSettings.fftspectra;
    setupFrqGraph();
    boll_Click();
}

void frqForm::Form_Resize()
{
    if (mainGlobals.suspendResize)
        return;
    window_ = mainGlobals.fftSettings.fftwindow;
    spectrum = mainGlobals.fftSettings.fftspectra;
    boll_Click();
}

void frqForm::boll_Click()
{
    ui::BusyPointer busy;
    spectrum::RunInputs in;
    if (const std::optional<SpectrumMarkers> markers = viewerhooks::spectrumMarkers())
        in.span = spectrum::sampleSpan(markers->cursorTwips, markers->refTwips, twips::perPixel,
                                       eventData.nSamplesPerChannel, eventData.nPoints);
    in.dt = eventData.dt;
    in.window = window_;
    in.spectrumType = spectrum;
    in.generation = eventData.samplesGeneration;
    in.channelOff = eventData.channelOff;
    in.samples = [](int ch) { return eventData.channel(ch); };
    const OptionSettings& options = options_::settings();
    for (int c = 0; c < 4; ++c) {
        spectrum::AxisChoice& axes = in.axes[std::size_t(c)];
        axes.logx = logx->isChecked();
        axes.logy = logy->isChecked();
        axes.maxFrequency = vb::val(maxFrq[std::size_t(c)]->currentText());
        // The normalize mode has no effect on the spectra; a manual scale without a chosen value is automatic.
        const int index = options.channel[std::size_t(c)].manualScaleFrq;
        if (options.scaleMode(c) == graph::ScaleMode::manual && index >= 0 && index < Global::preferredCount)
            axes.manualTop = Global::preferredValues[std::size_t(index)];
    }
    const spectrum::SpectrumRun run = spectrum::runSpectra(in, keptLines_);
    startTime = run.startTime;
    endTime = run.endTime;

    for (int c = 0; c < 4; ++c) {
        const spectrum::ChannelOutcome& outcome = run.channels[std::size_t(c)];
        if (!outcome.newFailure())
            continue;
        const QString text =
            outcome.lines->status == spectrum::LinesStatus::fftFailed
                ? QStringLiteral("ch %1 couldn't perform FFT").arg(c)
                : QStringLiteral("ch %1 ").arg(c) + ini::languageTextFrom(ini::state().languageFilePath,
                                                                          QStringLiteral("frq"),
                                                                          QStringLiteral("spanTooShort"));
        ui::message(text, WithOrWithoutAnalysis::editionTitle());
    }
    for (int c = 0; c < 4; ++c) {
        const spectrum::ChannelOutcome& outcome = run.channels[std::size_t(c)];
        if (!outcome.plotted())
            continue;
        const spectrum::PlotData& plot = outcome.plot;
        graph4711& g = *fgraph[std::size_t(c)];
        g.bounds(plot.xmin, plot.ymax, plot.xmax, plot.ymin);
        g.data(*plot.x, *plot.y);
        g.xLabel(plot.xTicks, plot.xLog ? 1 : 0);
        g.yLabel(plot.yTicks, plot.yLog ? 1 : 0);
        g.ch(plot.ch);
        g.invalidate();
    }
}

void frqForm::save_Click()
{
    bitmapsave::saveMollis(grab().toImage());
}

void frqForm::setupFrqGraph()
{
    const QString kind = spectrum == 0 ? QStringLiteral("FFT") : spectrum == 1 ? QStringLiteral("PSD") : QStringLiteral("ESD");
    const QString key = window_ == 0 ? QStringLiteral("rect") : window_ == 1 ? QStringLiteral("geo") : QStringLiteral("hanning");
    selected->setText(kind + QLatin1Char(' ') +
                      ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("frqpre"), key));
    for (int c = 0; c < 4; ++c) {
        const int code = mainGlobals.showToolboxResult ? mainGlobals.toolboxUnit[std::size_t(c)]
                                                       : eventData.chInfo[std::size_t(c)].unit;
        const QString unit = Global::unitText(code);
        fgraph[std::size_t(c)]->yUnit(spectrum == 0   ? unit + QStringLiteral("   RMS")
                                      : spectrum == 1 ? QStringLiteral("(") + unit + QStringLiteral(")^2 / Hz")
                                                      : QStringLiteral("(") + unit + QStringLiteral(")^2 * s / Hz"));
        fgraph[std::size_t(c)]->xUnit(QStringLiteral("Hz"));
    }
}

void frqForm::update_fft_init_data()
{
    FftSettings& fft = mainGlobals.fftSettings;
    const QRect g = isMinimized() ? normalGeometry() : geometry();
    fft.fftsizeLeft = g.x() * twips::perPixel;
    fft.fftsizeTop = g.y() * twips::perPixel;
    fft.fftsizeWidth = g.width() * twips::perPixel;
    fft.fftsizeHeight = g.height() * twips::perPixel;
    fft.fftwinstate = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    fft.fftwindow = std::uint8_t(window_);
    fft.fftspectra = std::uint8_t(spectrum);
}

void frqForm::Form_Unload()
{
    update_fft_init_data();
    frqFormOpen = false;
}

void frqForm::back_Click()
{
    Form<frqPreForm>::get().show();
    close();
}

bool frqForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(e);
}

void frqForm::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form_Unload();
    Form<frqForm>::unloadLater();
}

void frqForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}
