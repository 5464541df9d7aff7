/*
 * Forwards the plot's drawing calls to the print device in its own units; it only holds a
 * reference, so the device must outlive it.
 */
#include "viewer/analysis/plotdevice.h"

#include "platform/printdevice.h"
#include "viewer/render/printdashedline.h"

QSizeF PlotDevice::textSize(const QString& text)
{
    return {dev_.TextWidth(text), dev_.TextHeight(text)};
}

void PlotDevice::text(double x, double y, const QString& text)
{
    // The device's text call takes no position, so both coordinates must be set first.
    dev_.CurrentX(x);
    dev_.CurrentY(y);
    dev_.text(text);
}

void PlotDevice::line(double x1, double y1, double x2, double y2)
{
    dev_.DrawLine(x1, y1, x2, y2);
}

void PlotDevice::dashedLine(int x1, int y1, int x2, int y2)
{
    print_to_vs::printDashedLine(dev_, x1, y1, x2, y2);
}

void PlotDevice::penStyle(int style)
{
    dev_.PenStyle(style);
}
