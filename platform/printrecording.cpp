#include "platform/printrecording.h"

#include "platform/colour.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Polylines reach the painter in pieces of this many points: long enough that a trace costs little more
// than one call, short enough that no engine holds the whole trace at once.
constexpr int chunkPoints = 8192;

// Dash patterns in twips (on, off, …), so a dotted line looks alike on the pane, the printer and PDF.
QList<qreal> dashPattern(int style)
{
    switch (style) {
    case 1: return {90, 45};
    case 2: return {15, 30};
    case 3: return {90, 45, 15, 45};
    default: return {90, 45, 15, 45, 15, 45};
    }
}

bool dashed(const PrintPen& p)
{
    return p.style >= 1 && p.style <= 4;
}

// The pen that strokes a line or its dashes: width 0 is one device dot.
QPen toQPen(const PrintPen& p)
{
    if (p.style == 5)
        return QPen(Qt::NoPen);
    QPen pen(colour::fromBgr(p.color), p.width);  // width 0: cosmetic
    if (dashed(p)) {
        pen.setCapStyle(Qt::FlatCap);  // a dash ends where its pattern says
    } else if (p.width > 0) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

// Where a pattern stands along a line: in which dash or gap, and how much of it is left.
class DashWalk {
public:
    explicit DashWalk(int style) : pattern_(dashPattern(style)), left_(pattern_[0])
    {
        for (qreal v : pattern_)
            period_ += v;
    }
    bool inDash() const { return k_ % 2 == 0; }
    double left() const { return left_; }
    void next()
    {
        k_ = (k_ + 1) % pattern_.size();
        left_ = pattern_[k_];
    }
    void use(double length) { left_ -= length; }
    // Moves on without drawing; whole periods bring the pattern back to where it stands.
    void skip(double length)
    {
        length = std::fmod(length, period_);
        while (length >= left_) {
            length -= left_;
            next();
        }
        left_ -= length;
    }

private:
    QList<qreal> pattern_;
    qsizetype k_ = 0;
    double left_;
    double period_ = 0;
};

// The part of the segment a→b inside `area`, as fractions t0 ≤ t1 of its length; false when none is.
bool visiblePart(QPointF a, QPointF b, const QRectF& area, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double d[] = {b.x() - a.x(), b.y() - a.y()};
    const double from[] = {a.x(), a.y()};
    const double low[] = {area.left(), area.top()};
    const double high[] = {area.right(), area.bottom()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (from[axis] < low[axis] || from[axis] > high[axis])
                return false;
            continue;
        }
        double enter = (low[axis] - from[axis]) / d[axis];
        double leave = (high[axis] - from[axis]) / d[axis];
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    return t0 < t1;
}

// The drawn pieces of a polyline under a dash pattern, the pattern running on across its corners. Dashes are
// cut here, in twips, rather than by a dashed QPen, whose pattern counts in pen widths or, for the
// one-dot pen, in device dots: so a dotted line has the same dots on the pane, the printer and in a PDF.
// Only what lies near the paper is cut into dashes, so a stray coordinate far off the page costs nothing.
std::vector<QLineF> dashesOf(const QPointF* points, int count, int style, const QRectF& paper)
{
    const QRectF area = paper.adjusted(-1440, -1440, 1440, 1440);
    DashWalk walk(style);
    std::vector<QLineF> dashes;
    for (int i = 0; i + 1 < count; ++i) {
        const QPointF a = points[i];
        const QPointF b = points[i + 1];
        const double length = QLineF(a, b).length();
        double t0 = 0, t1 = 0;
        if (!std::isfinite(length) || length == 0)
            continue;
        if (!visiblePart(a, b, area, t0, t1)) {
            walk.skip(length);
            continue;
        }
        auto point = [&](double d) { return a + (b - a) * (d / length); };
        walk.skip(t0 * length);
        double at = t0 * length;
        const double end = t1 * length;
        while (end - at > walk.left()) {
            if (walk.inDash())
                dashes.emplace_back(point(at), point(at + walk.left()));
            at += walk.left();
            walk.next();
        }
        if (walk.inDash())
            dashes.emplace_back(point(at), point(end));
        walk.use(end - at);
        walk.skip(length - end);
    }
    return dashes;
}

QBrush toQBrush(const PrintBrush& b)
{
    static constexpr Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                Qt::VerPattern,   Qt::BDiagPattern,    Qt::FDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
    const int style = b.style >= 0 && b.style < int(std::size(styles)) ? b.style : 1;
    return QBrush(colour::fromBgr(b.color), styles[style]);
}

}  // namespace

