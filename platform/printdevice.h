#pragma once
// The print device: one document, shown in a preview pane or sent to a printer (or a PDF file when the system
// has no printer). Lengths are twips (1/1440 inch), x to the right and y downwards from the page's top-left
// corner, whatever the printer's resolution.
//
// Drawing members record into one display list; EndDoc shows it in the pane or replays it onto the printer,
// so the pane, the printer and the PDF file get the same drawing. A failing member throws vb::Error with a
// text that says what went wrong; nothing is reported as printed that was not.
#include "platform/printrecording.h"

#include <QFontMetricsF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QFile;
class QPainter;
class QPrinter;
class PrintPreviewPane;

struct TextBoxStyle {
    bool filled = false;      // the eight-argument form: the box filled with the brush behind the text
    bool alignRight = false;  // lines end at the box's right edge
};

class PrintDevice {
public:
    PrintDevice();  // the system's default printer
    ~PrintDevice();
    PrintDevice(const PrintDevice&) = delete;
    PrintDevice& operator=(const PrintDevice&) = delete;

    // The printer by name; an empty name or one the system does not know prints to a PDF file.
    QString deviceName() const;
    void setDeviceName(const QString& name);
    // The second device text: the file a PDF printout goes to (empty for a printer).
    QString secondText() const;
    void setSecondText(const QString& text);

    // The printers the system offers, in its order.
    int deviceCount() const;
    QString deviceNameAt(int i) const;  // 0-based; empty outside the list

    int orientation() const;  // 0 portrait, 1 landscape
    void setOrientation(int value);

    int pageWidth() const;  // whole page, twips, following the orientation
    int pageHeight() const;
    int marginLeft() const;
    int marginRight() const;
    int marginTop() const;
    int marginBottom() const;
    // The margins the document is laid out in, twips; the printer's own ones until set.
    void setMargins(int left, int top, int right, int bottom);
    int twipsPerPixelX() const;  // twips of one screen pixel
    int twipsPerPixelY() const;
    // Two small lengths the page layout is built from: the pen width of bold lines and a small gap.
    int penUnit() const;
    int gapUnit() const;

    bool preview() const { return preview_; }  // true: the next document goes to the pane, false: to the printer
    void setPreview(bool on) { preview_ = on; }
    int zoom() const { return zoom_; }  // per cent
    void setZoom(int percent);
    // The two further switches the preview window sets when it opens: page navigation and following the
    // document as it changes. The pane always offers both; they are kept to be read back.
    void setPaneSwitches(bool navigation, bool tracking);
    bool paneNavigation() const { return paneNavigation_; }
    bool paneTracking() const { return paneTracking_; }

    QPrinter& printer() { return *printer_; }

    // Tests give a fixed list in place of the system's printers; nullptr restores the system's list.
    static void setPrinterListForTests(const QStringList* names);

    // ---- The document, under the names the drawing code calls.

    void StartDoc();  // discards the previous document and starts recording one page
    void EndDoc();    // preview: the pane shows the page; print: the page goes to the printer or the PDF file

    int Orientation() const { return orientation(); }  // set before StartDoc
    void Orientation(int value) { setOrientation(value); }
    int ColorMode() const { return colorMode_; }  // 1 colour, 2 grey
    void ColorMode(int value);
    int PageWidth() const { return pageWidth(); }
    int PageHeight() const { return pageHeight(); }
    // Twips of one screen pixel, not of a printer dot: the plot control prints its pixel geometry times these.
    int TwipsPerPixelX() const { return twipsPerPixelX(); }
    int TwipsPerPixelY() const { return twipsPerPixelY(); }

    // Text in the current font: width of the widest line, height of all lines (a text holds CR LF or LF breaks).
    double TextWidth(const QString& s) const;
    double TextHeight(const QString& s) const;
    double measureText(const QString& s) const { return TextWidth(s); }  // the measure the dialogs read
    bool FontBold() const { return bold_; }
    void FontBold(bool on);
    // The height a text needs, wrapped to `wrapWidth` (0: only at its own breaks); TextHei reads it, 0 for "".
    void CalcText(const QString& s, double wrapWidth = 0);
    double TextHei() const;

