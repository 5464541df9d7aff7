#include "viewer/ppvzx/drawppvzx.h"

#include "platform/printdevice.h"
#include "platform/regionalnumbers.h"
#include "viewer/ppvzx/axismapping.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/ppvzx/ppvzxfile.h"
#include "viewer/render/printfit.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"

#include <algorithm>
#include <cmath>

namespace extraGraph_ {

namespace {

// An element of a growing list, made when the list is shorter.
template <class T>
T& element(std::vector<T>& list, std::size_t i)
{
    if (list.size() <= i)
        list.resize(i + 1);
    return list[i];
}

void sizeTo(DiagramLabel& label, const DiagramSource& source)
{
    label.box.setSize(source.labelSize(label.text));
}

// An axis title on paper is its name, a gap and its unit; where the three are wider than the diagram area (a
// small box beside the channels) they are drawn smaller, so the title stays inside the area and the page.
double titleScale(const PrintDevice& target, const QString& name, const QString& unit, double gap, double width)
{
    const double needed = target.TextWidth(name) + gap + target.TextWidth(unit);
    return needed <= width ? 1 : std::max(width, 0.0) / needed;
}

void printSmallerTitle(PrintDevice& target, const QString& name, const QString& unit, double gap, double x, double y,
                       double scale)
{
    render::printScaledLine(target, name, x, y, scale);
    render::printScaledLine(target, unit, x + (target.TextWidth(name) + gap) * scale, y, scale);
}

// A tick of an axis on paper and the number printed at it.
struct PaperTick {
    QLineF line;  // twips on the page
    QString text;
    double x, y, width;  // the number's text box
    QRectF box;          // where its text is printed
};

// Which of an axis's numbers, in their order along it, are drawn. A number that would touch or overlap the one
// drawn before it is left out, so no two run together: the first and the last are always drawn, and a number
// before the last that crowds it gives way. Along x the numbers keep `space` apart; up the y axis they may touch.
std::vector<bool> keptNumbers(const std::vector<QRectF>& boxes, double space, bool alongX)
{
    const auto start = [&](std::size_t i) { return alongX ? boxes[i].left() : -boxes[i].bottom(); };
    const auto end = [&](std::size_t i) { return alongX ? boxes[i].right() : -boxes[i].top(); };
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (i > 0 && i + 1 == boxes.size())
            while (kept.size() > 1 && start(i) < end(kept.back()) + space)
                kept.pop_back();
        if (kept.empty() || start(i) >= end(kept.back()) + space)
            kept.push_back(i);
    }
    std::vector<bool> keep(boxes.size(), false);
    for (std::size_t i : kept)
        keep[i] = true;
    return keep;
}

// The window shows the same numbers apart as paper does: labels is the axis's list, shown the indices of those
// placed on it, in their order along it.
void keepApart(std::vector<DiagramLabel>& labels, const std::vector<std::size_t>& shown, double space, bool alongX)
{
    std::vector<QRectF> boxes;
    for (std::size_t i : shown)
        boxes.push_back(labels[i].box);
    const std::vector<bool> keep = keptNumbers(boxes, space, alongX);
    for (std::size_t k = 0; k < shown.size(); ++k)
        labels[shown[k]].visible = keep[k];
}

// The ticks of an axis on paper, each with its number where keptNumbers keeps it.
void printTicks(PrintDevice& target, const std::vector<PaperTick>& ticks, double space, bool alongX)
{
    std::vector<QRectF> boxes;
    for (const PaperTick& t : ticks)
        boxes.push_back(t.box);
    const std::vector<bool> keep = keptNumbers(boxes, space, alongX);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const PaperTick& t = ticks[i];
        target.DrawLine(t.line.x1(), t.line.y1(), t.line.x2(), t.line.y2());
        if (keep[i])
            target.TextBox(t.text, t.x, t.y, t.width, 1);
    }
}

