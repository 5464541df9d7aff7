#include "viewer/analysis/frqform.h"

#include "platform/objectname.h"
#include "platform/twips.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "viewer/analysis/bitmapsave.h"
#include "viewer/analysis/engine/spectrumrun.h"
#include "viewer/analysis/frqlayout.h"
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
#include "viewer/settings/dialogs/windowframe.h"
#include "viewer/settings/windowplace.h"
#include "viewer/session/viewersession.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cmath>

bool frqFormOpen = false;

namespace {
int toPixels(double t)
{
    return int(std::nearbyint(t / twips::perPixel));
}

// The designed places, in pixels of the window: the caption and the print and save buttons at the top, where
// the layout leaves them; the panel below them; the bottom row, whose tops the layout sets.
constexpr QRect selectedPlace(8, 8, 180, 17);
constexpr QRect printPlace(196, 4, 72, 25);
constexpr QRect savePlace(272, 4, 24, 25);
constexpr QPoint panelPlace(0, 33);
constexpr int bottomRowHeight = 25;
constexpr int bollLeft = 8, backLeft = 88, logxLeft = 172, logyLeft = 236;
// The caption and combo below each plot, twips.
constexpr frqlayout::RowSizes rowSizes{1800, 315, 900, 315};
// The smallest window: 4500 x 3000 twips.
constexpr QSize minimumWindow(300, 200);

QRect pixels(const frqlayout::Box& b)
{
    return QRect(toPixels(b.left), toPixels(b.top), toPixels(b.width), toPixels(b.height));
}
}  // namespace

frqForm::frqForm()
{
    setObjectName(QStringLiteral("frqForm"));
    setMinimumSize(minimumWindow);
    // No layout manager: Form_Resize places the controls.
    panel = named(new QFrame(this), QStringLiteral("panel"));
    panel->move(panelPlace);
    for (std::size_t i = 0; i < 4; ++i) {
        const QString index = QStringLiteral("(%1)").arg(i);
        fgraph[i] = named(new graph4711(panel), QStringLiteral("fgraph") + index);
        maxFrqL[i] = named(new QLabel(QStringLiteral("max frq"), panel), QStringLiteral("maxFrqL") + index);
        maxFrq[i] = named(new QComboBox(panel), QStringLiteral("maxFrq") + index);
        maxFrq[i]->addItems({QStringLiteral("500"), QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("50"),
                             QStringLiteral("20")});
        maxFrqL[i]->resize(toPixels(rowSizes.captionWidth), toPixels(rowSizes.captionHeight));
        maxFrqL[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        maxFrq[i]->resize(toPixels(rowSizes.comboWidth), toPixels(rowSizes.comboHeight));
    }
    selected = named(new QLabel(this), QStringLiteral("selected"));
    selected->setGeometry(selectedPlace);
    print = named(new QPushButton(QStringLiteral("Print"), this), QStringLiteral("print"));
    print->setGeometry(printPlace);
    save = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("save"));
    save->setGeometry(savePlace);
    boll = named(new QPushButton(QStringLiteral("Repaint"), this), QStringLiteral("boll"));
    back = named(new QPushButton(QStringLiteral("Back"), this), QStringLiteral("back"));
    logx = named(new QCheckBox(QStringLiteral("log x"), this), QStringLiteral("logx"));
    logy = named(new QCheckBox(QStringLiteral("log y"), this), QStringLiteral("logy"));
    boll->resize(76, bottomRowHeight);
    back->resize(76, bottomRowHeight);
    logx->resize(60, bottomRowHeight);
    logy->resize(60, bottomRowHeight);
    boll->move(bollLeft, 0);
    back->move(backLeft, 0);
    logx->move(logxLeft, 0);
    logy->move(logyLeft, 0);
    // The combos and log boxes act at the next computation; they have no handlers of their own.
    connect(back, &QPushButton::clicked, this, &frqForm::back_Click);
    connect(boll, &QPushButton::clicked, this, &frqForm::boll_Click);
    connect(print, &QPushButton::clicked, this, &frqForm::print_Click);
    connect(save, &QPushButton::clicked, this, &frqForm::save_Click);
    connect(&viewerSession(), &ViewerSession::samplesChanged, this, &frqForm::samplesChanged);
}

void frqForm::Form_Load()
{
    for (QComboBox* box : maxFrq)
        box->setCurrentIndex(0);
    language_::setFrqTexts();
    setupFrqGraph();

    const FftSettings& fft = viewerSession().analysis().fftSettings;
    {
        const ViewerSession::LayoutHold placing;
        windowplace::placeStored(*this, fft.fftsizeLeft, fft.fftsizeTop, fft.fftsizeWidth, fft.fftsizeHeight);
        setWindowState(fft.fftwinstate == 1   ? Qt::WindowMinimized
                       : fft.fftwinstate == 2 ? Qt::WindowMaximized
                                              : Qt::WindowNoState);
    }
    window_ = fft.fftwindow;
    spectrum = fft.fftspectra;
    frqFormOpen = true;
}