    // Text in a box at (x, y), w wide: wrapped to w at blanks (inside a word where one is wider), kept at its
    // own breaks. h 0 or 1: as tall as the text; a larger h cuts after the last whole line that fits;
    // a negative h prints nothing.
    void TextBox(const QString& text, double x, double y, double w, double h, TextBoxStyle style = {});

    int penWidth() const { return pen_.width; }  // twips; 0 is one device dot
    void penWidth(int twips);
    int PenStyle() const { return pen_.style; }  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 solid
    void PenStyle(int style);
    int PenColor() const { return pen_.color; }  // 0x00BBGGRR
    void PenColor(int bgr);
    int BrushColor() const { return brush_.color; }  // 0x00BBGGRR, for later boxes and rectangles
    void BrushColor(int bgr);
    int BrushStyle() const { return brush_.style; }  // 0 solid, 1 transparent, 2..7 hatched
    void BrushStyle(int style);

    // A line; the same point twice starts a polyline that the two-argument form continues.
    void DrawLine(double x1, double y1, double x2, double y2);
    // A line from the end of the previous one to (x, y); with none before, it only sets where the next starts.
    void DrawLine(double x, double y);
    // A rectangle between two corners, outlined with the pen and filled with the brush.
    void DrawRectangle(double x1, double y1, double x2, double y2);

    // Setting `text` prints it with its top-left corner at the current position, which moves right by its
    // width; CurrentY stays.
    double CurrentX() const { return currentX_; }
    void CurrentX(double x);
    double CurrentY() const { return currentY_; }
    void CurrentY(double y);
    void text(const QString& s);

    // Later drawing is cut to the rectangle between two corners, until clearClipRect.
    void setClipRect(double x1, double y1, double x2, double y2);
    void clearClipRect();

    // A painter onto the document in twips, for picture routines that draw on a QPainter: what it draws is
    // recorded in order with the rest and replayed with it. Valid until the next drawing member or EndDoc.
    QPainter& painter();

    // ---- Reading the document back, and the pane.

    int itemCount() const;
    PrintItem item(int i) const;
    // Draws the document on a painter of any device (an image, a PDF writer), from its top-left corner, at the
    // device's resolution.
    void render(QPainter& painter) const;
    // The preview pane of this device: it replays the document whenever it paints the page. Made on first use;
    // the window that shows it takes it as a child.
    PrintPreviewPane& pane();

    // Layout tests: every character one width, every line one height, whatever the font.
    void useFixedMetrics(double charWidth, double lineHeight);
    void useFontMetrics();

private:
    double lineHeight() const;
    double widthOf(const QString& line) const;
    void closePainter();
    void recordLine(QPointF from, QPointF to);
    // Builds the line only when a log is open: the drawing members run hundreds of thousands of times.
    template <class MakeLine>
    void log(MakeLine&& makeLine) const
    {
        if (log_)
            writeLog(makeLine());
    }
    void writeLog(const QString& line) const;
    const QFontMetricsF& metrics() const;
    void showInPane();
    void print();

    std::unique_ptr<QPrinter> printer_;
    bool preview_ = true;
    int zoom_ = 100;
    bool paneNavigation_ = false;
    bool paneTracking_ = false;
    QPointer<PrintPreviewPane> pane_;

    PrintRecording document_;
    std::shared_ptr<QPicture> picture_;  // what painter() draws, until it is closed into the document
    std::unique_ptr<QPainter> picturePainter_;
    int colorMode_ = 1;
    bool bold_ = false;
    PrintPen pen_;
    PrintBrush brush_;
    std::optional<QPointF> lastPoint_;
    double currentX_ = 0;
    double currentY_ = 0;
    double calcHeight_ = 0;
    std::optional<QSizeF> fixedMetrics_;               // character width, line height
    mutable std::optional<QFontMetricsF> metrics_[2];  // plain and bold

    std::unique_ptr<QFile> log_;  // every call, one line each, when TELLURIX_DEVICE_LOG names a file
};
