#pragma once
// The plot's picture on the print device, in the device's twips: text placed through CurrentX, CurrentY and
// text, measured by TextWidth and TextHeight in the device's own font, lines by DrawLine in its current pen
// style, and grid lines dashed by printDashedLine, so the preview, the printer and a PDF file get the plot
// alike.
#include "viewer/render/plotpicture.h"

class PrintDevice;

class PlotDevice : public plot::PlotCanvas {
public:
    explicit PlotDevice(PrintDevice& dev) : dev_(dev) {}

    QSizeF textSize(const QString& text) override;
    void text(double x, double y, const QString& text) override;
    void line(double x1, double y1, double x2, double y2) override;
    void dashedLine(int x1, int y1, int x2, int y2) override;
    void penStyle(int style) override;

private:
    PrintDevice& dev_;
};
