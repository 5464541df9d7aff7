#include "platform/printrecording.h"

#include "platform/colordialog.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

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

QPen toQPen(const PrintPen& p, double dot)
{
    const QColor colour = colordialog::toQColor(p.color);
    if (p.style == 5)
        return QPen(Qt::NoPen);
    if (p.style >= 1 && p.style <= 4) {
        // Qt measures a pattern in pen widths: divide the twips out so the pattern keeps its length.
        const double width = p.width > 0 ? p.width : dot;
        QPen pen(colour, width);
        pen.setCapStyle(Qt::FlatCap);
        QList<qreal> pattern = dashPattern(p.style);
        for (qreal& v : pattern)
            v /= width;
        pen.setDashPattern(pattern);
        return pen;
    }
    QPen pen(colour, p.width);  // width 0: cosmetic, one device dot
    if (p.width > 0) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

QBrush toQBrush(const PrintBrush& b)
{
    static constexpr Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,       Qt::HorPattern,   Qt::VerPattern,
                                                Qt::BDiagPattern,  Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    const int style = b.style >= 0 && b.style < int(std::size(styles)) ? b.style : 1;
    return QBrush(colordialog::toQColor(b.color), styles[style]);
}

}  // namespace

QFont PrintRecording::font(bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(200);  // 10 points
    f.setBold(bold);
    // Unhinted outlines: advances scale linearly, so widths measured here are the widths printed.
    f.setHintingPreference(QFont::PreferNoHinting);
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
    points_.push_back(float(p.x()));
    points_.push_back(float(p.y()));
}

void PrintRecording::addLine(QPointF from, QPointF to, const PrintPen& pen)
{
    const float fx = float(from.x());
    const float fy = float(from.y());
    const bool same = fx == float(to.x()) && fy == float(to.y());
    if (!items_.empty()) {
        Entry& last = items_.back();
        if (last.kind == PrintItem::Kind::Lines && last.pen == pen) {
            const std::size_t end = 2 * std::size_t(last.first + last.count);
            if (points_[end - 2] == fx && points_[end - 1] == fy) {
                if (!same) {
                    appendPoint(to);
                    ++last.count;
                }
                return;
            }
        }
    }
    Entry e(PrintItem::Kind::Lines, QRectF());
    e.first = int(points_.size() / 2);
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
    for (int k = 0; k < e.count; ++k)
        item.points << QPointF(points_[2 * std::size_t(e.first + k)], points_[2 * std::size_t(e.first + k) + 1]);
    return item;
}

void PrintRecording::drawLines(QPainter& painter, const Entry& e) const
{
    if (e.count < 2)
        return;
    std::vector<QPointF> chunk(std::size_t(std::min(e.count, chunkPoints)));
    // Consecutive pieces share their end point, so the line runs on without a gap.
    for (int start = 0; start < e.count - 1; start += chunkPoints - 1) {
        const int n = std::min(chunkPoints, e.count - start);
        const float* p = points_.data() + 2 * std::size_t(e.first + start);
        for (int k = 0; k < n; ++k)
            chunk[std::size_t(k)] = QPointF(p[2 * k], p[2 * k + 1]);
        painter.drawPolyline(chunk.data(), n);
    }
}

void PrintRecording::draw(QPainter& painter) const
{
    painter.save();
    const QRectF paper(QPointF(0, 0), paper_);
    painter.setClipRect(paper);
    const QPaintDevice* device = painter.device();
    const double dot = 1440.0 / device->logicalDpiX();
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
        case PrintItem::Kind::Rectangle:
            painter.setPen(toQPen(e.pen, dot));
            painter.setBrush(toQBrush(e.brush));
            painter.drawRect(e.rect);
            break;
        case PrintItem::Kind::Lines:
            painter.setPen(toQPen(e.pen, dot));
            painter.setBrush(Qt::NoBrush);
            drawLines(painter, e);
            break;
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
        case PrintItem::Kind::Clip:
            painter.setClipRect(e.rect.isNull() ? paper : paper & e.rect.normalized());
            break;
        }
    }
    painter.restore();
}