// The x axis title, centred under the diagram area, and the y axis title at the frame's top left; on paper the
// y title stands on the area's top edge.
void drawTitles(PpvzxDiagram& d, const DiagramSource& source, PrintDevice* target, const DiagramPaper& paper)
{
    const QRectF& outer = d.ppvzxOuter;
    const double outerLeft = outer.left(), outerTop = outer.top();
    const PrintDevice* measure = paper.measure ? paper.measure : target;

    sizeTo(d.xUnitLabel, source);
    sizeTo(d.xUnit, source);
    d.xUnitLabel.box.moveTop(outer.top() + outer.height());
    d.xUnit.box.moveTop(d.xUnitLabel.box.top());
    d.xUnitLabel.box.moveLeft(outer.left() + outer.width() / 2 - (d.xUnitLabel.box.width() + d.xUnit.box.width()) / 2);
    d.xUnit.box.moveLeft(d.xUnitLabel.box.left() + d.xUnitLabel.box.width() + 8 * source.px);
    if (target) {
        const double w = wholeNumber(measure->TextWidth(d.xUnit.text) + target->TextWidth(d.xUnitLabel.text));
        const double gap = 8.0 * paper.penUnit;
        const double scale = titleScale(*target, d.xUnitLabel.text, d.xUnit.text, gap, outer.width());
        if (scale == 1) {
            const double x = outerLeft + outer.width() / 2 - w / 2;
            target->TextBox(d.xUnitLabel.text, x, d.xUnitLabel.box.top(), w, 0);
            target->TextBox(d.xUnit.text, x + target->TextWidth(d.xUnitLabel.text) + gap, d.xUnit.box.top(),
                            target->TextWidth(d.xUnit.text), 0);
        } else {
            printSmallerTitle(*target, d.xUnitLabel.text, d.xUnit.text, gap, outerLeft, d.xUnitLabel.box.top(), scale);
        }
    }

    sizeTo(d.yUnitLabel, source);
    sizeTo(d.yUnit, source);
    d.yUnitLabel.box.moveTopLeft(QPointF(8 * source.px, 16 * source.py));
    d.yUnit.box.moveTopLeft(
        QPointF(d.yUnitLabel.box.left() + d.yUnitLabel.box.width() + 8 * source.px, d.yUnitLabel.box.top()));
    if (target) {
        const double w = wholeNumber(1.1 * target->TextWidth(d.yUnitLabel.text));
        const double h = wholeNumber(target->TextHeight(d.yUnitLabel.text));
        const double x = outerLeft + d.yUnitLabel.box.left();
        const double gap = w - target->TextWidth(d.yUnitLabel.text) + 8.0 * paper.penUnit;
        const double scale = titleScale(*target, d.yUnitLabel.text, d.yUnit.text, gap, outer.right() - x);
        if (scale == 1) {
            target->TextBox(d.yUnitLabel.text, x, outerTop - h, w, 0);
            target->TextBox(d.yUnit.text, x + w + 8.0 * paper.penUnit, outerTop - h, target->TextWidth(d.yUnit.text),
                            0);
        } else {
            printSmallerTitle(*target, d.yUnitLabel.text, d.yUnit.text, gap, x, outerTop - h, scale);
        }
    }
}

// The plot area inside the diagram area, and its frame; the axis mapping measures the plot area.
void drawPlotArea(PpvzxDiagram& d, const DiagramSource& source, PrintDevice* target)
{
    const QRectF& outer = d.ppvzxOuter;
    // A page rectangle too small for the plot area gives it no size rather than a negative one.
    d.ppvzxInner = QRectF(innerLeft, innerTop, std::max(0.0, outer.width() - innerLeft - 16 * source.px),
                          std::max(0.0, outer.height() - innerTop - 21 * source.py));
    d.ppvzxInnerBorder.setSize(d.ppvzxInner.size());
    state().innerWidth = d.ppvzxInner.width();
    state().innerHeight = d.ppvzxInner.height();
    if (target) {
        const QRectF& b = d.ppvzxInnerBorder;
        const double x = outer.left() + innerLeft + b.left(), y = outer.top() + innerTop + b.top();
        target->BrushStyle(1);
        target->DrawRectangle(x, y, x + b.width() - 1, y + b.height() - 1);
    }
}

