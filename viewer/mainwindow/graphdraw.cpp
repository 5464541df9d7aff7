#include "viewer/mainwindow/graphdraw.h"

#include "platform/ui.h"
#include "platform/vb.h"
#include "viewer/eventdata/channelscale.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/mainwindow/amplitudescale.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/stripdrawing.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/printing/preview.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <cmath>
#include <new>

namespace graph {

std::int64_t maxPictureBytes = std::int64_t(512) << 20;

namespace {

// Rows of the time labels of the last drawing: the dotted time grid of every strip.
std::vector<int> gridRows;

struct Bound {
    double span;
    double step;
    const char* format;
};
constexpr Bound bounds[] = {
    {16, 2, "#0"},        {10, 2, "#0"},        {8, 1, "#0"},          {5, 1, "#0"},
    {4, 0.5, "#0.0"},     {2.5, 0.4, "#0.0"},   {2, 0.25, "#0.00"},    {1.25, 0.2, "#0.0"},
    {1, 0.1, "#0.0"},     {0.625, 0.1, "#0.0"}, {0.5, 0.05, "#0.00"},  {0.3125, 0.05, "#0.00"},
    {0.25, 0.025, "#0.000"}, {0.125, 0.025, "#0.000"}, {0.0625, 0.01, "#0.00"},
};

double screenZoom()
{
    return vb::val(Form<zeq>::get().zoomfaktorCombo->currentText());
}

void reportDrawingFailure()
{
    zeq& w = Form<zeq>::get();
    if (w.drawingFailureShown)
        return;
    w.drawingFailureShown = true;
    const QString text = nactivechannels(options_::settings()) < 4
                             ? QStringLiteral("Out of graphic memory. Try to do the same operation with more channels "
                                              "activated \r\nor try closing some windows.")
                             : QStringLiteral("Out of graphic memory. Try closing some windows.");
    ui::message(text, WithOrWithoutAnalysis::editionTitle());
}

}  // namespace

TimeAxis timeAxisFor(double span)
{
    for (const Bound& b : bounds)
        if (span > b.span)
            return {b.step, QString::fromLatin1(b.format)};
    return {0.005, QStringLiteral("#0.000")};
}

void setTimeAxisFormat(double& step, QString& format, bool toPrinter)
{
    double span = eventData.nSecPerChannel;
    if (!toPrinter || Form<preview>::get().printzoom->isChecked()) {
        const double zoom = screenZoom();
        if (zoom != 0)
            span /= zoom;
    }
    const TimeAxis axis = timeAxisFor(span);
    step = axis.step;
    format = axis.format;
}

std::vector<TimeScale::Label> timeLabels(double nSec, double pretrig, double rsDt, double step, const QString& format)
{
    std::vector<TimeScale::Label> labels;
    if (!(step > 0) || !(rsDt > 0) || !std::isfinite(nSec) || !std::isfinite(pretrig))
        return labels;
    const std::optional<std::int32_t> bound = vb::clng(nSec / step - 1);
    if (!bound)
        return labels;
    double t = 0;
    while (t - step > -pretrig)
        t -= step;
    double y = (t + pretrig) / rsDt;
    const double dy = step / rsDt;
    for (std::int32_t i = 0; i <= *bound && t + 0.1 * step < nSec - pretrig; ++i) {
        // A running sum that lands a hair off zero still reads 0.
        labels.push_back({y, vb::format(std::fabs(t) < step * 1e-9 ? 0.0 : t, format)});
        t += step;
        y += dy;
    }
    return labels;
}

void drawGraphScales()
{
    zeq& w = Form<zeq>::get();
    double step = 0;
    QString format;
    setTimeAxisFormat(step, format, false);
    mainGlobals.timeAxisStep = step;
    QString text;
    w.set_sample_texts(mainGlobals.timeAxisStep, text);
    w.sampleTextValue->setText(text);

    const OptionSettings& store = options_::settings();
    try {
        std::vector<TimeScale::Label> labels =
            timeLabels(eventData.nSecPerChannel, eventData.pretrig, eventData.rsDt, step, format);
        gridRows.clear();
        gridRows.reserve(labels.size());
        for (const TimeScale::Label& l : labels)
            gridRows.push_back(int(std::nearbyint(l.row)));
        w.scaleWin->setLabels(std::move(labels));
    } catch (const std::bad_alloc&) {
        gridRows.clear();
        w.scaleWin->setLabels({});
        reportDrawingFailure();
    }
    for (int ch = 0; ch < 4; ++ch)
        w.chTxtScale[std::size_t(ch)]->setFullScale(
            store.channelOnValue(ch) != 0 ? vb::cstr(options_::manualScaleValue(ch)) : QString());
}

QImage stripPicture(int ch)
{
    const zeq& w = Form<zeq>::get();
    const OptionSettings& store = options_::settings();
    const ChannelStrip* strip = w.graph[std::size_t(ch)];
    const std::size_t c = std::size_t(ch);
    stripdrawing::StripLook look;
    look.background = stripdrawing::fromBgr(store.channel[c].bkColor);
    look.grid = stripdrawing::fromBgr(store.channel[c].gridColor);
    look.sample = stripdrawing::fromBgr(store.channel[c].sampleColor);
    look.lineMode = store.lines;
    look.ampDivisions = mainGlobals.ampDivisions;
    stripdrawing::StripData data;
    data.width = strip->width();
    data.rows = eventData.nPoints;
    data.fullScale = options_::manualScaleValue(ch);
    const std::size_t rows = std::size_t(std::max(0, eventData.nPoints));
    if (eventData.rsMin.size() >= 4 * rows && eventData.rsMax.size() >= 4 * rows) {
        data.rsMin = eventData.rsMin.data() + c * rows;
        data.rsMax = eventData.rsMax.data() + c * rows;
    }
    data.gridRows = gridRows;
    if (std::int64_t(data.width) * data.rows * 4 > maxPictureBytes)
        return QImage();
    try {
        return stripdrawing::renderStripImage(look, data);
    } catch (const std::bad_alloc&) {
        return QImage();
    }
}

void drawWaveforms()
{
    zeq& w = Form<zeq>::get();
    const OptionSettings& store = options_::settings();
    bool failed = false;
    for (int ch = 0; ch < 4; ++ch) {
        if (store.channelOnValue(ch) == 0)
            continue;
        QImage picture = failed ? QImage() : stripPicture(ch);
        if (picture.isNull() && w.graph[std::size_t(ch)]->width() > 0 && eventData.nPoints > 0)
            failed = true;
        w.graph[std::size_t(ch)]->setPicture(std::move(picture));
    }
    // With one strip not drawn none is kept: the strips always show the same drawing.
    if (failed) {
        for (ChannelStrip* strip : w.graph)
            strip->setPicture(QImage());
        reportDrawingFailure();
    }
}

}  // namespace graph
