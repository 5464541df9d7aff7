#pragma once
// The channel panel on a printed page: one channel's column with its amplitude scale, its dashed amplitude
// grid, its trace down the column (every sample, or reduced to a deviation), and the value cursor's line and
// label. The printed counterpart of the screen's channel panel: time runs down the page and the amplitude
// across the column. Generic over the print device (PenStyle, PenColor, penWidth, DrawLine, TextBox,
// TextWidth, TextHeight, PageWidth, PageHeight), so it draws with the same calls the page layout measures with.
#include <QString>
#include <cmath>
#include <cstdint>
#include <span>

#include "viewer/render/printdashedline.h"
#include "viewer/render/waveformbands.h"

namespace render {

// One channel's trace in its rectangle (left, top, right, bottom; the samples run down from top to bottom).
struct PrintedTrace {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::span<const float> samples;  // the whole channel
    bands::SampleRange range;        // the samples printed
    double fullScale = 1;            // the value that reaches the right edge
    double reduction = 0;            // the allowed deviation as a part of full scale; 0 prints every sample
    std::int32_t penWidth = 0;       // of the trace's line; 0 is the thinnest
};

struct PrintedPanel {
    std::int32_t left = 0, right = 0;  // the column
    double scaleTop = 0;               // the scale row, from here down to bandsTop
    double bandsTop = 0, bandsBottom = 0;
    double lineHeight = 0;
    std::int32_t penUnit = 0;  // the scale texts' inset from the column's edges
    QString fullScaleText;
    std::int32_t ampDivisions = 7;  // inner dashed lines of the amplitude grid
    PrintedTrace trace;
};

// "-fs" at the left, "0" in the middle and fs right-aligned at the right of the scale row, on its middle.
template <class Device>
void printAmplitudeScale(Device& dev, const PrintedPanel& p)
{
    const QString& fs = p.fullScaleText;
    const double y = (p.scaleTop + p.bandsTop) / 2.0 - p.lineHeight / 2;
    dev.TextBox(QStringLiteral("-") + fs, p.left + p.penUnit, y, 2 * dev.TextWidth(QStringLiteral("-XX") + fs), 0);
    dev.TextBox(QStringLiteral("0"), (p.left + p.right) / 2.0 - dev.TextWidth(QStringLiteral("X")) / 2, y,
                dev.TextWidth(QStringLiteral("0XX")), 0);
    const double rightWidth = 2 * dev.TextWidth(QStringLiteral("0XX"));
    dev.TextBox(fs, p.right - p.penUnit - rightWidth, y, rightWidth, 0, {.alignRight = true});
}

// The dashed lines dividing the column's width in ampDivisions + 1 parts, and a solid line one unit inside its
// right end, between the bands' top and bottom.
template <class Device>
void printAmplitudeGrid(Device& dev, const PrintedPanel& p)
{
    const double w = p.right - p.left;
    dev.PenStyle(0);
    dev.PenColor(0);
    dev.PenStyle(3);
    const auto top = std::int32_t(p.bandsTop), bottom = std::int32_t(p.bandsBottom);
    for (std::int32_t j = 1; j <= p.ampDivisions; ++j) {
        const auto x = std::int32_t(std::nearbyint(p.left + double(j) * w / (p.ampDivisions + 1)));
        print_to_vs::printDashedLine(dev, x, top, x, bottom);
    }
    dev.PenStyle(0);
    dev.DrawLine(p.right - 1, p.bandsTop, p.right - 1, p.bandsBottom);
}

// The trace as one line from the first printed sample at the top to the last: through every sample, or through
// the reduced trace's vertices and ending on the bottom edge. Nothing for an empty range.
template <class Device>
void printTrace(Device& dev, const PrintedTrace& t)
{
    dev.PenColor(0);
    if (t.range.empty())
        return;
    const bands::Amplitude amplitude(t.left, t.right, t.fullScale);
    const auto X = [&](std::int32_t i) { return amplitude.x(t.samples[std::size_t(i)]); };
    const auto Y = [&](std::int32_t i) { return bands::sampleHeight(i, t.range, t.top, t.bottom); };
    dev.DrawLine(X(t.range.first), t.top, X(t.range.first), t.top);
    if (t.reduction == 0) {
        for (std::int32_t i = t.range.first + 1; i <= t.range.last; ++i)
            dev.DrawLine(X(i), Y(i));
        return;
    }
    for (std::int32_t vertex : bands::reducedVertices(t.samples, t.range, 2 * t.reduction * t.fullScale, t.fullScale))
        dev.DrawLine(X(vertex), std::nearbyint(Y(vertex)));
    dev.DrawLine(X(t.range.last), t.bottom);
}

// The trace in its own pen width, which is put back to the thinnest after it.
template <class Device>
void printTraceInItsPen(Device& dev, const PrintedTrace& t)
{
    dev.penWidth(t.penWidth);
    printTrace(dev, t);
    dev.penWidth(0);
}

// The whole column but the marks: scale, grid and trace.
template <class Device>
void printChannelPanel(Device& dev, const PrintedPanel& p)
{
    printAmplitudeScale(dev, p);
    printAmplitudeGrid(dev, p);
    printTraceInItsPen(dev, p.trace);
}

// The value cursor: a line down the bands where it crosses the column (`across` its width, 0 the left edge)
// and, white-filled above the bands' bottom, its value centred on the line and kept inside the column.
template <class Device>
void printValueCursor(Device& dev, const PrintedPanel& p, double across, const QString& value, double gapUnit)
{
    const double xC = std::nearbyint(p.left + across * (p.right - p.left));
    if (p.left < xC && xC < p.right)
        dev.DrawLine(xC, p.bandsTop, xC, p.bandsBottom - 1);
    const double width = dev.TextWidth(value);
    double x = xC - width / 2;
    if (x < p.left)
        x = p.left;
    else if (x + width > p.right)
        x = p.right - width;
    dev.TextBox(value, x, p.bandsBottom - dev.TextHeight(value) - 3 * gapUnit, width + 10, 0, {.filled = true});
}

}  // namespace render
