/*
 * Records a document as items measured in twips, then replays it on a printer, in a preview pane
 * or on a caller's painter. StartDoc empties the document, the drawing calls add items using the
 * current pen, brush, weight and position, and EndDoc hands it to the pane or to a print job. Free
 * drawing through painter() goes into a picture, which closePainter adds to the document before
 * the next item, so that the drawing order is kept.
 */
#include "platform/printdevice.h"

#include "platform/printjob.h"
#include "platform/printpreviewpane.h"
#include "platform/printtext.h"
#include "platform/twips.h"
#include "platform/vberror.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <optional>

namespace {

constexpr double twipsPerPoint = 20.0;

// Unset means the system's printers are asked; a set but empty list means there are none.
std::optional<QStringList>& testPrinters()
{
    static std::optional<QStringList> names;
    return names;
}

QStringList printerNames()
{
    if (testPrinters())
        return *testPrinters();
    return QPrinterInfo::availablePrinterNames();
}

// Rounded to the nearest whole twip: a page 595 points wide gives 11900.
int twipsOf(double points)
{
    return int(std::nearbyint(points * twipsPerPoint));
}

// Twelve significant digits hide floating-point noise in the log: 0.1 + 0.2 is written as 0.3.
QString number(double v)
{
    return QString::number(v, 'g', 12);
}

// A text on one log line: breaks and quotes written as escapes.
QString quoted(QString s)
{
    // Backslashes go first; later, the ones added for quotes and breaks would be doubled.
    s.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    s.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return u'"' + s + u'"';
}

}  // namespace

PrintDevice::PrintDevice() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The document's origin is the paper's corner, not the printable area's.
    printer_->setFullPage(true);
    // With a test list in place the system's default printer is not looked up.
    if (!testPrinters()) {
        const QString name = QPrinterInfo::defaultPrinterName();
        if (!name.isEmpty())
            printer_->setPrinterName(name);
    }
    document_.clear(QSizeF(pageWidth(), pageHeight()));
    const QString logFile = qEnvironmentVariable("TELLURIX_DEVICE_LOG");
    if (!logFile.isEmpty()) {
        log_ = std::make_unique<QFile>(logFile);
        // Appended one whole line per write, so the lines of several devices never cut into each other.
        if (!log_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            log_.reset();
    }
}

PrintDevice::~PrintDevice()
{
    // Ends a painter still open while the picture it draws on exists.
    closePainter();
    delete pane_.data();  // a pane still shown in a window must not replay a device that is gone
}

QString PrintDevice::deviceName() const
{
    return printer_->outputFormat() == QPrinter::NativeFormat ? printer_->printerName() : QString();
}

void PrintDevice::setDeviceName(const QString& name)
{
    if (!name.isEmpty() && printerNames().contains(name)) {
        // An empty file name puts QPrinter back to its native format, so a device that was writing
        // a PDF prints again.
        printer_->setOutputFileName(QString());
        printer_->setPrinterName(name);
    } else {
        // An unknown or empty name turns the device into a PDF writer, and deviceName() is then
        // empty.
        printer_->setOutputFormat(QPrinter::PdfFormat);
    }
}

QString PrintDevice::secondText() const
{
    return printer_->outputFileName();
}

void PrintDevice::setSecondText(const QString& text)
{
    // An empty text leaves the device as it is: a printer stays a printer.
    if (!text.isEmpty() || printer_->outputFormat() == QPrinter::PdfFormat)
        printer_->setOutputFileName(text);
}

int PrintDevice::deviceCount() const
{
    return int(printerNames().size());
}

QString PrintDevice::deviceNameAt(int i) const
{
    const QStringList names = printerNames();
    return i >= 0 && i < names.size() ? names.at(i) : QString();
}

