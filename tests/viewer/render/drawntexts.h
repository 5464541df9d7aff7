#pragma once
// The texts a drawing writes, read back with where they went: a paint device that keeps each text drawn on it
// with the box of its line and the box of its ink, in the device's pixels, and draws nothing else. A widget's
// paint event or a picture routine drawn on it shows what a reader of the screen would see: whether a label is
// whole and whether it lies over another.
#include <QList>
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

struct DrawnText {
    QString text;
    QRectF line;  // the text's line: its advance across, ascent and descent down
    QRectF ink;   // where its glyphs put ink
};

class TextRecorder : public QPaintDevice {
public:
    // A device of the given size, measuring fonts as a screen of the given resolution does.
    explicit TextRecorder(QSize size, int dpiX = 96, int dpiY = 96);
    ~TextRecorder() override;

    QPaintEngine* paintEngine() const override;
    const QList<DrawnText>& texts() const;

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    class Engine;
    QSize size_;
    int dpiX_, dpiY_;
    std::unique_ptr<Engine> engine_;
};

// The texts a widget paints, children included, in the widget's coordinates.
QList<DrawnText> drawnTexts(QWidget& widget);

// What a reader would stumble over, one text each: a text whose ink leaves `area`, and two texts whose ink lies
// one over the other. Empty when every text is whole inside the area and apart from the others.
QStringList wholeAndApart(const QList<DrawnText>& texts, const QRectF& area);
