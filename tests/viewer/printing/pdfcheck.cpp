#include "pdfcheck.h"

#include <algorithm>
#include <optional>
#include <QRegularExpression>

namespace {

constexpr double tolerance = 0.3;  // points two boxes may share, rounding of the PDF's coordinates

QString describe(const PdfWord& w)
{
    return QStringLiteral("\"%1\" at (%2, %3)").arg(w.text).arg(w.box.left(), 0, 'f', 1).arg(w.box.top(), 0, 'f', 1);
}

// A word's box without its descent band: the face's descent is a fifth of the box, and a line's descent may
// reach into the room of the line below, as a row of digits above an axis title does.
QRectF body(const QRectF& box)
{
    return box.adjusted(0, 0, 0, -box.height() / 5);
}

bool overlap(const QRectF& a, const QRectF& b)
{
    const QRectF common = body(a).intersected(body(b));
    return common.width() > tolerance && common.height() > tolerance;
}

// Whether any of the word's box is inked on the page rendered at 144 dots an inch: a word cut away by a clip
// (a marker beyond the plot area) is not printed.
bool inked(const QImage& page, const QRectF& box)
{
    const QRect dots = QRectF(box.topLeft() * 2, box.bottomRight() * 2).toAlignedRect() & page.rect();
    for (int y = dots.top(); y <= dots.bottom(); ++y)
        for (int x = dots.left(); x <= dots.right(); ++x)
            if (qGray(page.pixel(x, y)) < 160)
                return true;
    return false;
}

bool onRowOf(const PdfWord& w, const PdfWord& label)
{
    const double middle = w.box.center().y();
    return label.box.top() < middle && middle < label.box.bottom();
}

// The nearest word right of `after` on its row.
std::optional<PdfWord> nextOnRow(const QList<PdfWord>& words, const PdfWord& after)
{
    std::optional<PdfWord> best;
    for (const PdfWord& w : words)
        if (onRowOf(w, after) && w.box.left() > after.box.right() - tolerance && w.box.left() > after.box.left() &&
            (!best || w.box.left() < best->box.left()))
            best = w;
    return best;
}

// The highest word below `y` that starts at the column's left edge.
std::optional<PdfWord> nextInColumn(const QList<PdfWord>& words, double columnLeft, double y)
{
    std::optional<PdfWord> best;
    for (const PdfWord& w : words)
        if (std::abs(w.box.left() - columnLeft) < 1.5 && w.box.top() > y + 1 &&
            (!best || w.box.top() < best->box.top()))
            best = w;
    return best;
}

// Checks one block from its first label word; returns the fault and the rows read right before it, or nothing
// when every row reads right.
std::optional<QString> blockFault(const QList<PdfWord>& words, const PrintedRows& block, const PdfWord& anchor,
                                  int& rowsRead)
{
    rowsRead = 0;
    const QStringList labels = block.labels.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    const QStringList values = block.values.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    const double columnLeft = anchor.box.left();
    double y = anchor.box.top() - 2;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QStringList labelWords = labels[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList valueWords = values.value(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (labelWords.isEmpty())
            continue;
        ++rowsRead;
        std::optional<PdfWord> w = nextInColumn(words, columnLeft, y);
        if (!w || w->text != labelWords[0])
            return QStringLiteral("label \"%1\": %2 in its column").arg(labels[i], w ? describe(*w) : "nothing");
        const PdfWord row = *w;
        PdfWord last = row, rowEnd = row;  // the label's last word, and its last on the first line
        y = row.box.top();
        for (qsizetype j = 1; j < labelWords.size(); ++j) {
            // The label goes on along its row, or wrapped at a blank on the next line of its column.
            std::optional<PdfWord> next = nextOnRow(words, last);
            if (!next || next->text != labelWords[j] || next->box.left() - last.box.right() > 8)
                next = nextInColumn(words, columnLeft, last.box.top());
            if (!next || next->text != labelWords[j])
                return QStringLiteral("label \"%1\" broken: %2 after \"%3\"")
                    .arg(labels[i], next ? describe(*next) : "nothing", last.text);
            last = *next;
            if (std::abs(next->box.top() - row.box.top()) < 1)
                rowEnd = last;
            y = std::max(y, next->box.top());
        }
        // The value on the label's first line, right of the label.
        PdfWord before = rowEnd;
        for (const QString& expected : valueWords) {
            const std::optional<PdfWord> v = nextOnRow(words, before);
            if (!v || v->text != expected)
                return QStringLiteral("value \"%1\" of \"%2\": %3 beside it")
                    .arg(values.value(i), labels[i], v ? describe(*v) : "nothing");
            before = *v;
        }
    }
    return std::nullopt;
}

}  // namespace

QRectF printableArea(double pageWidth, double pageHeight, double left, double top, double right, double bottom)
{
    const double quarterInch = 360;
    return QRectF(QPointF(left, top) / 20, QPointF(pageWidth - right, pageHeight - std::min(bottom, quarterInch)) / 20);
}

QStringList readingFaults(const QString& pdf, const PageReading& reading, int page)
{
    const QImage picture = pdfPage(pdf, 144, page);
    QList<PdfWord> words;
    for (const PdfWord& w : pdfWords(pdf))
        if (w.page == page && inked(picture, w.box))
            words << w;
    QStringList faults;
    const auto inPlot = [&](const PdfWord& w) {
        return std::any_of(reading.plots.begin(), reading.plots.end(),
                           [&](const QRectF& plot) { return plot.contains(w.box.center()); });
    };
    for (qsizetype i = 0; i < words.size(); ++i) {
        const PdfWord& a = words[i];
        if (!reading.printable.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(a.box))
            faults << QStringLiteral("outside the printable area: %1").arg(describe(a));
        for (qsizetype j = i + 1; j < words.size(); ++j)
            if (overlap(a.box, words[j].box) && !(inPlot(a) && inPlot(words[j])))
                faults << QStringLiteral("printed over each other: %1 and %2").arg(describe(a), describe(words[j]));
    }
    for (const PrintedRows& block : reading.rows) {
        const QString first =
            block.labels.split(QRegularExpression(QStringLiteral("[\r\n ]+")), Qt::SkipEmptyParts).value(0);
        std::optional<QString> fault = QStringLiteral("label \"%1\" not found").arg(first);
        int best = -1;
        for (const PdfWord& anchor : words) {
            if (anchor.text != first)
                continue;
            int rowsRead = 0;
            const std::optional<QString> f = blockFault(words, block, anchor, rowsRead);
            if (!f) {
                fault.reset();
                break;
            }
            if (rowsRead > best) {
                best = rowsRead;
                fault = f;
            }
        }
        if (fault)
            faults << *fault;
    }
    return faults;
}
