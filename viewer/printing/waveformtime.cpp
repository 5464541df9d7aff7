// The waveform page's time axis and marks, and the panel each column is printed with.
#include "viewer/printing/waveformparts.h"

#include "platform/printdevice.h"
#include "platform/vb.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/printing/print_to_vs.h"
#include "viewer/printing/printpositions.h"
#include "viewer/render/printdashedline.h"
#include "viewer/render/timeaxis.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/settings/options_.h"

#include <algorithm>
#include <cmath>

namespace print_to_vs {

namespace {

constexpr int white = 0xFFFFFF;

// Where the printed view starts, in seconds of the record, and how much it is magnified.
double viewStart(const PrintChoices& choices, const PrintView& view)
{
    return choices.printzoom ? view.viewStart * viewerSession().event().nSecPerChannel : 0;
}

double zoom(const PrintChoices& choices, const PrintView& view)
{
    return choices.printzoom ? view.zoomFactor : 1;
}

// A label in the time column is never broken, also where it is a little wider than the column.
double timeLabelWidth(const PrintDevice& dev, const WaveformPageLayout& page, const PrintChoices& choices,
                      const QString& text)
{
    return std::max(double(page.x0 - page.left - 2 * choices.penUnit), dev.TextWidth(text));
}

}  // namespace

PageMarks pageMarks(const WaveformPageLayout& page, const PrintChoices& choices, const PrintView& view)
{
    const double nSec = viewerSession().event().nSecPerChannel;
    const double H = page.bandsBottom - page.bandsTop;
    // A mark as a part of the strip, on the printed bands.
    const auto markAt = [&](double part) {
        double at = part * H;
        if (choices.printzoom)
            at = zoom(choices, view) * (at - viewStart(choices, view) / nSec * H);
        return std::nearbyint(at + page.bandsTop);
    };
    const auto inside = [&](double y) { return page.bandsTop < y && y < page.bandsBottom; };
    PageMarks marks;
    marks.refY = markAt(view.refAt);
    marks.cursorY = markAt(view.cursorAt);
    marks.ref = choices.cursor && view.refShown && inside(marks.refY);
    marks.cursor = choices.cursor && view.cursorShown && inside(marks.cursorY);
    return marks;
}

void printTimeLines(PrintDevice& dev, const WaveformPageLayout& page, const PrintChoices& choices,
                    const WaveformPageTexts& texts, const PageMarks& marks)
{
    const EventData& event = viewerSession().event();
    dev.PenStyle(3);
    const render::PrintTimeLines grid{event.nSecPerChannel,
                                      event.pretrig,
                                      texts.step,
                                      texts.format,
                                      viewStart(choices, texts.view),
                                      zoom(choices, texts.view),
                                      double(page.bandsTop),
                                      double(page.bandsBottom)};
    for (const render::PrintTimeLine& line : render::printTimeLines(grid)) {
        // The label is measured itself: its height, not that of any label the screen shows.
        const double h = dev.TextHeight(line.text);
        const bool nearMark = (marks.ref && std::fabs(line.y - marks.refY) < h) ||
                              (marks.cursor && std::fabs(line.y - marks.cursorY) < h);
        // Centred on its line, but a label at the trace area's top or bottom edge (the start of a record with no
        // pre-trigger) stands inside the area, clear of "[s]" and of the edge line.
        const double labelTop = std::max(std::min(line.y - h / 2, page.bandsBottom - choices.gapUnit - h),
                                         page.bandsTop + double(choices.gapUnit));
        if (!nearMark)
            dev.TextBox(line.text, (page.left + page.x0) / 2.0 + choices.penUnit - dev.TextWidth(line.text) / 2,
                        labelTop, timeLabelWidth(dev, page, choices, line.text), 0);
        dev.PenColor(0);
        const std::int32_t y = position(line.y);
        printDashedLine(dev, page.x0, y, page.columnsRight, y);
    }
}

void printMarks(PrintDevice& dev, const WaveformPageLayout& page, const PrintChoices& choices, const PrintView& view,
                const PageMarks& marks)
{
    if (!choices.cursor)
        return;
    const auto label = [&](const QString& text, double y) {
        dev.TextBox(text, page.left + choices.penUnit, y - page.lineHeight / 2,
                    timeLabelWidth(dev, page, choices, text), 0, {.filled = true});
    };
    if (marks.ref) {
        dev.PenColor(0);
        dev.PenStyle(0);
        dev.DrawLine(page.x0, marks.refY, page.columnsRight, marks.refY);
        dev.BrushColor(white);
        dev.BrushStyle(0);
        label(view.refText, marks.refY);
    }
    if (!view.cursorShown)
        return;
    dev.PenStyle(0);
    if (marks.cursor) {
        dev.BrushColor(white);
        dev.BrushStyle(0);
        dev.PenColor(0);
        dev.DrawLine(page.x0, marks.cursorY, page.columnsRight, marks.cursorY);
    }
    for (const PageColumn& c : page.columns)
        render::printValueCursor(dev, printedPanel(page, choices, view, c), view.cursorColumn[std::size_t(c.ch)],
                                 view.cursorValueText[std::size_t(c.ch)], choices.gapUnit);
    // The time label belongs to the line: a cursor outside the printed view has neither.
    if (marks.cursor)
        label(view.cursorText, marks.cursorY);
}

render::PrintedPanel printedPanel(const WaveformPageLayout& page, const PrintChoices& choices, const PrintView& view,
                                  const PageColumn& column)
{
    render::PrintedPanel panel;
    panel.left = column.left;
    panel.right = column.right;
    panel.scaleTop = page.scaleTop;
    panel.bandsTop = page.bandsTop;
    panel.bandsBottom = page.bandsBottom;
    panel.lineHeight = page.lineHeight;
    panel.penUnit = choices.penUnit;
    panel.fullScaleText = vb::cstr(options_::manualScaleValue(column.ch));
    panel.ampDivisions = mainGlobals.ampDivisions;
    // The trace one unit inside its share of the bands, as the bands split the channel area.
    const std::int32_t share = bands::columnWidth(page.x0, page.infoRight, int(page.columns.size()));
    const bands::Column trace = bands::column(page.x0, share, selectedChannelOrdinal(choices, column.ch));
    panel.trace =
        printedTrace(choices, view, column.ch, trace.left, page.bandsTop + 1, trace.right, page.bandsBottom - 1);
    return panel;
}

}  // namespace print_to_vs
