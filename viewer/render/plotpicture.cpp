#include "viewer/render/plotpicture.h"

#include "platform/vb.h"
#include "viewer/eventdata/global.h"

#include <algorithm>
#include <cmath>

namespace plot {

PlotLayout plotLayout(int Wc, int Hc)
{
    PlotLayout layout;
    layout.Wc = Wc;
    layout.Hc = Hc;
    layout.Wo = std::max(Wc - PlotLayout::Lb - 52, 10);
    layout.Ho = std::max(Hc - PlotLayout::Tb - 28, 10);
    layout.W = layout.Wo - 2 * PlotLayout::border;
    layout.H = layout.Ho - 2 * PlotLayout::border;
    return layout;
}

QString plotTitle(const QString& yUnit, int ch, const QString& peakText, double peakX, bool xLog)
{
    const double peak = xLog ? std::pow(10.0, peakX) : peakX;
    return yUnit + QStringLiteral("    ") + QString::number(ch + 1) + QStringLiteral("    ") + peakText +
           QLatin1Char(' ') + vb::format(peak, Global::vardesiffror(3)) + QStringLiteral(" Hz");
}

namespace {

double whole(double v)
{
    return std::nearbyint(v);
}

// A tick's position in plot units, or nothing for a tick that cannot lie on a logarithmic axis.
std::optional<double> tickPosition(double t, bool log)
{
    if (!log)
        return t;
    if (!(t > 0))
        return std::nullopt;
    return Global::log10(t);
}

}  // namespace

void drawPlot(const PlotPicture& picture, const PlotLayout& layout, PlotCanvas& screen, PlotCanvas* device,
              const DevicePlacement& at)
{
    constexpr int Lb = PlotLayout::Lb, Tb = PlotLayout::Tb;
    const int Wo = layout.Wo, Ho = layout.Ho, W = layout.W, H = layout.H;
    const double tx = at.tx, ty = at.ty;
    const PlotMapping map{picture.bounds, W, H};
    const Bounds& b = picture.bounds;
    // A position of the plot area's drawable inside, in control pixels on the screen.
    const int insideX = Lb + PlotLayout::border, insideY = Tb + PlotLayout::border;
    auto devX = [&](double p) { return p * tx + at.x; };
    auto devY = [&](double q) { return q * ty + at.y; };

    // The x unit, right of the plot area near its bottom.
    const double unitX = Lb + Wo + 7, unitY = Tb + Ho - 17;
    if (device)
        device->text(devX(unitX), devY(unitY), picture.xUnit);
    screen.text(unitX, unitY, picture.xUnit);

    // The title line, and on the device the crosshair's readouts at its right end.
    if (device) {
        device->text(devX(PlotLayout::titleX), devY(0), picture.title);
        if (picture.crosshairShown) {
            device->text(devX(Lb + Wo - 2 * PlotLayout::readoutWidth - 5), devY(0), picture.xReadout);
            device->text(devX(Lb + Wo - PlotLayout::readoutWidth), devY(0), picture.yReadout);
        }
    }
    screen.text(PlotLayout::titleX, 0, picture.title);

    // The device's frame: on a linear axis at the bounds' pixels, on a log axis at the area's edges.
    double C = 0, D = 0, A = 0, B = 0;
    if (device) {
        C = picture.xLog ? devX(Lb) : devX(Lb + map.xToPixel(b.xmin));
        D = whole(picture.xLog ? devX(Lb + Wo - 1) : devX(Lb + map.xToPixel(b.xmax)));
        A = picture.yLog ? devY(Tb + Ho - 1) : devY(Tb + map.yToPixel(b.ymax));
        B = whole(picture.yLog ? devY(Tb) : devY(Tb + map.yToPixel(b.ymin)));
        device->penStyle(0);
        device->line(C, A, D, A);
        device->line(C, B, D, B);
        device->line(C, B, C, A);
        device->line(D, A, D, B);
        device->penStyle(2);
    }
    if (!picture.xTicks || !picture.yTicks)
        return;

    const double labelRow = Tb + Ho + 7;
    for (double t : *picture.xTicks) {
        const std::optional<double> v = tickPosition(t, picture.xLog);
        if (!v || !(b.xmin <= *v && *v <= b.xmax))
            continue;
        const int px = map.xToPixel(*v);
        const QString label = tickLabel(t);
        if (device)
            device->text(devX(Lb + px) - device->textSize(label).width() / 2, devY(labelRow), label);
        screen.text(Lb + px, labelRow, label);
        screen.dashedLine(insideX + px, insideY, insideX + px, insideY + H - 1);
        if (device && px >= 0 && px < Wo) {
            const int X = int(whole(devX(px + Lb)));
            device->dashedLine(X, int(whole(A)), X, int(whole(B)));
        }
    }
    for (double t : *picture.yTicks) {
        const std::optional<double> v = tickPosition(t, picture.yLog);
        if (!v || !(b.ymin <= *v && *v <= b.ymax))
            continue;
        const int py = map.yToPixel(*v);
        const QString label = tickLabel(t);
        if (device)
            device->text(devX(8), devY(Tb + py) - device->textSize(label).height() / 2, label);
        screen.text(8, Tb + py, label);
        screen.dashedLine(insideX, insideY + py, insideX + W - 1, insideY + py);
        if (device && py >= 0 && py < Ho) {
            const int Y = int(whole(devY(py + Tb)));
            device->dashedLine(int(whole(C)), Y, int(whole(D)), Y);
        }
    }

    if (device) {
        device->penStyle(0);
        if (picture.crosshairShown) {
            const double X = devX(Lb + map.xToPixel(picture.crossX));
            const double Y = devY(Tb + map.yToPixel(picture.crossY)) - 1;
            device->line(C, Y, D, Y);
            device->line(X, A, X, B);
        }
    }

    // The curve: on the screen through the kept runs, cut by the plot area; on the device held to the area.
    if (!picture.hasData || !picture.curve || picture.curve->path.empty())
        return;
    screen.strokes(picture.curve->strokes, insideX, insideY);
    if (!device)
        return;
    const std::vector<PixelPoint>& path = picture.curve->path;
    auto held = [&](PixelPoint p) { return PixelPoint{std::clamp(p.x, 0, Wo - 1), std::clamp(p.y, 0, Ho - 1)}; };
    for (std::size_t i = 1; i < path.size(); ++i) {
        const PixelPoint l = held(path[i - 1]), n = held(path[i]);
        device->line(devX(l.x + Lb), devY(l.y + Tb), devX(n.x + Lb), devY(n.y + Tb));
    }
}

void PlotCanvas::strokes(std::span<const QLine> lines, int dx, int dy)
{
    for (const QLine& l : lines)
        line(l.x1() + dx, l.y1() + dy, l.x2() + dx, l.y2() + dy);
}

}  // namespace plot