QFont PrintRecording::font(bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(200);  // 10 points
    f.setBold(bold);
    // Unhinted outlines: advances scale linearly, so widths measured here are the widths printed.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Each character its own glyph: the face's "ff", "fi" and "fl" ligatures would reach a PDF as single
    // characters, so a path copied from the page would name no file and a search for "Diff" would find nothing.
    // Kerning goes with them; the advances are still measured with this same face.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

void PrintRecording::clear(QSizeF paper)
{
    paper_ = paper;
    items_.clear();
    points_.clear();
    texts_.clear();
    pictures_.clear();
}

void PrintRecording::addText(const QRectF& line, const QString& text, bool bold)
{
    Entry e(PrintItem::Kind::Text, line);
    e.index = int(texts_.size());
    e.bold = bold;
    texts_.push_back(text);
    items_.push_back(e);
}

void PrintRecording::addFill(const QRectF& area, const PrintBrush& brush)
{
    Entry e(PrintItem::Kind::Fill, area);
    e.brush = brush;
    items_.push_back(e);
}

void PrintRecording::addRectangle(const QRectF& area, const PrintPen& pen, const PrintBrush& brush)
{
    Entry e(PrintItem::Kind::Rectangle, area);
    e.pen = pen;
    e.brush = brush;
    items_.push_back(e);
}

void PrintRecording::addPicture(std::shared_ptr<const QPicture> picture)
{
    Entry e(PrintItem::Kind::Picture, QRectF());
    e.index = int(pictures_.size());
    pictures_.push_back(std::move(picture));
    items_.push_back(e);
}

void PrintRecording::addClip(const QRectF& clip)
{
    items_.emplace_back(PrintItem::Kind::Clip, clip);
}

void PrintRecording::appendPoint(QPointF p)
{
    points_.push_back(p);
}

void PrintRecording::addLine(QPointF from, QPointF to, const PrintPen& pen)
{
    const bool same = from == to;
    if (!items_.empty()) {
        Entry& last = items_.back();
        if (last.kind == PrintItem::Kind::Lines && last.pen == pen) {
            const QPointF end = points_[std::size_t(last.first + last.count - 1)];
            if (end.x() == from.x() && end.y() == from.y()) {
                if (!same) {
                    appendPoint(to);
                    ++last.count;
                }
                return;
            }
        }
    }
    Entry e(PrintItem::Kind::Lines, QRectF());
    e.first = int(points_.size());
    e.pen = pen;
    appendPoint(from);
    e.count = 1;
    if (!same) {
        appendPoint(to);
        e.count = 2;
    }
    items_.push_back(e);
}

void PrintRecording::startLine(QPointF at, const PrintPen& pen)
{
    addLine(at, at, pen);
}

PrintItem PrintRecording::item(int i) const
{
    const Entry& e = items_.at(std::size_t(i));
    PrintItem item;
    item.kind = e.kind;
    item.rect = e.rect;
    item.bold = e.bold;
    item.pen = e.pen;
    item.brush = e.brush;
    if (e.kind == PrintItem::Kind::Text)
        item.text = texts_[std::size_t(e.index)];
    if (e.kind == PrintItem::Kind::Picture)
        item.picture = pictures_[std::size_t(e.index)];
    item.points = QPolygonF(QList<QPointF>(points_.begin() + e.first, points_.begin() + e.first + e.count));
    return item;
}

void PrintRecording::stroke(QPainter& painter, const QPointF* points, int count, const PrintPen& pen) const
{
    if (count < 2 || pen.style == 5)
        return;
    painter.setPen(toQPen(pen));
    painter.setBrush(Qt::NoBrush);
    if (dashed(pen)) {
        const std::vector<QLineF> dashes = dashesOf(points, count, pen.style, QRectF(QPointF(0, 0), paper_));
        for (std::size_t start = 0; start < dashes.size(); start += chunkPoints)
            painter.drawLines(dashes.data() + start, int(std::min<std::size_t>(chunkPoints, dashes.size() - start)));
        return;
    }
    painter.drawPolyline(points, count);
}

void PrintRecording::draw(QPainter& painter) const
{
    painter.save();
    const QRectF paper(QPointF(0, 0), paper_);
    painter.setClipRect(paper);
    const QPaintDevice* device = painter.device();
    const QFontMetricsF plain(font(false));
    const QFontMetricsF bold(font(true));
    for (const Entry& e : items_) {
        switch (e.kind) {
        case PrintItem::Kind::Text:
            painter.setFont(font(e.bold));
            painter.setPen(Qt::black);
            painter.drawText(QPointF(e.rect.left(), e.rect.top() + (e.bold ? bold : plain).ascent()),
                             texts_[std::size_t(e.index)]);
            break;
        case PrintItem::Kind::Fill:
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQBrush(e.brush));
            painter.drawRect(e.rect);
            break;
        case PrintItem::Kind::Rectangle: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQBrush(e.brush));
            painter.drawRect(e.rect);
            const QRectF& r = e.rect;
            const QPointF outline[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft()};
            stroke(painter, outline, 5, e.pen);
            break;
        }
        case PrintItem::Kind::Lines: {
            const QPointF* points = points_.data() + e.first;
            if (dashed(e.pen)) {
                stroke(painter, points, e.count, e.pen);
                break;
            }
            // Pieces of a long trace share their end points, so the line runs on without a gap.
            for (int first = 0; first < e.count - 1; first += chunkPoints - 1)
                stroke(painter, points + first, std::min(chunkPoints, e.count - first), e.pen);
            break;
        }
        case PrintItem::Kind::Picture: {
            // A picture plays itself back scaled from its own resolution to the device's; undo that, so its
            // coordinates stay twips.
            const QPicture& picture = *pictures_[std::size_t(e.index)];
            painter.save();
            painter.scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
                          double(picture.logicalDpiY()) / device->logicalDpiY());
            painter.drawPicture(0, 0, picture);
            painter.restore();
            break;
        }
        case PrintItem::Kind::Clip: painter.setClipRect(e.rect.isNull() ? paper : paper & e.rect.normalized()); break;
        }
    }
    painter.restore();
}
