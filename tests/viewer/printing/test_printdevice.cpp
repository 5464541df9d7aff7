// The print device's document as it is recorded: text boxes, lines, rectangles, pictures and clips, read back
// item by item and rendered on images.
#include "printdevicefixture.h"
#include "printtools.h"

#include "platform/vberror.h"

#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QPicture>
#include <functional>

namespace {

using Kind = PrintItem::Kind;

// Picks the items of one kind and keeps their drawing order, so tests can compare lists by
// position.
QList<PrintItem> itemsOf(const PrintDevice& device, Kind kind)
{
    QList<PrintItem> items;
    for (int i = 0; i < device.itemCount(); ++i)
        if (device.item(i).kind == kind)
            items << device.item(i);
    return items;
}

QList<Kind> kindsOf(const PrintDevice& device)
{
    QList<Kind> kinds;
    for (int i = 0; i < device.itemCount(); ++i)
        kinds << device.item(i).kind;
    return kinds;
}

struct Line {
    QString text;
    QPointF at;
    bool operator==(const Line&) const = default;
};

// Must stay in the same namespace as Line, where GoogleTest looks it up to print a failed
// comparison.
void PrintTo(const Line& l, std::ostream* os)
{
    *os << '"' << l.text.toStdString() << "\" at " << l.at.x() << ',' << l.at.y();
}

// Only the top left corner of each text's rectangle is kept, so these comparisons say nothing
// about its width or height.
QList<Line> textLines(const PrintDevice& device)
{
    QList<Line> lines;
    for (const PrintItem& item : itemsOf(device, Kind::Text))
        lines.append({item.text, item.rect.topLeft()});
    return lines;
}

// Inked pixels of one image row from x0 to x1, as runs: (first column, length).
QList<QPair<int, int>> inkRuns(const QImage& image, int row, int x0, int x1)
{
    // Both end columns are included, and a run that crosses one of them is cut there. Ink at
    // columns 3, 4 and 7 gives (3, 2) and (7, 1): column 4 extends the run because 3 + 1 is 4,
    // column 7 starts a new one.
    QList<QPair<int, int>> runs;
    for (int x = x0; x <= x1; ++x) {
        if (!isInk(image.pixel(x, row)))
            continue;
        if (!runs.isEmpty() && runs.last().first + runs.last().second == x)
            ++runs.last().second;
        else
            runs.append({x, 1});
    }
    return runs;
}

TEST_F(PrintDeviceTest, TextBoxWrapsKeepsBreaksAndCutsAtWholeLines)
{
    // Fixed metrics: 100 twips a character, 200 a line; every box at (1000, 2000).
    struct Case {
        const char* name;
        QString text;
        // A width of 0 turns wrapping off. A height of 0 or 1 means as tall as the text, other
        // positive heights are real limits, and a negative one leaves room for no line.
        double w, h;
        TextBoxStyle style;
        QList<Line> lines;
    };
    // At 100 twips a character "abc defg" is exactly 800 wide and still fits a box of 800. An
    // empty line records no text but takes its 200 twips, which is why "c" lands at 2600 rather
    // than 2400. Right-aligned lines end at 1000 + 1000 = 2000, so "ab" starts at 1800 and "abcd"
    // at 1600.
    const Case cases[] = {
        {"fits", "abc", 1000, 0, {}, {{"abc", {1000, 2000}}}},
        {"wraps after the last blank that fits",
         "abc defg hi",
         800,
         0,
         {},
         {{"abc defg", {1000, 2000}}, {"hi", {1000, 2200}}}},
        {"blanks at a wrap are dropped", "abc   def", 300, 0, {}, {{"abc", {1000, 2000}}, {"def", {1000, 2200}}}},
        {"a word wider than the box breaks inside it",
         "abcdefghij",
         400,
         0,
         {},
         {{"abcd", {1000, 2000}}, {"efgh", {1000, 2200}}, {"ij", {1000, 2400}}}},
        {"CR LF, LF and an empty line between",
         "a\r\nb\n\r\nc",
         1000,
         0,
         {},
         {{"a", {1000, 2000}}, {"b", {1000, 2200}}, {"c", {1000, 2600}}}},
        {"h 1 is as tall as the text",
         "a\nb\nc",
         1000,
         1,
         {},
         {{"a", {1000, 2000}}, {"b", {1000, 2200}}, {"c", {1000, 2400}}}},
        {"h cuts after the last whole line", "a\nb\nc", 1000, 450, {}, {{"a", {1000, 2000}}, {"b", {1000, 2200}}}},
        {"h exactly two lines", "a\nb\nc", 1000, 400, {}, {{"a", {1000, 2000}}, {"b", {1000, 2200}}}},
        {"h just short of two lines", "a\nb\nc", 1000, 399, {}, {{"a", {1000, 2000}}}},
        {"h below one line", "a", 1000, 150, {}, {}},
        {"negative h", "a", 1000, -1, {}, {}},
        {"no width: no wrapping", "abc def", 0, 0, {}, {{"abc def", {1000, 2000}}}},
        {"right-aligned", "ab\nabcd", 1000, 0, {.alignRight = true}, {{"ab", {1800, 2000}}, {"abcd", {1600, 2200}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintDevice device;
        device.useFixedMetrics(100, 200);
        device.StartDoc();
        device.TextBox(c.text, 1000, 2000, c.w, c.h, c.style);
        EXPECT_EQ(textLines(device), c.lines);
        EXPECT_TRUE(itemsOf(device, Kind::Fill).isEmpty());
    }
}

TEST_F(PrintDeviceTest, FilledTextBoxPutsItsBrushBehindTheText)
{
    PrintDevice device;
    device.useFixedMetrics(100, 200);
    device.BrushColor(0xFFFFFF);
    device.BrushStyle(0);
    device.TextBox("12\n3", 500, 700, 900, 0, {.filled = true});
    // The fill has to be recorded before the lines of text, because the replay draws in order and
    // a later fill would cover them.
    ASSERT_EQ(kindsOf(device), QList<Kind>({Kind::Fill, Kind::Text, Kind::Text}));
    // The box was given height 0, so the fill takes the height of the text: two lines of 200.
    EXPECT_EQ(device.item(0).rect, QRectF(500, 700, 900, 400));
    EXPECT_EQ(device.item(0).brush, (PrintBrush{0xFFFFFF, 0}));

    // On paper: a white label over a black bar, its text still black.
    device.StartDoc();
    // From here the real font is measured, since the page is rendered and looked at as pixels.
    device.useFontMetrics();
    device.BrushColor(0);
    device.DrawRectangle(0, 1000, 6000, 1600);
    device.BrushColor(0xFFFFFF);
    device.TextBox("1", 1000, 1100, 3000, 0, {.filled = true});
    const QImage page = renderPage(device, 144);        // 10 twips a pixel
    EXPECT_TRUE(isInk(page.pixel(50, 130)));            // the bar beside the label
    EXPECT_FALSE(isInk(page.pixel(350, 120)));          // inside the label, right of its text
    EXPECT_GT(inkRuns(page, 120, 100, 120).size(), 0);  // the digit
}

TEST_F(PrintDeviceTest, TextMeasuresAndHeights)
{
    PrintDevice device;
    device.useFixedMetrics(100, 200);
    // The width of a text with breaks is that of its widest line, here the four characters of
    // "abcd". The line break itself adds no width.
    EXPECT_EQ(device.TextWidth("ab\r\nabcd"), 400);
    EXPECT_EQ(device.TextHeight("ab\r\nabcd"), 400);
    EXPECT_EQ(device.TextHeight("X"), 200);
    EXPECT_EQ(device.measureText("abc"), 300);
    struct Case {
        QString text;
        double wrap;
        double height;
    };
    // An empty text has no height at all, yet a trailing line break opens an empty line that
    // counts, so "line\r\n" is 400 high. "abc def" needs a second line only when wrapped at 300.
    for (const Case& c : {Case{"", 0, 0}, Case{"", 500, 0}, Case{"a\r\nb", 0, 400}, Case{"abc def", 300, 400},
                          Case{"abc def", 0, 200}, Case{"line\r\n", 0, 400}}) {
        SCOPED_TRACE(c.text.toStdString());
        device.CalcText(c.text, c.wrap);
        EXPECT_EQ(device.TextHei(), c.height);
    }
}

TEST_F(PrintDeviceTest, TextUsesDejaVuSansSizedInTwips)
{
    // A substituted font would measure every layout differently from the one the pages were made with.
    const QFontInfo plain(PrintRecording::font(false));
    EXPECT_EQ(plain.family(), "DejaVu Sans") << "install fonts-dejavu-core";
    EXPECT_EQ(plain.pixelSize(), 200);
    EXPECT_TRUE(QFontInfo(PrintRecording::font(true)).bold());

    PrintDevice device;
    const double plainWidth = device.TextWidth("Tellurix 1234");
    device.FontBold(true);
    EXPECT_GT(device.TextWidth("Tellurix 1234"), plainWidth);
    device.FontBold(false);
    // The height of a line includes the font's ascent and descent, so it is more than the 200
    // twips of the font size.
    EXPECT_NEAR(device.TextHeight("X"), 233, 1);  // a 10-point line

    // A font sized in points would shrink under a painter scaled to dots; twips keep it at its size.
    device.TextBox("X", 1440, 1440, 0, 0);
    // Counts the rows from the first to the last with ink, looking only at the top left quarter of
    // the page, which holds the X placed one inch from both edges. Without any ink it would return
    // 1, not 0.
    auto inkHeight = [&](int dpi) {
        const QImage page = renderPage(device, dpi);
        int top = -1, bottom = -1;
        for (int y = 0; y < page.height() / 4; ++y)
            for (int x = 0; x < page.width() / 4; ++x)
                if (isInk(page.pixel(x, y))) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        return bottom - top + 1;
    };
    const int low = inkHeight(72);
    const int high = inkHeight(288);
    EXPECT_NEAR(high * 1440.0 / 288, 146, 12);  // the height of a capital at 10 points, in twips
    // At 72 dpi a capital is only about 7 pixels high, so rounding by one pixel moves the ratio
    // noticeably. Hence the wide tolerance around 288 / 72 = 4.
    EXPECT_NEAR(double(high) / low, 4.0, 0.5);
}

TEST_F(PrintDeviceTest, DrawLineChainsIntoPolylines)
{
    struct Case {
        const char* name;
        std::function<void(PrintDevice&)> draw;
        QList<QPolygonF> lines;
    };
    // A line joins the polyline before it when it starts at that one's last point, whether the
    // start is given or implied. A change of pen or another item in between ends the polyline but
    // not the current position, so the next two-argument call starts a new one there. StartDoc
    // forgets the position too.
    const Case cases[] = {
        {"two arguments after four",
         [](PrintDevice& d) {
             d.DrawLine(0, 0, 100, 0);
             d.DrawLine(100, 100);
             d.DrawLine(0, 100);
         },
         {QPolygonF({{0, 0}, {100, 0}, {100, 100}, {0, 100}})}},
        {"two arguments with nothing before start where they point",
         [](PrintDevice& d) {
             d.DrawLine(50, 50);
             d.DrawLine(60, 70);
         },
         {QPolygonF({{50, 50}, {60, 70}})}},
        {"the same point twice starts a polyline",
         [](PrintDevice& d) {
             // A line of no length records one point, not two equal ones, so the calls that follow
             // give a polyline of three points.
             d.DrawLine(10, 10, 10, 10);
             d.DrawLine(20, 10);
             d.DrawLine(20, 30.5);
         },
         {QPolygonF({{10, 10}, {20, 10}, {20, 30.5}})}},
        {"a start that nothing continues stays a single point",
         [](PrintDevice& d) { d.DrawLine(10, 10, 10, 10); },
         {QPolygonF({{10, 10}})}},
        {"four-argument lines that meet are one polyline",
         [](PrintDevice& d) {
             d.DrawLine(0, 0, 10, 0);
             d.DrawLine(10, 0, 10, 10);
         },
         {QPolygonF({{0, 0}, {10, 0}, {10, 10}})}},
        {"lines apart are two",
         [](PrintDevice& d) {
             d.DrawLine(0, 0, 10, 0);
             d.DrawLine(20, 0, 30, 0);
         },
         {QPolygonF({{0, 0}, {10, 0}}), QPolygonF({{20, 0}, {30, 0}})}},
        {"a new pen goes on from the last end",
         [](PrintDevice& d) {
             d.DrawLine(0, 0, 10, 0);
             d.PenStyle(2);
             d.DrawLine(10, 10);
         },
         {QPolygonF({{0, 0}, {10, 0}}), QPolygonF({{10, 0}, {10, 10}})}},
        {"text between: on from the last end",
         [](PrintDevice& d) {
             d.DrawLine(0, 0, 10, 0);
             d.TextBox("a", 0, 0, 100, 0);
             d.DrawLine(10, 10);
         },
         {QPolygonF({{0, 0}, {10, 0}}), QPolygonF({{10, 0}, {10, 10}})}},
        {"a new document forgets the last end",
         [](PrintDevice& d) {
             d.DrawLine(0, 0, 10, 0);
             d.StartDoc();
             d.DrawLine(5, 5);
             d.DrawLine(6, 6);
         },
         {QPolygonF({{5, 5}, {6, 6}})}},
    };
    // Each case gets a device of its own, so no last end or pen carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintDevice device;
        device.StartDoc();
        c.draw(device);
        QList<QPolygonF> lines;
        for (const PrintItem& item : itemsOf(device, Kind::Lines))
            lines << item.points;
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(PrintDeviceTest, ALongTraceIsOnePolylineDrawnWithoutGaps)
{
    // A serpentine of 10-twip steps, one pixel each at 144 dpi: any segment lost where the replay cuts the
    // trace into pieces leaves a white pixel on its row.
    PrintDevice device;
    a4(device);
    device.StartDoc();
    const int rows = 24, steps = 1000;
    device.DrawLine(1000, 1000, 1000, 1000);
    for (int r = 0; r < rows; ++r) {
        const double y = 1000 + 30 * r;
        // The step down to the next row happens where the last row ended: at 11000 before odd
        // rows, at 1000 before even ones. It continues the same polyline, so the trace stays one
        // item.
        if (r > 0)
            device.DrawLine(r % 2 ? 11000 : 1000, y);
        for (int s = 1; s <= steps; ++s)
            device.DrawLine(r % 2 ? 11000 - 10 * s : 1000 + 10 * s, y);
    }
    ASSERT_EQ(device.itemCount(), 1);
    // The starting point, 24 rows of 1000 steps, and 23 steps down between rows: 24024 points.
    EXPECT_EQ(device.item(0).points.size(), 1 + rows * steps + rows - 1);
    const QImage page = renderPage(device, 144);
    for (int r = 0; r < rows; ++r) {
        SCOPED_TRACE(r);
        const int y = 100 + 3 * r;
        // The ends of the rows are left out because the vertical steps lie there. A row's line
        // falls exactly on a pixel boundary, 1000 twips being 100.0 pixels, so its ink may be on
        // either neighbouring row.
        for (int x = 101; x < 1100; ++x)
            ASSERT_TRUE(isInk(page.pixel(x, y)) || isInk(page.pixel(x, y - 1))) << "gap at column " << x;
    }
}

TEST_F(PrintDeviceTest, ColoursAreBgrAndPenWidthsAreTwips)
{
    struct Case {
        int bgr;
        QColor colour;
    };
    for (const Case& c :
         {Case{0x0000FF, Qt::red}, Case{0x00FF00, Qt::green}, Case{0xFF0000, Qt::blue}, Case{0, Qt::black}}) {
        SCOPED_TRACE(c.colour.name().toStdString());
        PrintDevice device;
        device.StartDoc();
        device.PenColor(c.bgr);
        device.penWidth(100);
        device.DrawLine(1000, 1000, 5000, 1000);
        device.BrushColor(c.bgr);
        device.BrushStyle(0);
        // The outline goes back to a thin black, so the colour read inside the rectangle can only
        // come from the brush.
        device.PenColor(0);
        device.penWidth(0);
        device.DrawRectangle(1000, 2000, 3000, 4000);
        const QImage page = renderPage(device, 144);
        // The first pixel is the middle of the thick line at (3000, 1000) twips, the second the
        // centre of the rectangle at (2000, 3000), both far from any edge.
        EXPECT_EQ(QColor(page.pixel(300, 100)), c.colour);
        EXPECT_EQ(QColor(page.pixel(200, 300)), c.colour);
    }

    // Widths across a vertical line at 144 dpi, 10 twips a pixel: 0 is one dot.
    for (const auto& [twips, pixels] : {std::pair{0, 1}, {50, 5}, {100, 10}, {240, 24}}) {
        SCOPED_TRACE(twips);
        PrintDevice device;
        device.StartDoc();
        device.penWidth(twips);
        device.DrawLine(3000, 1000, 3000, 5000);
        // Row 300 crosses the line halfway down, and the columns reach 500 twips to either side of
        // it, wide enough for the thickest pen of 240.
        const auto runs = inkRuns(renderPage(device, 144), 300, 250, 350);
        ASSERT_EQ(runs.size(), 1);
        EXPECT_NEAR(runs.first().second, pixels, 1);
    }
}

TEST_F(PrintDeviceTest, BrushStyleOneLeavesRectanglesHollow)
{
    PrintDevice device;
    device.StartDoc();
    device.BrushColor(0);
    // Style 1 drops the fill but keeps the outline. The brush colour stays black, so the white
    // inside must come from the style.
    device.BrushStyle(1);
    device.DrawRectangle(1000, 1000, 3000, 3000);
    device.BrushStyle(0);
    device.DrawRectangle(4000, 1000, 6000, 3000);
    const QImage page = renderPage(device, 144);
    EXPECT_TRUE(isInk(page.pixel(100, 200)));   // the outline
    EXPECT_FALSE(isInk(page.pixel(200, 200)));  // nothing filled inside
    EXPECT_TRUE(isInk(page.pixel(500, 200)));   // solid: filled
}

TEST_F(PrintDeviceTest, DottedLinesHaveTheSameDotsAtEveryResolution)
{
    PrintDevice device;
    device.StartDoc();
    device.PenStyle(2);
    device.DrawLine(1000, 2000, 5500, 2000);
    const auto low = inkRuns(renderPage(device, 144), 200, 90, 560);
    // Four times the resolution, so the row and the columns are four times those of the first
    // rendering and cover the same stretch of paper.
    const auto high = inkRuns(renderPage(device, 576), 800, 360, 2240);
    EXPECT_NEAR(low.size(), 100, 2);  // 4500 twips at 45 twips a dot
    EXPECT_NEAR(high.size(), low.size(), 2);
    device.PenStyle(0);
    // Changing the device's pen after the line was drawn must not alter it, because the replay
    // takes the style from the item.
    EXPECT_EQ(inkRuns(renderPage(device, 144), 200, 90, 560).size(), low.size());  // recorded with its style

    // A dotted line running far off the paper: the dots on it as before, and no time spent on the rest.
    device.PenStyle(2);
    device.DrawLine(1000, 3000, 1e9, 3000);
    // The comparison stops at column 540, before the shorter line ends at 550. Runs hold their
    // first column and length, so the dots must match in place and size, not just in number.
    EXPECT_EQ(inkRuns(renderPage(device, 144), 300, 90, 540), inkRuns(renderPage(device, 144), 200, 90, 540));
}

TEST_F(PrintDeviceTest, TextAtTheCurrentPositionMovesOnlyAlongTheLine)
{
    PrintDevice device;
    device.useFixedMetrics(100, 200);
    device.CurrentX(1000);
    device.CurrentY(500);
    device.text("ab");
    // Two characters of 100 twips move the position from 1000 to 1200, where the next text starts.
    // There is no move to a new line.
    EXPECT_EQ(device.CurrentX(), 1200);
    EXPECT_EQ(device.CurrentY(), 500);
    device.text("c");
    EXPECT_EQ(textLines(device), QList<Line>({{"ab", {1000, 500}}, {"c", {1200, 500}}}));
}

TEST_F(PrintDeviceTest, PainterDrawsInTwipsInOrderWithTheRest)
{
    PrintDevice device;
    device.StartDoc();
    device.painter().fillRect(QRectF(3000, 3000, 1000, 1000), Qt::black);
    device.painter().setFont(PrintRecording::font(false));
    device.painter().drawText(QPointF(3000, 5000), "painter");
    device.DrawLine(0, 7000, 6000, 7000);
    device.painter().fillRect(QRectF(5000, 3000, 500, 500), Qt::black);
    device.TextBox("after", 0, 8000, 3000, 0);
    // Painter calls in a row share one picture. The line ends it, and the next use of the painter
    // starts another, which keeps the painter's drawing in order with the other items.
    ASSERT_EQ(kindsOf(device), QList<Kind>({Kind::Picture, Kind::Lines, Kind::Picture, Kind::Text}));
    for (int dpi : {72, 144, 600}) {
        SCOPED_TRACE(dpi);
        const QImage page = renderPage(device, dpi);
        const double perTwip = dpi / 1440.0;
        EXPECT_TRUE(isInk(page.pixel(int(3500 * perTwip), int(3500 * perTwip))));
        // A point between the two squares, just right of the first. It would be black if the
        // painter's units were larger than twips.
        EXPECT_FALSE(isInk(page.pixel(int(4200 * perTwip), int(3500 * perTwip))));
        EXPECT_TRUE(isInk(page.pixel(int(5250 * perTwip), int(3250 * perTwip))));
    }
}

TEST_F(PrintDeviceTest, ClipRectangleCutsLaterDrawingUntilCleared)
{
    PrintDevice device;
    device.StartDoc();
    device.setClipRect(2000, 1000, 1000, 2000);  // corners in any order
    device.DrawLine(0, 1500, 5000, 1500);
    device.clearClipRect();
    device.DrawLine(0, 2500, 5000, 2500);
    const QImage page = renderPage(device, 144);
    // The clip spans 1000 to 2000 in both directions, so of the line at 1500 only the columns 100
    // to 199 remain.
    EXPECT_EQ(inkRuns(page, 150, 0, 500), (QList<QPair<int, int>>{{100, 100}}));
    EXPECT_EQ(inkRuns(page, 250, 0, 500), (QList<QPair<int, int>>{{0, 501}}));
}

TEST_F(PrintDeviceTest, DeviceLengthsAndImpossibleValues)
{
    PrintDevice device;
    EXPECT_EQ(device.TwipsPerPixelX(), 15);  // a screen pixel, whatever the printer's resolution
    EXPECT_EQ(device.TwipsPerPixelY(), 15);
    a4(device);
    device.Orientation(1);
    EXPECT_EQ(device.PageWidth(), 16840);
    EXPECT_EQ(device.PageHeight(), 11900);

    struct Case {
        const char* name;
        std::function<void(PrintDevice&)> call;
    };
    // All cases use the same device, so a rejected value that stuck would still show in the checks
    // after the loop.
    for (const Case& c : {Case{"pen style 7", [](PrintDevice& d) { d.PenStyle(7); }},
                          Case{"pen style -1", [](PrintDevice& d) { d.PenStyle(-1); }},
                          Case{"brush style 8", [](PrintDevice& d) { d.BrushStyle(8); }},
                          Case{"negative pen width", [](PrintDevice& d) { d.penWidth(-1); }}}) {
        SCOPED_TRACE(c.name);
        try {
            c.call(device);
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), 380);
        }
    }
    // A refused value must leave the style as it was, so the drawing after a caught error is
    // unchanged.
    EXPECT_EQ(device.PenStyle(), 0);
    EXPECT_EQ(device.BrushStyle(), 0);
}

TEST_F(PrintDeviceTest, EveryCallIsLoggedOneLineEachInTwips)
{
    const QString logFile = path("device.log");
    // Set before the device is created and removed after it is gone, so devices in later tests do
    // not write to this log.
    qputenv("TELLURIX_DEVICE_LOG", logFile.toLocal8Bit());
    {
        PrintDevice device;
        device.useFixedMetrics(100, 200);
        device.StartDoc();
        device.PenStyle(2);
        device.DrawLine(100, 200, 300, 400.5);
        device.DrawLine(500, 600);
        device.TextBox("a\r\nb", 1, 2, 3, 0, {.filled = true});
        device.TextWidth("ab");
        device.EndDoc();
    }
    qunsetenv("TELLURIX_DEVICE_LOG");
    // Breaks inside a text are written as escapes, which keeps each call on one line. A
    // measurement is logged with its result, 2 * 100 = 200. Setting the fixed metrics leaves no
    // line, and the empty last entry comes from the newline that ends the file.
    EXPECT_EQ(QString::fromUtf8(readFile(logFile)).split('\n'),
              QStringList({"StartDoc", "PenStyle 2", "DrawLine 100 200 300 400.5", "DrawLine 500 600",
                           R"(TextBox "a\r\nb" 1 2 3 0 filled)", R"(TextWidth "ab" = 200)", "EndDoc preview", ""}));
}

}  // namespace