void frqForm::Form_Activate()
{
    window_ = viewerSession().analysis().fftSettings.fftwindow;
    spectrum = viewerSession().analysis().fftSettings.fftspectra;
    setupFrqGraph();
    boll_Click();
}

void frqForm::samplesChanged()
{
    // A window not on screen (loaded for a printout, or on its way out) computes when it is shown.
    if (!isVisible())
        return;
    setupFrqGraph();
    boll_Click();
}

void frqForm::Form_Resize()
{
    // A minimised window keeps its layout for when it is shown again.
    if (viewerSession().layoutHeld() || isMinimized())
        return;
    window_ = viewerSession().analysis().fftSettings.fftwindow;
    spectrum = viewerSession().analysis().fftSettings.fftspectra;
    // The minimum size is the window's own (setMinimumSize): the window system never makes it smaller.

    const int rowTop = height() - boll->height();
    boll->move(boll->x(), rowTop);
    back->move(back->x(), rowTop);
    logx->move(logx->x(), rowTop);
    logy->move(logy->x(), logx->y());
    panel->resize(width(), std::max(0, height() - boll->height() - panel->y()));

    const frqlayout::PanelLayout grid =
        frqlayout::panelLayout(panel->width(), panel->height(), rowSizes, twips::perPixel, twips::perPixel);
    for (std::size_t i = 0; i < 4; ++i) {
        fgraph[i]->setGeometry(pixels(grid.plot[i]));
        maxFrqL[i]->setGeometry(pixels(grid.caption[i]));
        maxFrq[i]->setGeometry(pixels(grid.combo[i]));
    }
    boll_Click();
}

void frqForm::resize()
{
    Form_Resize();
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
        const QString text = outcome.lines->status == spectrum::LinesStatus::fftFailed
                                 ? QStringLiteral("ch %1 couldn't perform FFT").arg(c)
                                 : QStringLiteral("ch %1 ").arg(c) +
                                       ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("frq"),
                                                             QStringLiteral("spanTooShort"));
        ui::message(text, WithOrWithoutAnalysis::editionTitle());
    }
    for (int c = 0; c < 4; ++c) {
        const spectrum::ChannelOutcome& outcome = run.channels[std::size_t(c)];
        if (outcome.off)
            continue;
        graph4711& g = *fgraph[std::size_t(c)];
        if (!outcome.plotted()) {
            // No spectrum for this span: the plot shows none, not the curve of an earlier span under this one's
            // times (the printout takes both), whether or not the message was shown in this run.
            g.clearData();
            shownCurves_[std::size_t(c)] = {};
            g.ch(c);
            g.invalidate();
            continue;
        }
        const spectrum::PlotData& plot = outcome.plot;
        g.bounds(plot.xmin, plot.ymax, plot.xmax, plot.ymin);
        // The curve a plot already holds is not handed over again: the lines are shared and never change, so
        // a resize or a repaint from kept lines only lays the same points out anew.
        ShownCurve& shown = shownCurves_[std::size_t(c)];
        if (shown.x != plot.x || shown.y != plot.y) {
            g.data(*plot.x, *plot.y);
            shown = {plot.x, plot.y};
        }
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
    const QString kind = spectrum == 0   ? QStringLiteral("FFT")
                         : spectrum == 1 ? QStringLiteral("PSD")
                                         : QStringLiteral("ESD");
    const QString key = window_ == 0   ? QStringLiteral("rect")
                        : window_ == 1 ? QStringLiteral("geo")
                                       : QStringLiteral("hanning");
    selected->setText(kind + QLatin1Char(' ') +
                      ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("frqpre"), key));
    for (int c = 0; c < 4; ++c) {
        const int code = viewerSession().analysis().showToolboxResult
                             ? viewerSession().analysis().toolboxUnit[std::size_t(c)]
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
    FftSettings& fft = viewerSession().analysis().fftSettings;
    const QRect g = windowplace::current(*this);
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

void frqForm::print_Click()
{
    viewerhooks::spectrumPrint();
}

bool frqForm::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Show:
        // Shown by the program (not restored by the window system): the window is activated now, whether or not
        // the window system also makes it the active one.
        if (!e->spontaneous()) {
            activatedByShow_ = true;
            Form_Activate();
        }
        break;
    case QEvent::WindowActivate:
        // Back from one of its own message boxes the window is not newly active: computing again would bring
        // the same message back without end.
        if (!activatedByShow_ && !lostToMessage_)
            Form_Activate();
        activatedByShow_ = lostToMessage_ = false;
        break;
    case QEvent::WindowDeactivate:
        activatedByShow_ = false;
        lostToMessage_ = qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr;
        break;
    case QEvent::WindowStateChange:
        // Resizes while minimised were left alone: restored, the window is laid out for the size it has.
        if ((static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized) && !isMinimized())
            Form_Resize();
        break;
    default: break;
    }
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
