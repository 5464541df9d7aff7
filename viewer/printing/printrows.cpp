/*
 * Lays out and prints label and value lines as paired rows. rowTops measures how many lines each
 * wrapped label needs and accumulates the row offsets; printRows asks it for the same offsets and
 * draws at them, so a height reserved from rowTops matches what is printed, given the same device
 * font, texts and columns.
 */
#include "viewer/printing/printrows.h"

#include "platform/printdevice.h"
#include "platform/printtext.h"
#include "viewer/render/printfit.h"

#include <algorithm>

namespace print_to_vs {

namespace {

QStringList wrappedLabel(const PrintDevice& dev, const QString& label, double width)
{
    return render::wrapAtBlanks(label, width, [&dev](const QString& s) { return dev.TextWidth(s); });
}

}  // namespace

std::vector<double> rowTops(const PrintDevice& dev, const QString& labels, const QString& values,
                            const RowColumns& columns)
{
    // An empty text has no line, as the device measures it.
    const auto lines = [](const QString& text) { return text.isEmpty() ? QStringList() : printtext::splitLines(text); };
    const QStringList labelLines = lines(labels);
    const QStringList valueLines = lines(values);
    const qsizetype rows = std::max(labelLines.size(), valueLines.size());
    const double lineHeight = dev.TextHeight(QStringLiteral("X"));
    // Starting with 0 keeps back() valid for empty texts, whose total height is then 0. With a
    // line height of 200 and labels needing one and two lines, the result is 0, 200, 600.
    std::vector<double> tops{0};
    for (qsizetype i = 0; i < rows; ++i) {
        // value(i) gives an empty string past the end of the shorter list, so a value without a
        // label still gets a row one line high.
        const qsizetype lines =
            std::max<qsizetype>(1, wrappedLabel(dev, labelLines.value(i), columns.labelWidth).size());
        tops.push_back(tops.back() + double(lines) * lineHeight);
    }
    return tops;
}

double printRows(PrintDevice& dev, const QString& labels, const QString& values, const RowColumns& columns, double y)
{
    const QStringList labelLines = printtext::splitLines(labels);
    const QStringList valueLines = printtext::splitLines(values);
    const std::vector<double> tops = rowTops(dev, labels, values, columns);
    const double lineHeight = dev.TextHeight(QStringLiteral("X"));
    // The last entry is the total height, not a row, so the loop stops one short of it.
    for (std::size_t i = 0; i + 1 < tops.size(); ++i) {
        const double top = y + tops[i];
        const QStringList label = wrappedLabel(dev, labelLines.value(qsizetype(i)), columns.labelWidth);
        for (qsizetype j = 0; j < label.size(); ++j)
            render::printLine(dev, label.at(j), columns.labelX, top + double(j) * lineHeight, columns.labelWidth);
        render::printLine(dev, valueLines.value(qsizetype(i)), columns.valueX, top, columns.valueWidth);
    }
    return tops.back();
}

}  // namespace print_to_vs