int PrintDevice::orientation() const
{
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

// The document takes its page size in StartDoc, so an orientation set later does not resize the
// one being recorded.
void PrintDevice::setOrientation(int value)
{
    log([&] { return QStringLiteral("Orientation %1").arg(value); });
    printer_->setPageOrientation(value == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// The full rectangle follows the orientation: landscape swaps what pageWidth and pageHeight
// return.
int PrintDevice::pageWidth() const
{
    return twipsOf(printer_->pageLayout().fullRect(QPageLayout::Point).width());
}

int PrintDevice::pageHeight() const
{
    return twipsOf(printer_->pageLayout().fullRect(QPageLayout::Point).height());
}

void PrintDevice::setMargins(int left, int top, int right, int bottom)
{
    // Twips become points: 720 twips are 36 points, half an inch.
    printer_->setPageMargins(
        QMarginsF(left / twipsPerPoint, top / twipsPerPoint, right / twipsPerPoint, bottom / twipsPerPoint),
        QPageLayout::Point);
}

int PrintDevice::marginLeft() const
{
    return twipsOf(printer_->pageLayout().margins(QPageLayout::Point).left());
}

int PrintDevice::marginRight() const
{
    return twipsOf(printer_->pageLayout().margins(QPageLayout::Point).right());
}

int PrintDevice::marginTop() const
{
    return twipsOf(printer_->pageLayout().margins(QPageLayout::Point).top());
}

int PrintDevice::marginBottom() const
{
    return twipsOf(printer_->pageLayout().margins(QPageLayout::Point).bottom());
}

int PrintDevice::twipsPerPixelX() const
{
    return twips::perPixel;
}

int PrintDevice::twipsPerPixelY() const
{
    return twips::perPixel;
}

int PrintDevice::penUnit() const
{
    return 20;  // one point
}

int PrintDevice::gapUnit() const
{
    return 60;  // three points
}

void PrintDevice::setZoom(int percent)
{
    // Kept even without a pane, because pane() applies it to the one it makes.
    zoom_ = percent;
    if (pane_)
        pane_->setZoomFactor(zoom_ / 100.0);
}

void PrintDevice::setPaneSwitches(bool navigation, bool tracking)
{
    paneNavigation_ = navigation;
    paneTracking_ = tracking;
}

// The list is copied, so the caller's need not outlive the call; null brings the system's printers
// back.
void PrintDevice::setPrinterListForTests(const QStringList* names)
{
    if (names)
        testPrinters() = *names;
    else
        testPrinters().reset();
}

// ---- The document

void PrintDevice::writeLog(const QString& line) const
{
    // Needs an open log_.
    log_->write((line + u'\n').toUtf8());
}

const QFontMetricsF& PrintDevice::metrics() const
{
    // Each weight's metrics are built on first use and kept, bold_ serving as index 0 or 1.
    if (!metrics_[bold_])
        metrics_[bold_].emplace(PrintRecording::font(bold_));
    return *metrics_[bold_];
}

void PrintDevice::closePainter()
{
    if (!picturePainter_)
        return;
    // The painter has to end before the picture is complete and can be handed to the document. A
    // reference got from painter() is dead after this, so callers must ask for it again.
    picturePainter_->end();
    picturePainter_.reset();
    document_.addPicture(std::move(picture_));
}

void PrintDevice::StartDoc()
{
    log([&] { return QStringLiteral("StartDoc"); });
    // Before the clearing: an unfinished picture belongs to the old document and would otherwise
    // turn up in the new one. Pen, brush and weight carry over from one document to the next.
    closePainter();
    document_.clear(QSizeF(pageWidth(), pageHeight()));
    lastPoint_.reset();
    currentX_ = currentY_ = 0;
}

void PrintDevice::EndDoc()
{
    log([&] { return preview_ ? QStringLiteral("EndDoc preview") : QStringLiteral("EndDoc print"); });
    // Without this, whatever was last drawn through painter() would be absent from the pane or the
    // print.
    closePainter();
    if (preview_)
        showInPane();
    else
        print();
}

void PrintDevice::showInPane()
{
    if (pane_)
        pane_->updatePreview();
}

void PrintDevice::print()
{
    PrintJob job(*this);
    document_.draw(job.painter());
    // Comes last, after the whole document has been drawn.
    job.commit();
}

void PrintDevice::ColorMode(int value)
{
    log([&] { return QStringLiteral("ColorMode %1").arg(value); });
    // Values other than 1 and 2 are remembered but leave the printer's mode alone.
    colorMode_ = value;
    if (value == 1)
        printer_->setColorMode(QPrinter::Color);
    else if (value == 2)
        printer_->setColorMode(QPrinter::GrayScale);
}

double PrintDevice::lineHeight() const
{
    return fixedMetrics_ ? fixedMetrics_->height() : metrics().lineSpacing();
}

// Fixed metrics count UTF-16 units and ignore the weight: 5 units at width 100 give 500.
double PrintDevice::widthOf(const QString& line) const
{
    return fixedMetrics_ ? fixedMetrics_->width() * double(line.size()) : metrics().horizontalAdvance(line);
}

// The widest line counts, not the sum: lines of 300 and 500 give 500.
double PrintDevice::TextWidth(const QString& s) const
{
    double widest = 0;
    for (const QString& line : printtext::splitLines(s))
        widest = std::max(widest, widthOf(line));
    log([&] { return QStringLiteral("TextWidth %1 = %2").arg(quoted(s), number(widest)); });
    return widest;
}

double PrintDevice::TextHeight(const QString& s) const
{
    const double height = double(printtext::splitLines(s).size()) * lineHeight();
    log([&] { return QStringLiteral("TextHeight %1 = %2").arg(quoted(s), number(height)); });
    return height;
}

void PrintDevice::FontBold(bool on)
{
    log([&] { return QStringLiteral("FontBold %1").arg(int(on)); });
    bold_ = on;
}

// Measures for the TextHei call that follows, which returns this height until the next CalcText.
// Three wrapped lines of 240 give 720; an empty text gives 0.
void PrintDevice::CalcText(const QString& s, double wrapWidth)
{
    log([&] { return QStringLiteral("CalcText %1 %2").arg(quoted(s), number(wrapWidth)); });
    const auto measure = [this](const QString& line) { return widthOf(line); };
    calcHeight_ = s.isEmpty() ? 0 : double(printtext::wrapLines(s, wrapWidth, measure).size()) * lineHeight();
}

double PrintDevice::TextHei() const
{
    log([&] { return QStringLiteral("TextHei = %1").arg(number(calcHeight_)); });
    return calcHeight_;
}

// Draws wrapped text at (x, y) in a box w wide. A height above 1 fixes the box and cuts the text
// to it; from 0 to 1 the box grows to fit all lines; a negative height draws nothing.
void PrintDevice::TextBox(const QString& text, double x, double y, double w, double h, TextBoxStyle style)
{
    log([&] {
        return QStringLiteral("TextBox %1 %2 %3 %4 %5").arg(quoted(text), number(x), number(y), number(w), number(h)) +
               (style.filled ? QStringLiteral(" filled") : QString()) +
               (style.alignRight ? QStringLiteral(" right") : QString());
    });
    closePainter();
    if (h < 0)
        return;
    const auto measure = [this](const QString& line) { return widthOf(line); };
    QStringList lines = printtext::wrapLines(text, w, measure);
    const double line = lineHeight();
    double height = double(lines.size()) * line;
    // With h = 700 and lines of 240, 2.92 is floored to 2 lines, while the fill stays 700 high.
    // The tiny addend keeps a box of exactly three lines from losing one to rounding.
    if (h > 1) {
        // Only whole lines: the first one that would reach below the box and all after it are cut.
        const qsizetype fit = qsizetype(std::floor(h / line + 1e-9));
        if (fit < lines.size())
            lines.resize(fit);
        height = h;
    }
    // The fill is added before the text so that it lies underneath.
    if (style.filled)
        document_.addFill(QRectF(x, y, w, height), brush_);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // An empty line adds no item but keeps its place, since the position comes from i.
        if (lines.at(i).isEmpty())
            continue;
        const double width = widthOf(lines.at(i));
        const double left = style.alignRight ? x + w - width : x;
        document_.addText(QRectF(left, y + double(i) * line, width, line), lines.at(i), bold_);
    }
}

void PrintDevice::penWidth(int twips)
{
    log([&] { return QStringLiteral("penWidth %1").arg(twips); });
    // Checked before pen_ changes, so a refused width leaves the old one in force; 0 is accepted.
    if (twips < 0)
        throw vb::Error(vb::errInvalidProperty, QStringLiteral("A pen width of %1 twips is not possible.").arg(twips));
    pen_.width = twips;
}

void PrintDevice::PenStyle(int style)
{
    log([&] { return QStringLiteral("PenStyle %1").arg(style); });
    if (style < 0 || style > 6)
        throw vb::Error(vb::errInvalidProperty, QStringLiteral("There is no pen style %1.").arg(style));
    pen_.style = style;
}

void PrintDevice::PenColor(int bgr)
{
    log([&] { return QStringLiteral("PenColor %1").arg(bgr); });
    // Keeps the three colour bytes: -1 becomes 0xFFFFFF, white.
    pen_.color = bgr & 0xFFFFFF;
}

void PrintDevice::BrushColor(int bgr)
{
    log([&] { return QStringLiteral("BrushColor %1").arg(bgr); });
    brush_.color = bgr & 0xFFFFFF;
}

void PrintDevice::BrushStyle(int style)
{
    log([&] { return QStringLiteral("BrushStyle %1").arg(style); });
    // Styles 0 to 7 are accepted; a refused one leaves the brush as it was.
    if (style < 0 || style > 7)
        throw vb::Error(vb::errInvalidProperty, QStringLiteral("There is no brush style %1.").arg(style));
    brush_.style = style;
}

void PrintDevice::recordLine(QPointF from, QPointF to)
{
    if (picturePainter_)
        closePainter();
    document_.addLine(from, to, pen_);
    // Lines alone move this point; rectangles and texts leave it where it was.
    lastPoint_ = to;
}

void PrintDevice::DrawLine(double x1, double y1, double x2, double y2)
{
    log([&] { return QStringLiteral("DrawLine %1 %2 %3 %4").arg(number(x1), number(y1), number(x2), number(y2)); });
    recordLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PrintDevice::DrawLine(double x, double y)
{
    log([&] { return QStringLiteral("DrawLine %1 %2").arg(number(x), number(y)); });
    const QPointF to(x, y);
    // Continues from the end of the last line. With none since StartDoc, the line starts and ends
    // at the given point.
    recordLine(lastPoint_.value_or(to), to);
}

void PrintDevice::DrawRectangle(double x1, double y1, double x2, double y2)
{
    log([&] {
        return QStringLiteral("DrawRectangle %1 %2 %3 %4").arg(number(x1), number(y1), number(x2), number(y2));
    });
    closePainter();
    // normalized() lets the two corners come in either order.
    document_.addRectangle(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), pen_, brush_);
}

void PrintDevice::CurrentX(double x)
{
    log([&] { return QStringLiteral("CurrentX %1").arg(number(x)); });
    currentX_ = x;
}

void PrintDevice::CurrentY(double y)
{
    log([&] { return QStringLiteral("CurrentY %1").arg(number(y)); });
    currentY_ = y;
}

// Writes at the current position, each further line below the one before and starting at the same
// x. Afterwards currentX_ has moved by the widest line and currentY_ is unchanged: from x = 100,
// lines of 300 and 500 leave it at 600.
void PrintDevice::text(const QString& s)
{
    log([&] { return QStringLiteral("text %1").arg(quoted(s)); });
    closePainter();
    const QStringList lines = printtext::splitLines(s);
    const double line = lineHeight();
    double widest = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double width = widthOf(lines.at(i));
        widest = std::max(widest, width);
        if (!lines.at(i).isEmpty())
            document_.addText(QRectF(currentX_, currentY_ + double(i) * line, width, line), lines.at(i), bold_);
    }
    currentX_ += widest;
}

void PrintDevice::setClipRect(double x1, double y1, double x2, double y2)
{
    log([&] { return QStringLiteral("ClipRect %1 %2 %3 %4").arg(number(x1), number(y1), number(x2), number(y2)); });
    // A clip is an item in the drawing order, so what was painted before it has to be in the
    // document first.
    closePainter();
    document_.addClip(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
}

void PrintDevice::clearClipRect()
{
    log([&] { return QStringLiteral("NoClip"); });
    closePainter();
    document_.addClip(QRectF());
}

// Opens a picture on the first call and returns the same painter until another item closes it. The
// font is set on opening, so a later FontBold does not reach a painter already open.
QPainter& PrintDevice::painter()
{
    if (!picturePainter_) {
        log([&] { return QStringLiteral("painter"); });
        picture_ = std::make_shared<QPicture>();
        picturePainter_ = std::make_unique<QPainter>(picture_.get());
        picturePainter_->setFont(PrintRecording::font(bold_));
    }
    return *picturePainter_;
}

int PrintDevice::itemCount() const
{
    return document_.itemCount();
}

PrintItem PrintDevice::item(int i) const
{
    return document_.item(i);
}

// Draws what the document holds now; a picture still open is not part of it until closePainter has
// run.
void PrintDevice::render(QPainter& painter) const
{
    painter.save();
    // 1440 twips make an inch: at 96 dpi the factor is 1/15, so 1440 twips cover 96 pixels.
    painter.scale(painter.device()->logicalDpiX() / 1440.0, painter.device()->logicalDpiY() / 1440.0);
    document_.draw(painter);
    painter.restore();
}

PrintPreviewPane& PrintDevice::pane()
{
    if (!pane_) {
        pane_ = new PrintPreviewPane(*this);
        // Follows the assignment because setZoom passes the factor on when pane_ is set.
        setZoom(zoom_);
    }
    return *pane_;
}

void PrintDevice::useFixedMetrics(double charWidth, double lineHeight)
{
    // Width holds one character's advance and height one line's, making measurements independent
    // of the installed fonts until useFontMetrics.
    fixedMetrics_ = QSizeF(charWidth, lineHeight);
}

void PrintDevice::useFontMetrics()
{
    fixedMetrics_.reset();
}
