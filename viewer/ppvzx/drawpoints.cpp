// The last stage of the diagram: the channels' peaks as markers at (frequency, velocity), those beyond the axes
// at the plot area's edge, and the selected standard's limit lines as polylines.
#include "viewer/ppvzx/drawppvzx.h"

#include "platform/printdevice.h"
#include "platform/regionalnumbers.h"
#include "viewer/eventdata/global.h"
#include "viewer/ppvzx/axismapping.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/ppvzx/markerplace.h"
#include "viewer/ppvzx/ppvzxfile.h"

#include <algorithm>
#include <optional>

namespace extraGraph_ {

namespace {

// On paper the points and lines are cut to the plot area, as the window's plot area cuts its own.
class PlotAreaClip {
public:
    PlotAreaClip(PrintDevice* target, const QRectF& area) : target_(target)
    {
        if (target_)
            target_->setClipRect(area.left(), area.top(), area.right(), area.bottom());
    }
    ~PlotAreaClip()
    {
        if (target_)
            target_->clearClipRect();
    }
    PlotAreaClip(const PlotAreaClip&) = delete;
    PlotAreaClip& operator=(const PlotAreaClip&) = delete;

private:
    PrintDevice* target_;
};

struct Placing {
    Axis x, y;
    MessageSink sink;
    PassMessages& messages;

    std::optional<QPointF> point(double f, double v) const
    {
        const std::optional<double> px = xPosition(f, x, sink);
        const std::optional<double> py = yPosition(v, y, sink);
        if (!px)
            messages.add(unplacedOnXAxis());
        if (!py)
            messages.add(unplacedOnYAxis());
        if (!px || !py)
            return std::nullopt;
        return QPointF(*px, *py);
    }
};

// A mark of a peak beyond the axes as it goes on paper, at page coordinates: printed after the limit lines, over
// everything else, as the window draws it.
struct PaperEdgeMark {
    bool onPaper = false;  // its channel is printed; the rest is left empty when not
    QString text;
    QPointF at;  // the number's text box
    double width = 0, height = 0;
    QPolygonF triangle;
    int colour = 0;
    bool numberCovered = false;  // by the number of a mark printed after it: left out

