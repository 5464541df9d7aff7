#include "viewer/mainwindow/graphdraw.h"

#include "platform/colour.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "viewer/eventdata/channelscale.h"
#include "viewer/eventdata/decimation.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/amplitudescale.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/mainwindow/timescale.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/render/axis.h"
#include "viewer/render/timeaxis.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/printchoices.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QCheckBox>
#include <QComboBox>
#include <cmath>
#include <new>

namespace graph {

std::int64_t maxPictureBytes = std::int64_t(512) << 20;

namespace {

// Rows of the time labels of the last drawing: the dotted time grid of every strip.
std::vector<int> gridRows;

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

// What every panel of channel ch shares: the colours, the drawing style and the full scale.
render::ChannelPanel panelLook(int ch)
{
    const OptionSettings& store = options_::settings();
    const ChannelOptions& c = store.channel.at(std::size_t(ch));
    render::ChannelPanel panel;
    panel.look.background = colour::fromBgr(c.bkColor);
    panel.look.grid = colour::fromBgr(c.gridColor);
    panel.look.sample = colour::fromBgr(c.sampleColor);
    panel.look.lineMode = store.lines;
    panel.look.ampDivisions = mainGlobals.ampDivisions;
    panel.fullScale = store.manualScaleValue(ch);
    panel.fullScaleText = vb::cstr(panel.fullScale);
    return panel;
}

}  // namespace

void setTimeAxisFormat(double& step, QString& format, bool toPrinter)
{
    double span = eventData.nSecPerChannel;
    if (!toPrinter || printChoices().printzoom) {
        const double zoom = screenZoom();
        if (zoom != 0)
            span /= zoom;
    }
    const render::TimeAxis axis = render::timeAxisFor(span);
    step = axis.step;
    format = axis.format;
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
        std::vector<render::TimeLabel> labels =
            render::timeLabels(eventData.nSecPerChannel, eventData.pretrig, eventData.rsDt, step, format);
        gridRows = render::gridRows(labels);
        w.scaleWin->setLabels(std::move(labels));
    } catch (const std::bad_alloc&) {
        gridRows.clear();
        w.scaleWin->setLabels({});
        reportDrawingFailure();
    }
    for (int ch = 0; ch < 4; ++ch)
        w.chTxtScale[std::size_t(ch)]->setFullScale(store.channelOnValue(ch) != 0 ? vb::cstr(store.manualScaleValue(ch))
                                                                                  : QString());
}

render::ChannelPanel channelPanel(int ch)
{
    const zeq& w = Form<zeq>::get();
    render::ChannelPanel panel = panelLook(ch);
    const std::size_t rows = std::size_t(std::max(0, eventData.nPoints));
    panel.rows = eventData.nPoints;
    panel.width = w.graph.at(std::size_t(ch))->width();
    if (eventData.rsMin.size() >= 4 * rows && eventData.rsMax.size() >= 4 * rows) {
        panel.rowMin = {eventData.rsMin.data() + std::size_t(ch) * rows, rows};
        panel.rowMax = {eventData.rsMax.data() + std::size_t(ch) * rows, rows};
    }
    panel.gridRows = gridRows;
    panel.timeLabels = w.scaleWin->labels();
    panel.lines = w.graph.at(std::size_t(ch))->markerLines();
    return panel;
}

render::ChannelPanel channelPanel(int ch, const QSize& size, std::vector<float>& rowMin, std::vector<float>& rowMax)
{
    const zeq& w = Form<zeq>::get();
    const EventData& ev = eventData;
    render::ChannelPanel panel = panelLook(ch);
    const std::int32_t rows = size.height();
    const sampleData::Rows made = sampleData::channelRows(ch, 0, ev.nSamplesPerChannel, rows);
    if (made.min.empty())
        return panel;
    rowMin = made.min;
    rowMax = made.max;
    panel.rows = rows;
    panel.width = size.width();
    panel.rowMin = rowMin;
    panel.rowMax = rowMax;
    const double rsDt = double(ev.nSamplesPerChannel) / rows * ev.dt;
    double step = 0;
    QString format;
    setTimeAxisFormat(step, format, false);
    panel.timeLabels = render::timeLabels(ev.nSecPerChannel, ev.pretrig, rsDt, step, format);
    panel.gridRows = render::gridRows(panel.timeLabels);

    // The screen's lines at their times, moved to the rows of this size.
    const ChannelStrip* strip = w.graph.at(std::size_t(ch));
    auto rowOf = [&](double screenRow) {
        const double t = axis::timeOfRow(screenRow, ev.pretrig, ev.rsDt);
        return std::clamp<double>(std::nearbyint(axis::rowOfTime(t, ev.pretrig, rsDt)), 0, rows - 1);
    };
    const int width = size.width();
    if (strip->refCursor.visible) {
        const double y = rowOf(strip->refCursor.line.y1());
        panel.lines.push_back({QLineF(0, y, width - 1, y), strip->refCursor.colour});
    }
    if (strip->xCursor.visible) {
        const double y = rowOf(strip->xCursor.line.y1());
        panel.lines.push_back({QLineF(0, y, width - 1, y), strip->xCursor.colour});
        if (strip->yCursor.visible) {
            const std::size_t r = std::size_t(y);
            const float x = axis::cursorColumn(Global::largerMagnitude(rowMin[r], rowMax[r]), width, panel.fullScale);
            panel.lines.push_back({QLineF(x, 0, x, rows - 1), strip->yCursor.colour});
        }
    }
    return panel;
}

QImage stripPicture(int ch)
{
    const int width = Form<zeq>::get().graph[std::size_t(ch)]->width();
    const render::ChannelPanel panel = channelPanel(ch);
    if (std::int64_t(width) * panel.rows * 4 > maxPictureBytes)
        return QImage();
    try {
        return render::stripImage(panel, width);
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
