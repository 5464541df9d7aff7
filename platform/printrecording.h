#pragma once
// The print device's document: a display list in twips, x to the right and y downwards from the paper's
// corner. Recorded once, then drawn on the preview pane, the printer or a PDF file by the same replay.
#include <QFont>
#include <QPicture>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

struct PrintPen {
    int width = 0;  // twips; 0 is one device dot
    int style = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 solid inside
    int color = 0;  // 0x00BBGGRR
    bool operator==(const PrintPen&) const = default;
};

struct PrintBrush {
    int color = 0xFFFFFF;  // 0x00BBGGRR
    int style = 0;         // 0 solid, 1 transparent, 2..7 hatched
    bool operator==(const PrintBrush&) const = default;
};

// One recorded item, as tests read it back.
struct PrintItem {
    enum class Kind { Text, Fill, Lines, Rectangle, Picture, Clip };
    Kind kind = Kind::Text;
    QRectF rect;        // Text: the line's box (top-left, width, line height); Fill, Rectangle: the area;
                        // Clip: the clip, a null rectangle when clipping ends
    QString text;       // Text: one printed line
    bool bold = false;  // Text
    QPolygonF points;   // Lines: one polyline; a single point only starts it
    PrintPen pen;       // Lines, Rectangle
    PrintBrush brush;   // Fill, Rectangle
    std::shared_ptr<const QPicture> picture;  // Picture: what a painter drew, in twips
};

class PrintRecording {
public:
    void clear(QSizeF paper);
    QSizeF paper() const { return paper_; }

    void addText(const QRectF& line, const QString& text, bool bold);
    void addFill(const QRectF& area, const PrintBrush& brush);
    void addRectangle(const QRectF& area, const PrintPen& pen, const PrintBrush& brush);
    void addPicture(std::shared_ptr<const QPicture> picture);
    void addClip(const QRectF& clip);
    // A line from `from` to `to`. It continues the polyline recorded last when that ends at `from` with the
    // same pen, so chained lines become one polyline of packed points.
    void addLine(QPointF from, QPointF to, const PrintPen& pen);
    // Starts a polyline at `at` that the next line from there continues.
    void startLine(QPointF at, const PrintPen& pen);

    int itemCount() const { return int(items_.size()); }
    PrintItem item(int i) const;

    // Draws the document on a painter that maps twips to its device, from the paper's corner; the paper cuts it.
    void draw(QPainter& painter) const;

    // Font of printed text: DejaVu Sans sized in twips as a pixel size, so a painter scaled to printer dots
    // draws it at its size in twips and it measures alike on every device; set without ligatures, so the
    // printed text reads back as the characters it was made of.
    static QFont font(bool bold);

private:
    struct Entry {
        Entry(PrintItem::Kind k, const QRectF& r) : kind(k), rect(r) {}
        PrintItem::Kind kind;
        QRectF rect;
        int index = -1;  // Text: into texts_; Picture: into pictures_
        int first = 0;   // Lines: first point in points_
        int count = 0;   // Lines: number of points
        bool bold = false;
        PrintPen pen;
        PrintBrush brush;
    };
    void appendPoint(QPointF p);
    void stroke(QPainter& painter, const QPointF* points, int count, const PrintPen& pen) const;

    QSizeF paper_;
    std::vector<Entry> items_;
    std::vector<QPointF> points_;  // the points of every polyline one after the other, in twips
    std::vector<QString> texts_;
    std::vector<std::shared_ptr<const QPicture>> pictures_;
};
