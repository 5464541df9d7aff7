// The waveform page: info block, PPV/ZX box or page, channel columns, time axis, amplitude grid, traces, marks.
#include "viewer/printing/waveformpage.h"

#include "platform/printdevice.h"
#include "platform/vb.h"
#include "viewer/analysis/toolbox.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/printing/print_to_vs.h"
#include "viewer/printing/printpositions.h"
#include "viewer/printing/printrows.h"
#include "viewer/render/printdashedline.h"
#include "viewer/render/timeaxis.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/viewerhooks.h"
#include "viewer/session/viewersession.h"

#include <QListWidget>
#include <algorithm>
#include <cmath>

namespace print_to_vs {

namespace {

const QString X = QStringLiteral("X");
const QString crlf = QStringLiteral("\r\n");
constexpr int white = 0xFFFFFF;

QString joined(const std::array<QString, 5>& texts)
{
    QStringList lines;
    for (const QString& t : texts)
        lines << t;
    return lines.join(crlf);
}

// One printed channel's column and the parts of its title row.
struct ChannelColumn {
    int ch = 0;
    std::int32_t left = 0;   // x0 + k w
    std::int32_t split = 0;  // where the title's value part begins
    std::int32_t right = 0;  // x0 + (k + 1) w
    std::int32_t titleBottom = 0;
};

}  // namespace

std::array<QStringList, 4> operatorLists()
{
    std::array<QStringList, 4> lists;
    if (const toolbox* box = Form<toolbox>::ifLoaded())
        for (std::size_t ch = 0; ch < 4; ++ch)
            for (int j = 0; j < box->opGrid[ch]->count(); ++j)
                lists[ch] << box->opGrid[ch]->item(j)->text();
    return lists;
}

void printWaveformPage(PrintDevice& dev, const PrintChoices& choices, const PrintDevice& measures,
                       const PrintView& view, std::int32_t left, std::int32_t right, std::int32_t top,
                       std::int32_t bottom)
{
    const double lineHeight = dev.TextHeight(X);
    const std::int32_t pageWidth = dev.PageWidth();
    const std::int32_t pageHeight = dev.PageHeight();
    const std::int32_t pen = choices.penUnit;
    const std::int32_t infoRight = position(choices.layout == PageLayout::samplesAndInfo ? pageWidth * 2.0 / 3.0 - right
                                                                                         : double(pageWidth - right));
    const std::int32_t labelRight = position(left + dev.TextWidth(QString(17, QLatin1Char('X'))));
    const std::int32_t middle = position(left + (pageWidth - left - right) / 2.0);
    const std::int32_t userLabelRight = position(middle + dev.TextWidth(QString(14, QLatin1Char('X'))));
    const double gap = lineHeight / 4;

    // The label step of the printed span, and the sample information's values for it.
    const double nSec = eventData.nSecPerChannel;
    double step = 0;
    QString format;
    viewerhooks::setTimeAxisFormat(step, format, true);
    if (!(step > 0)) {
        // Without a main window the whole record is the printed span.
        const render::TimeAxis axis = render::timeAxisFor(nSec);
        step = axis.step;
        format = axis.format;
    }
    QString sampleValues;
    viewerhooks::set_sample_texts(step, sampleValues);

    // Info block: the sample information's labels and values, and the user information's labels and values,
    // framed across the printable width. Each value stands on its own label's row, fitted to its column; the
    // block is as tall as the rows, at least five lines.
    const double sampleWidth = labelRight - left - 2 * pen;
    const double valueWidth = middle - labelRight - 2 * pen;
    const RowColumns sampleColumns{double(left + pen), sampleWidth, double(labelRight + pen), valueWidth};
    const RowColumns userColumns{double(middle), double(userLabelRight - middle), double(userLabelRight),
                                 double(pageWidth - right - userLabelRight)};
    const QString userLabels = joined(view.userLabels), userTexts = joined(view.userTexts);
    const double blockHeight = std::max({rowTops(dev, view.sampleText, sampleValues, sampleColumns).back(),
                                         rowTops(dev, userLabels, userTexts, userColumns).back(), 5 * lineHeight});
    const std::int32_t blockBottom = position(top + blockHeight + 2 * gap);
    dev.PenColor(0);
    dev.DrawLine(left, top, pageWidth - right, top);
    dev.DrawLine(left, blockBottom, pageWidth - right, blockBottom);
    dev.DrawLine(left, top, left, blockBottom);
    dev.DrawLine(middle, top, middle, blockBottom);
    dev.DrawLine(pageWidth - right, top, pageWidth - right, blockBottom);
    // The values beside their labels on every layout, the PPV/ZX page's too, which has no time axis.
    printRows(dev, userLabels, userTexts, userColumns, top + gap);
    printRows(dev, view.sampleText, sampleValues, sampleColumns, top + gap);

    if (choices.layout == PageLayout::samplesAndInfo) {
        // A box right of the channel columns, square unless the page's bottom cuts it.
        const double L = left + infoRight, T = blockBottom + bottom, R = pageWidth - right;
        const double B = Global::vmin(T + (R - L), double(pageHeight - bottom));
        printPpvzxDiagram(dev, choices, measures, QRectF(QPointF(L, T), QPointF(R, B)));
    } else if (choices.layout == PageLayout::only_ppv_zx) {
        // The diagram alone, below the info block; no channel columns.
        printPpvzxDiagram(
            dev, choices, measures,
            QRectF(QPointF(left, blockBottom + bottom), QPointF(pageWidth - right, pageHeight - 2.0 * bottom)));
        dev.EndDoc();
        return;
    }

    // Channel columns.
    std::vector<ChannelColumn> columns;
    for (int ch = 0; ch < 4; ++ch)
        if (isChannelSelected(choices, ch))
            columns.push_back({ch});
    const int n = int(columns.size());
    if (n == 0) {
        dev.EndDoc();
        return;
    }
    const std::int32_t x0 = position(left + dev.TextWidth(QStringLiteral("+00.00")));
    const std::int32_t w = position(double(infoRight - x0) / n);
    const std::int32_t columnsRight = x0 + n * w;
    // A channel's title: its names with their values beside them, each value on its name's row.
    const auto titleColumns = [&](const ChannelColumn& c) {
        return RowColumns{double(c.left + pen), double(c.split - c.left - 2 * pen), double(c.split + pen),
                          double(c.right - c.split - 2 * pen)};
    };
    for (ChannelColumn& c : columns) {
        const int k = selectedChannelOrdinal(choices, c.ch);
        c.left = x0 + k * w;
        c.split = position(x0 + (k + 0.55) * w);
        c.right = x0 + (k + 1) * w;
        const std::size_t ch = std::size_t(c.ch);
        c.titleBottom =
            position(blockBottom +
                     rowTops(dev, view.channelText[ch], view.channelTextValue[ch], titleColumns(c)).back() + 2 * gap);
    }
    // The scale row lies under the title rows, one line high: under the first printed channel's, which is as
    // tall as the others unless a name wraps, and then under the tallest, so no title runs into it.
    std::int32_t scaleTop = columns.front().titleBottom;
    for (const ChannelColumn& c : columns)
        scaleTop = std::max(scaleTop, c.titleBottom);
    const std::int32_t bandsTop = position(scaleTop + lineHeight);

    std::int32_t bandsBottom = pageHeight - bottom;
    if (viewerSession().analysis().showToolboxResult) {
        const std::array<QStringList, 4> lists = operatorLists();
        qsizetype longest = 0;
        for (const ChannelColumn& c : columns)
            longest = std::max(longest, lists[std::size_t(c.ch)].size());
        bandsBottom = position(pageHeight - bottom - double(longest) * lineHeight);
        for (const ChannelColumn& c : columns) {
            const QStringList& entries = lists[std::size_t(c.ch)];
            for (qsizetype j = 0; j < entries.size(); ++j)
                dev.TextBox(entries.at(j), c.left, bandsBottom + double(j) * lineHeight, dev.TextWidth(entries.at(j)),
                            lineHeight);
        }
    }

    dev.DrawLine(x0, scaleTop, infoRight, scaleTop);
    dev.DrawLine(left, bandsTop, infoRight, bandsTop);
    dev.DrawLine(left, blockBottom, left, bandsBottom);
    dev.DrawLine(x0, blockBottom, x0, bandsBottom);
    dev.DrawLine(left, bandsBottom, infoRight, bandsBottom);

    for (const ChannelColumn& c : columns) {
        dev.DrawLine(c.right, blockBottom, c.right, bandsTop);
        const double titleY = blockBottom + gap + choices.gapUnit;
        printRows(dev, view.channelText[std::size_t(c.ch)], view.channelTextValue[std::size_t(c.ch)], titleColumns(c),
                  titleY);
    }

    // Scale rows: -fs at the left, 0 in the middle, fs right-aligned at the right.
    const double scaleLabelY = (scaleTop + bandsTop) / 2.0 - lineHeight / 2;
    for (const ChannelColumn& c : columns) {
        const QString fs = vb::cstr(options_::manualScaleValue(c.ch));
        dev.TextBox(QStringLiteral("-") + fs, c.left + pen, scaleLabelY, 2 * dev.TextWidth(QStringLiteral("-XX") + fs),
                    0);
        dev.TextBox(QStringLiteral("0"), (c.left + c.right) / 2.0 - dev.TextWidth(X) / 2, scaleLabelY,
                    dev.TextWidth(QStringLiteral("0XX")), 0);
        const double rightWidth = 2 * dev.TextWidth(QStringLiteral("0XX"));
        dev.TextBox(fs, c.right - pen - rightWidth, scaleLabelY, rightWidth, 0, {.alignRight = true});
    }

    const QString seconds = QStringLiteral("[s]");
    const double secondsWidth = dev.TextWidth(seconds);
    dev.TextBox(seconds, left + (x0 - left) / 2.0 - secondsWidth / 2, bandsTop - dev.TextHeight(seconds),
                1.1 * secondsWidth, 0);

    // Time axis.
    const double viewStart = choices.printzoom ? view.viewStart * nSec : 0;
    const double zoom = choices.printzoom ? view.zoomFactor : 1;

    // The marks, as parts of the strip, on the printed bands.
    const double H = bandsBottom - bandsTop;
    const auto markAt = [&](double part) {
        double at = part * H;
        if (choices.printzoom)
            at = zoom * (at - viewStart / nSec * H);
        return std::nearbyint(at + bandsTop);
    };
    const double refY = markAt(view.refAt);
    const double cursorY = markAt(view.cursorAt);
    const bool refMark = choices.cursor && view.refShown && bandsTop < refY && refY < bandsBottom;
    const bool cursorMark = choices.cursor && view.cursorShown && bandsTop < cursorY && cursorY < bandsBottom;
    // A label in the time column is never broken, also where it is a little wider than the column.
    const double timeColumnWidth = (x0 - left) - 2 * pen;
    const auto labelWidth = [&](const QString& text) { return std::max(timeColumnWidth, dev.TextWidth(text)); };

    dev.PenStyle(3);
    const render::PrintTimeLines grid{
        nSec, eventData.pretrig, step, format, viewStart, zoom, double(bandsTop), double(bandsBottom)};
    for (const render::PrintTimeLine& line : render::printTimeLines(grid)) {
        // The label is measured itself: its height, not that of any label the screen shows.
        const double h = dev.TextHeight(line.text);
        const bool nearMark =
            (refMark && std::fabs(line.y - refY) < h) || (cursorMark && std::fabs(line.y - cursorY) < h);
        // Centred on its line, but a label at the trace area's top or bottom edge (the start of a record with no
        // pre-trigger) stands inside the area, clear of "[s]" and of the edge line.
        const double labelTop =
            std::max(std::min(line.y - h / 2, bandsBottom - choices.gapUnit - h), bandsTop + double(choices.gapUnit));
        if (!nearMark)
            dev.TextBox(line.text, (left + x0) / 2.0 + pen - dev.TextWidth(line.text) / 2, labelTop,
                        labelWidth(line.text), 0);
        dev.PenColor(0);
        const std::int32_t y = position(line.y);
        printDashedLine(dev, x0, y, columnsRight, y);
    }

    // Amplitude grid, then the traces.
    const std::int32_t divisions = mainGlobals.ampDivisions;
    dev.PenStyle(0);
    dev.PenColor(0);
    for (const ChannelColumn& c : columns) {
        dev.PenStyle(3);
        for (std::int32_t j = 1; j <= divisions; ++j) {
            const std::int32_t x = position(c.left + double(j) * w / (divisions + 1));
            printDashedLine(dev, x, bandsTop, x, bandsBottom);
        }
        dev.PenStyle(0);
        dev.DrawLine(c.right - 1, bandsTop, c.right - 1, bandsBottom);
    }
    dev.PenStyle(0);
    printWaveforms(dev, choices, view, x0, bandsTop, infoRight, bandsBottom);

    // Cursor and reference marks, with their labels filled white over the lines.
    if (choices.cursor) {
        if (refMark) {
            dev.PenColor(0);
            dev.PenStyle(0);
            dev.DrawLine(x0, refY, columnsRight, refY);
            dev.BrushColor(white);
            dev.BrushStyle(0);
            dev.TextBox(view.refText, left + pen, refY - lineHeight / 2, labelWidth(view.refText), 0, {.filled = true});
        }
        if (view.cursorShown) {
            dev.PenStyle(0);
            if (cursorMark) {
                dev.BrushColor(white);
                dev.BrushStyle(0);
                dev.PenColor(0);
                dev.DrawLine(x0, cursorY, columnsRight, cursorY);
            }
            for (const ChannelColumn& c : columns) {
                const double xC = std::nearbyint(c.left + view.cursorColumn[std::size_t(c.ch)] * w);
                if (c.left < xC && xC < c.right)
                    dev.DrawLine(xC, bandsTop, xC, bandsBottom - 1);
                const QString& value = view.cursorValueText[std::size_t(c.ch)];
                const double width = dev.TextWidth(value);
                double x = xC - width / 2;
                if (x < c.left)
                    x = c.left;
                else if (x + width > c.right)
                    x = c.right - width;
                dev.TextBox(value, x, bandsBottom - dev.TextHeight(value) - 3 * choices.gapUnit, width + 10, 0,
                            {.filled = true});
            }
            // The time label belongs to the line: a cursor outside the printed view has neither.
            if (cursorMark)
                dev.TextBox(view.cursorText, left + pen, cursorY - lineHeight / 2, labelWidth(view.cursorText), 0,
                            {.filled = true});
        }
    }
    dev.EndDoc();
}

}  // namespace print_to_vs
