/*
 * Builds a channel panel for a strip from the options, the event and the view, then has the render
 * code draw it into the strip's picture. drawGraphScales comes first, because it stores the
 * time-axis step, format and grid rows in the view, and drawWaveforms reads the grid rows from
 * there. Strip pictures carry the trace and grid, while the marker lines and time labels go into
 * panels for other uses. Running out of memory, or a picture above the size limit, empties the
 * strips and is reported through one flag in the window.
 */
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
#include "viewer/session/viewersession.h"
#include "viewer/render/axis.h"
#include "viewer/render/timeaxis.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/printchoices.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QPainter>
#include <cmath>
#include <new>

namespace graph {

// At four bytes a pixel this is 134,217,728 pixels, for example a strip 1,000 wide and 134,217
// rows high.
std::int64_t maxPictureBytes = std::int64_t(512) << 20;

namespace {

void reportDrawingFailure(zeq& w)
{
    if (w.drawingFailureShown)
        return;
    // Set before the message is shown, so that a redraw arriving while it is open does not bring
    // up a second one.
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

// The view's reference and cursor lines over strip ch, drawn in rows of rowSeconds each, width pixels wide:
// the reference, the time cursor, then the value cursor at the value of the cursor's row in rowMin / rowMax.
void addMarkerLines(render::ChannelPanel& panel, int ch, const MainView& view, double rowSeconds, int width,
                    std::span<const float> rowMin, std::span<const float> rowMax)
{
    const EventData& ev = eventData;
    const ChannelOptions& c = options_::settings().channel.at(std::size_t(ch));
    auto rowOf = [&](double t) {
        return double(std::clamp<std::int32_t>(wholeRowOfTime(t, ev.pretrig, rowSeconds), 0, panel.rows - 1));
    };
    // Must come before the first use of rowOf: with no rows its upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    if (panel.rows <= 0)
        return;
    if (view.refShown) {
        const double y = rowOf(view.refTime);
        panel.lines.push_back({QLineF(0, y, width - 1, y), colour::fromBgr(c.refColor)});
    }
    if (!view.cursorShown)
        return;
    const QColor cursorColour = colour::fromBgr(c.cursorColor);
    const double y = rowOf(view.cursorTime);
    panel.lines.push_back({QLineF(0, y, width - 1, y), cursorColour});
    const std::size_t r = std::size_t(y);
    // A channel that is off, or a row without decimated values, gets the time cursor but no value
    // cursor.
    if (!ev.channelOff[std::size_t(ch)] && r < rowMin.size() && r < rowMax.size()) {
        const float x = axis::cursorColumn(Global::largerMagnitude(rowMin[r], rowMax[r]), width, panel.fullScale);
        panel.lines.push_back({QLineF(x, 0, x, panel.rows - 1), cursorColour});
    }
}

// Strip ch as the view shows it without the time labels, which the strip's own picture does not draw (the time
// scale beside the strips shows them).
render::ChannelPanel stripPanel(int ch, const MainView& view)
{
    render::ChannelPanel panel = panelLook(ch);
    // A negative row count would turn into a huge unsigned number, and the size check below would
    // work with it.
    const std::size_t rows = std::size_t(std::max(0, view.rows));
    panel.rows = view.rows;
    panel.width = view.stripWidth.at(std::size_t(ch));
    // The rows are used only when the decimation was made for this row count and holds all four
    // channels; otherwise the panel has no trace. Channels lie one after another, so with 600 rows
    // channel 2 starts at element 1,200.
    if (view.rows == eventData.nPoints && eventData.rsMin.size() >= 4 * rows && eventData.rsMax.size() >= 4 * rows) {
        panel.rowMin = {eventData.rsMin.data() + std::size_t(ch) * rows, rows};
        panel.rowMax = {eventData.rsMax.data() + std::size_t(ch) * rows, rows};
    }
    panel.gridRows = view.gridRows;
    if (options_::settings().channelOnValue(ch) != 0)
        addMarkerLines(panel, ch, view, eventData.rsDt, panel.width, panel.rowMin, panel.rowMax);
    return panel;
}

// Strip ch's picture into picture: drawn over it in place when it is the strip's size and not shared, else
// made anew. False, with picture null, when it cannot be made.
bool drawStripPicture(int ch, const MainView& view, QImage& picture)
{
    const int width = view.stripWidth.at(std::size_t(ch));
    const render::ChannelPanel panel = stripPanel(ch, view);
    // Multiplied in 64 bits, since width times rows times four can pass the range of an int before
    // the limit is compared.
    if (std::int64_t(width) * panel.rows * 4 > maxPictureBytes) {
        picture = QImage();
        return false;
    }
    // Painting on a shared QImage would first copy all of it, so reuse pays only when this is the
    // sole holder. That is why drawWaveforms takes the picture out of the strip instead of copying
    // it.
    const bool reusable =
        picture.size() == QSize(width, panel.rows) && picture.format() == QImage::Format_RGB32 && picture.isDetached();
    if (!reusable) {
        try {
            picture = render::stripImage(panel, width);
        } catch (const std::bad_alloc&) {
            picture = QImage();
        }
        // An allocation that throws and an image that comes back null end up as the same failure.
        return !picture.isNull();
    }
    QPainter painter(&picture);
    render::drawStrip(painter, picture.rect(), panel);
    return true;
}

}  // namespace

render::TimeAxis timeAxis(const MainView& view, bool toPrinter)
{
    double span = eventData.nSecPerChannel;
    // A zoom factor of 0 leaves the whole record as the span and avoids dividing by it. A 20 s
    // record at zoom 4 gives a span of 5 s.
    if ((!toPrinter || printChoices().printzoom) && view.zoomFactor != 0)
        span /= view.zoomFactor;
    return render::timeAxisFor(span);
}

void setTimeAxisFormat(double& step, QString& format, bool toPrinter)
{
    const render::TimeAxis axis = timeAxis(viewerSession().view(), toPrinter);
    step = axis.step;
    format = axis.format;
}

std::vector<render::TimeLabel> timeLabels(const MainView& view)
{
    // Uses the step and format stored in the view, not its present zoom, so after a zoom change
    // drawGraphScales has to refresh them first.
    return render::timeLabels(eventData.nSecPerChannel, eventData.pretrig, eventData.rsDt, view.timeAxisStep,
                              view.timeAxisFormat);
}

void drawGraphScales(zeq& w, MainView& view)
{
    const render::TimeAxis axis = timeAxis(view, false);
    view.timeAxisStep = axis.step;
    view.timeAxisFormat = axis.format;
    QString text;
    w.set_sample_texts(view.timeAxisStep, text);
    w.sampleTextValue->setText(text);

    const OptionSettings& store = options_::settings();
    try {
        std::vector<render::TimeLabel> labels = timeLabels(view);
        // Taken from the labels before they are moved into the time scale, so that grid lines and
        // labels agree.
        view.gridRows = render::gridRows(labels);
        w.scaleWin->setLabels(std::move(labels));
    } catch (const std::bad_alloc&) {
        // Grid rows and labels are dropped together, so no grid is left from an earlier zoom
        // without its labels.
        view.gridRows.clear();
        w.scaleWin->setLabels({});
        reportDrawingFailure(w);
    }
    // A switched-off channel gets an empty text, which clears its scale.
    for (int ch = 0; ch < 4; ++ch)
        w.chTxtScale[std::size_t(ch)]->setFullScale(store.channelOnValue(ch) != 0 ? vb::cstr(store.manualScaleValue(ch))
                                                                                  : QString());
}

render::ChannelPanel channelPanel(int ch, const MainView& view)
{
    render::ChannelPanel panel = stripPanel(ch, view);
    panel.timeLabels = timeLabels(view);
    return panel;
}

render::ChannelPanel channelPanel(int ch, const MainView& view, const QSize& size, std::vector<float>& rowMin,
                                  std::vector<float>& rowMax)
{
    const EventData& ev = eventData;
    render::ChannelPanel panel = panelLook(ch);
    const std::int32_t rows = size.height();
    const sampleData::Rows made = sampleData::channelRows(ch, 0, ev.nSamplesPerChannel, rows);
    // Without decimated rows the panel keeps its colours and scale but gets no size, labels or
    // lines, and the caller's vectors stay untouched.
    if (made.min.empty())
        return panel;
    // The panel only points at its rows, and the local result ends with this call, so the values
    // go into the caller's vectors. These must stay alive and unchanged in size while the panel is
    // in use.
    rowMin = made.min;
    rowMax = made.max;
    panel.rows = rows;
    panel.width = size.width();
    panel.rowMin = rowMin;
    panel.rowMax = rowMax;
    // Seconds per row at this size: 6,000 samples in 300 rows at 0.001 s each give 0.02 s. The
    // conversion to double keeps the fraction when the division is not even.
    const double rsDt = double(ev.nSamplesPerChannel) / rows * ev.dt;
    const render::TimeAxis axis = timeAxis(view, false);
    panel.timeLabels = render::timeLabels(ev.nSecPerChannel, ev.pretrig, rsDt, axis.step, axis.format);
    panel.gridRows = render::gridRows(panel.timeLabels);
    addMarkerLines(panel, ch, view, rsDt, size.width(), rowMin, rowMax);
    return panel;
}

QImage stripPicture(int ch)
{
    QImage picture;
    // The result can be ignored, because the picture is null whenever drawing fails.
    drawStripPicture(ch, viewerSession().view(), picture);
    return picture;
}

void drawWaveforms(zeq& w, const MainView& view)
{
    const OptionSettings& store = options_::settings();
    bool failed = false;
    for (int ch = 0; ch < 4; ++ch) {
        if (store.channelOnValue(ch) == 0)
            continue;
        ChannelStrip* strip = w.graph[std::size_t(ch)];
        // The strip's last picture is drawn over when its size is unchanged, rather than a new one made.
        QImage picture = strip->takePicture();
        // After one failure the remaining strips are emptied without another attempt. A strip with
        // no width or no rows may come back without a picture and does not count as a failure.
        if (failed)
            picture = QImage();
        else if (!drawStripPicture(ch, view, picture) && view.stripWidth[std::size_t(ch)] > 0 && view.rows > 0)
            failed = true;
        strip->setPicture(std::move(picture));
    }
    // With one strip not drawn none is kept: the strips always show the same drawing.
    if (failed) {
        // Goes over all the strips, including switched-off ones that the loop above skipped, and
        // frees their pictures before the message appears.
        for (ChannelStrip* strip : w.graph)
            strip->setPicture(QImage());
        reportDrawingFailure(w);
    }
}

}  // namespace graph