// The ticks and numbers of the x values, below the plot area: yLine and yLabel.
void drawXAxis(PpvzxDiagram& d, const DiagramSource& source, PrintDevice* target, const DiagramPaper& paper,
               const vb::RegionalNumbers& numbers, PassMessages& messages)
{
    const Axis axis = xAxis();
    const MessageSink sink = messages.sink();
    const QRectF& outer = d.ppvzxOuter;
    const QRectF& inner = d.ppvzxInner;
    const PrintDevice* measure = paper.measure ? paper.measure : target;
    const std::vector<double>& values = state().xLabelValues;
    std::vector<PaperTick> printed;
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < values.size(); ++i) {
        DiagramLine& tick = element(d.yLine, i);
        DiagramLabel& label = element(d.yLabel, i);
        const std::optional<double> p = xPosition(values[i], axis, sink);
        if (!p) {
            tick.visible = label.visible = false;
            messages.add(unplacedOnXAxis());
            continue;
        }
        const double x1 = inner.left() + *p;
        const double y1 = inner.top() + inner.height();
        tick.line = QLineF(x1, y1, x1, y1 + 8 * source.py);
        tick.visible = true;

        label.text = numbers.cstr(values[i]);
        sizeTo(label, source);
        label.box.moveTopLeft(QPointF(x1 - label.box.width() / 2, tick.line.y2()));
        label.visible = true;
        shown.push_back(i);
        if (target) {
            const double w = wholeNumber(measure->TextWidth(label.text));
            const double x = outer.left() + x1 - w / 2, y = outer.top() + label.box.top();
            printed.push_back({tick.line.translated(outer.topLeft()), label.text, x, y, 2 * w,
                               QRectF(x, y, w, target->TextHeight(label.text))});
        }
    }
    if (!shown.empty())
        keepApart(d.yLabel, shown, source.labelSize(QStringLiteral(" ")).width(), true);
    if (target)
        printTicks(*target, printed, target->TextWidth(QStringLiteral(" ")), true);
}

// The ticks and numbers of the y values, left of the plot area: xLine and xLabel. A standard in another unit
// than mm/s shows the mm/s values divided by 25.0, a round inch-per-second scale.
void drawYAxis(PpvzxDiagram& d, const DiagramSource& source, PrintDevice* target, const vb::RegionalNumbers& numbers,
               PassMessages& messages)
{
    const Axis axis = yAxis();
    const MessageSink sink = messages.sink();
    const QRectF& outer = d.ppvzxOuter;
    const QRectF& inner = d.ppvzxInner;
    const bool inMillimetres = selectedStandard().unit == QStringLiteral("mm/s");
    const std::vector<double>& values = state().yLabelValues;
    std::vector<PaperTick> printed;
    std::vector<std::size_t> shown;
    for (std::size_t j = 0; j < values.size(); ++j) {
        DiagramLine& tick = element(d.xLine, j);
        DiagramLabel& label = element(d.xLabel, j);
        const std::optional<double> p = yPosition(values[j], axis, sink);
        if (!p) {
            tick.visible = label.visible = false;
            messages.add(unplacedOnYAxis());
            continue;
        }
        const double y1 = inner.top() + *p;
        tick.line = QLineF(inner.left() - 8 * source.px, y1, inner.left(), y1);
        tick.visible = true;

        const double x = wholeNumber(tick.line.x1());
        const double y = wholeNumber(y1);
        label.text =
            inMillimetres ? numbers.cstr(values[j]) : numbers.format(values[j] / 25.0, QStringLiteral("#0.###"));
        sizeTo(label, source);
        label.box.moveTopLeft(QPointF(x - label.box.width(), y - label.box.height() / 2));
        label.visible = true;
        shown.push_back(j);
        if (target) {
            const double w = wholeNumber(1.1 * target->TextWidth(label.text));
            const double h = wholeNumber(target->TextHeight(label.text));
            const double left = outer.left() + x - w, top = outer.top() + y - h / 2;
            printed.push_back({tick.line.translated(outer.topLeft()), label.text, left, top, w,
                               QRectF(left, top, target->TextWidth(label.text), h)});
        }
    }
    keepApart(d.xLabel, shown, 0, false);
    if (target)
        printTicks(*target, printed, 0, false);
}

}  // namespace

double wholeNumber(double v)
{
    return std::nearbyint(v);
}

QString unplacedOnXAxis()
{
    return ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("extragraph"),
                                 QStringLiteral("eNoPlaceX"));
}

QString unplacedOnYAxis()
{
    return ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("extragraph"),
                                 QStringLiteral("eNoPlaceY"));
}

void drawDiagram(PpvzxDiagram& d, const DiagramSource& source, PrintDevice* target, const DiagramPaper& paper,
                 PassMessages& messages)
{
    const vb::RegionalNumbers numbers;
    drawTitles(d, source, target, paper);
    drawPlotArea(d, source, target);
    drawXAxis(d, source, target, paper, numbers, messages);
    drawYAxis(d, source, target, numbers, messages);
    drawPointsAndLimitLines(d, source, target, paper, messages);
}

void drawPPVZX(bool toPrinter, PrintDevice* target, const DiagramPaper& paper)
{
    extraGraph& window = Form<extraGraph>::get();
    PassMessages messages;
    drawDiagram(window.diagram, window.diagramSource(), toPrinter ? target : nullptr, paper, messages);
    window.diagramDrawn();
    messages.show();
}

}  // namespace extraGraph_
