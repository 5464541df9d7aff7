#pragma once
// The plot's picture on a QPainter in pixels of the control: the screen and bitmaps. The painter is cleared to
// the control's look on construction (the background, the plot area with its border); text goes on the
// background and is covered by the plot area, lines are cut to the plot area's inside, grid lines in red.
#include <QColor>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <vector>

#include "viewer/render/plotpicture.h"

namespace plot {

struct PlotColours {
    QColor background = QColor(240, 240, 240);
    QColor area = Qt::white;
    QColor border = QColor(128, 128, 128);
    QColor text = Qt::black;
    QColor curve = Qt::black;  // the plot area's foreground colour
    QColor grid = QColor(255, 0, 0);
};

class PlotPainter : public PlotCanvas {
public:
    PlotPainter(QPainter& painter, const PlotLayout& layout, const PlotColours& colours = {});
    ~PlotPainter() override;
    PlotPainter(const PlotPainter&) = delete;
    PlotPainter& operator=(const PlotPainter&) = delete;

    QSizeF textSize(const QString& text) override;
    void text(double x, double y, const QString& text) override;
    void line(double x1, double y1, double x2, double y2) override;
    void dashedLine(int x1, int y1, int x2, int y2) override;
    void penStyle(int) override {}  // the screen draws every line solid
    void strokes(std::span<const QLine> lines, int dx, int dy) override;

private:
    enum class Layer { none, background, inside, grid };
    void use(Layer layer);
    void flush();

    QPainter& painter_;
    PlotColours colours_;
    QRect inside_;                 // the plot area's drawable inside
    QRegion outside_;              // the control less the plot area
    Layer layer_ = Layer::none;    // what clip and pen are set for: a curve of a thousand segments sets them once
    std::vector<QLineF> pending_;  // the curve's segments, drawn in one call
};

}  // namespace plot
