/*
 * Collects the texts a widget paints and checks where their ink lies. drawnTexts() renders the
 * widget onto a TextRecorder, a paint device with the widget's own size and resolution, so fonts
 * measure as they do on screen. QPainter drives the recorder's engine, which appends one entry per
 * text item in painting order and drops shapes and images. wholeAndApart() then works on that list
 * alone and needs no widget.
 */
#include "drawntexts.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

class TextRecorder::Engine : public QPaintEngine {
public:
    explicit Engine(const TextRecorder& device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only the transform is followed. A clip set by the painter is not applied, so a text it would
    // cut is still recorded whole.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
    }

    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QFontMetricsF metrics(item.font(), &device_);
        // The point is on the baseline: with y 20, ascent 12 and descent 4 the line box runs from
        // 8 to 24.
        const QRectF line(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const QRectF ink = metrics.tightBoundingRect(item.text()).translated(at);
        // Both boxes are mapped to device coordinates, so texts from differently placed child
        // widgets can be compared. A rotated text gets its upright bounding box.
        texts.push_back({item.text(), transform_.mapRect(line), transform_.mapRect(ink)});
    }

    // Everything else leaves no text.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

    QList<DrawnText> texts;

private:
    const TextRecorder& device_;
    QTransform transform_;
};

TextRecorder::TextRecorder(QSize size, int dpiX, int dpiY)
    : size_(size), dpiX_(dpiX), dpiY_(dpiY), engine_(std::make_unique<Engine>(*this))
{
}

// Defined here because the unique_ptr member needs the complete Engine to delete it.
TextRecorder::~TextRecorder() = default;

QPaintEngine* TextRecorder::paintEngine() const
{
    return engine_.get();
}

const QList<DrawnText>& TextRecorder::texts() const
{
    return engine_->texts;
}

int TextRecorder::metric(PaintDeviceMetric m) const
{
    switch (m) {
    case PdmWidth: return size_.width();
    case PdmHeight: return size_.height();
    // Whole-number form of pixels * 25.4 / dpi, rounded down: 960 pixels at 96 dpi give 254 mm.
    // The dpi must not be zero.
    case PdmWidthMM: return size_.width() * 254 / (10 * dpiX_);
    case PdmHeightMM: return size_.height() * 254 / (10 * dpiY_);
    case PdmDpiX:
    case PdmPhysicalDpiX: return dpiX_;
    case PdmDpiY:
    case PdmPhysicalDpiY: return dpiY_;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    case PdmNumColors: return 256;
    case PdmDepth: return 32;
    }
    return 0;
}

QList<DrawnText> drawnTexts(QWidget& widget)
{
    TextRecorder recorder(widget.size(), widget.logicalDpiX(), widget.logicalDpiY());
    widget.render(&recorder);
    return recorder.texts();
}

// An empty result means no fault. Ink that just touches the area's edge or another ink box passes.
QStringList wholeAndApart(const QList<DrawnText>& texts, const QRectF& area)
{
    QStringList faults;
    const auto where = [](const QRectF& r) {
        return QStringLiteral("(%1, %2 %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const DrawnText& t = texts[i];
        if (!area.contains(t.ink))
            faults << QStringLiteral("\"%1\" at %2 leaves %3").arg(t.text, where(t.ink), where(area));
        // Starting at i + 1 reports an overlapping pair once.
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (t.ink.intersects(texts[j].ink))
                faults << QStringLiteral("\"%1\" at %2 lies over \"%3\" at %4")
                              .arg(t.text, where(t.ink), texts[j].text, where(texts[j].ink));
    }
    return faults;
}