    QRectF numberBox() const { return {at, QSizeF(width, height)}; }
};

// A mark at the edge as one pass made it: its peak, which sets the order the marks are drawn in, its marker, and
// on paper what is printed of it. Held whole rather than as an optional: the sort moves the marks, and a move of
// an empty optional's storage reads as uninitialized to the compiler's checks.
struct EdgeMark {
    double peak;  // mm/s
    MarkerRef marker;
    PaperEdgeMark paper;
};

// The number, unless one printed later covers it, then its open triangle in the channel's colour; the pen keeps
// its colour for what follows.
void printEdgeMark(PrintDevice& target, const PaperEdgeMark& m)
{
    if (!m.numberCovered)
        target.TextBox(m.text, m.at.x(), m.at.y(), m.width, 0);
    const int pen = target.PenColor();
    target.PenColor(m.colour);
    const QPolygonF& t = m.triangle;
    target.DrawLine(t[0].x(), t[0].y(), t[1].x(), t[1].y());
    target.DrawLine(t[2].x(), t[2].y());
    target.DrawLine(t[0].x(), t[0].y());
    target.PenColor(pen);
}

void drawMarkers(int ch, PpvzxDiagram& d, const DiagramSource& source, PrintDevice* target, const DiagramPaper& paper,
                 const Placing& placing, const QPointF& innerOnPage, const vb::RegionalNumbers& numbers,
                 std::vector<EdgeMark>& edgeMarks)
{
    const State& s = state();
    const PeakLists& lists = s.peaks[std::size_t(ch)];
    const double firstX = s.xLabelValues.empty() ? 0 : s.xLabelValues.front();
    const double firstY = s.yLabelValues.empty() ? 0 : s.yLabelValues.front();
    // Where the axes end on the plot area: peaks beyond them stand at its edge.
    const QSizeF axes(placing.x.extent, placing.y.extent);
    const bool inMillimetres = selectedStandard().unit == QStringLiteral("mm/s");
    const QString text = QString::number(ch + 1);
    const QSizeF size = source.labelSize(text);
    const int colour = source.colour[std::size_t(ch)];
    const QString velocityTag = d.yUnitLabel.tag + QStringLiteral(": ");
    const QString frequencyTag = QLatin1Char(' ') + d.xUnitLabel.tag + QStringLiteral(": ");
    const bool onPaper = target && paper.channelOn[std::size_t(ch)] != 0;
    double w = 0, h = 0;
    if (onPaper) {
        w = wholeNumber(target->TextWidth(QStringLiteral("4")));
        h = wholeNumber(target->TextHeight(QStringLiteral("4")));
    }
    std::vector<DiagramMarker>& markers = d.number[std::size_t(ch)];
    // Lists of unequal length end the channel where the shorter one ends.
    const std::size_t peaks = std::min(lists.highAmps.size(), lists.highAmpFrqs.size());
    int k = -1;
    for (std::size_t i = 0; i < peaks; ++i) {
        const double a = lists.highAmps[i];
        const double f = lists.highAmpFrqs[i];
        // Unfilled slots hold 0 and are never drawn with positive first labels; a value that is not a number
        // does not compare and is skipped as well.
        if (!(a > firstY) || !(f > firstX))
            continue;
        if (++k >= maxMarkers)
            break;  // only the first drawable peaks, in stored order, get markers
        if (markers.size() <= std::size_t(k))
            markers.resize(std::size_t(k) + 1);
        DiagramMarker& m = markers[std::size_t(k)];
        m.visible = false;
        const std::optional<QPointF> p = placing.point(f, a);
        if (!p)
            continue;
        const MarkerPlace place = placeMarker(*p, axes, size);
        m.text = text;
        m.box = QRectF(place.centre.x() - size.width() / 2, place.centre.y() - size.height() / 2, size.width(),
                       size.height());
        m.outward = place.outward;
        m.numberCovered = false;  // until the marks at the edge are all placed
        m.colour = colour;
        const double av = Global::roundToSignificant(inMillimetres ? a : a / 25.4, 3);
        m.hover = velocityTag + numbers.cstr(av) + frequencyTag + numbers.cstr(Global::roundToSignificant(f, 3));
        m.visible = true;
        PaperEdgeMark onPage;
        if (onPaper) {
            const MarkerPlace printed = placeMarker(*p, axes, QSizeF(w, h));
            const QPointF at = innerOnPage + printed.centre - QPointF(w / 2, h / 2);
            if (printed.outward.isEmpty())
                target->TextBox(text, at.x(), at.y(), w, 0);
            else
                onPage = PaperEdgeMark{true, text, at, w, h, printed.outward.translated(innerOnPage), colour};
        }
        if (!place.outward.isEmpty())
            edgeMarks.push_back({a, {ch, std::size_t(k)}, std::move(onPage)});
    }
}

// The standard's limit lines, not rounded. A line of fewer than two points has no segment and is left out; a
// point the mapping cannot place breaks its line there.
void drawLimitLines(PpvzxDiagram& d, PrintDevice* target, const Placing& placing, const QPointF& innerOnPage)
{
    d.limitLines.clear();
    for (const std::vector<PpvzxPoint>& line : selectedStandard().limitLines) {
        if (line.size() < 2)
            continue;
        QPolygonF drawn;
        std::optional<QPointF> previous;
        bool continued = false;  // the device's last line ends at the previous point
        const auto endPart = [&] {
            if (drawn.size() >= 2)
                d.limitLines.push_back(drawn);
            drawn.clear();
            continued = false;
        };
        for (const PpvzxPoint& point : line) {
            const std::optional<QPointF> p = placing.point(point.x, point.y);
            if (!p) {
                endPart();
                previous.reset();
                continue;
            }
            if (previous) {
                if (drawn.isEmpty())
                    drawn << *previous;
                drawn << *p;
                if (target && continued) {
                    target->DrawLine(innerOnPage.x() + p->x(), innerOnPage.y() + p->y());
                } else if (target) {
                    target->DrawLine(innerOnPage.x() + previous->x(), innerOnPage.y() + previous->y(),
                                     innerOnPage.x() + p->x(), innerOnPage.y() + p->y());
                }
                continued = true;
            }
            previous = p;
        }
        endPart();
    }
}

// Where numbers of marks at the edge lie on one another, only the last drawn shows, on the window and on paper
// each with its own boxes: one digit on top of another of a different channel would read as neither.
void coverNumbers(PpvzxDiagram& d, std::vector<EdgeMark>& edgeMarks)
{
    const auto marker = [&d](const EdgeMark& m) -> DiagramMarker& {
        return d.number[std::size_t(m.marker.ch)][m.marker.k];
    };
    for (auto m = edgeMarks.begin(); m != edgeMarks.end(); ++m) {
        DiagramMarker& drawn = marker(*m);
        drawn.numberCovered = std::any_of(
            m + 1, edgeMarks.end(), [&](const EdgeMark& later) { return marker(later).box.intersects(drawn.box); });
        if (m->paper.onPaper)
            m->paper.numberCovered = std::any_of(m + 1, edgeMarks.end(), [&](const EdgeMark& later) {
                return later.paper.onPaper && later.paper.numberBox().intersects(m->paper.numberBox());
            });
    }
}

}  // namespace

void drawPointsAndLimitLines(PpvzxDiagram& d, const DiagramSource& source, PrintDevice* target,
                             const DiagramPaper& paper, PassMessages& messages)
{
    for (std::vector<DiagramMarker>& markers : d.number)
        for (DiagramMarker& m : markers)
            m.visible = false;

    const QPointF innerOnPage = d.ppvzxOuter.topLeft() + d.ppvzxInner.topLeft();
    const PlotAreaClip clip(target, d.ppvzxInnerBorder.translated(innerOnPage));
    const Placing placing{xAxis(), yAxis(), messages.sink(), messages};
    const vb::RegionalNumbers numbers;
    std::vector<EdgeMark> edgeMarks;
    for (int ch = 0; ch < 4; ++ch)
        if (source.channelOn[std::size_t(ch)] != 0)
            drawMarkers(ch, d, source, target, paper, placing, innerOnPage, numbers, edgeMarks);
    drawLimitLines(d, target, placing, innerOnPage);
    // The marks at the edge over everything else, the highest peak last: where marks share a place it is the one
    // seen and the one a hover gives, whatever its channel. Equal peaks keep the order they were made in.
    std::stable_sort(edgeMarks.begin(), edgeMarks.end(),
                     [](const EdgeMark& a, const EdgeMark& b) { return a.peak < b.peak; });
    d.edgeMarks.clear();
    for (const EdgeMark& m : edgeMarks)
        d.edgeMarks.push_back(m.marker);
    coverNumbers(d, edgeMarks);
    for (const EdgeMark& m : edgeMarks)
        if (m.paper.onPaper)
            printEdgeMark(*target, m.paper);
}

}  // namespace extraGraph_
