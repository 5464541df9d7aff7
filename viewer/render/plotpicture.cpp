#include "viewer/render/plotpicture.h"

#include "platform/vb.h"
#include "viewer/eventdata/global.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace plot {

PlotLayout plotLayout(int Wc, int Hc, double yLabelWidth)
{
    PlotLayout layout;
    layout.Wc = Wc;
    layout.Hc = Hc;
    // A pixel between the widest value label and the plot area's border.
    if (yLabelWidth > 0)
        layout.left =
            std::max(PlotLayout::Lb, int(std::ceil(PlotLayout::yLabelX + std::min(yLabelWidth, double(Wc)) + 1)));
    layout.Wo = std::max(Wc - layout.left - 52, 10);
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

// What a tick label keeps clear of on a canvas: the plot area, and the texts already there; a text on the same
// line as another keeps a blank from it besides, so that the two do not read as one.
class Taken {
public:
    explicit Taken(double blank) : blank_(blank) {}
    void addArea(const QRectF& r) { areas_.push_back(r); }
    void addText(const QRectF& r) { texts_.push_back(r); }
    bool overText(const QRectF& r, const QRectF& text) const
    {
        const double shared = std::min(r.bottom(), text.bottom()) - std::max(r.top(), text.top());
        const bool oneLine = shared > std::min(r.height(), text.height()) / 2;
        return text.intersects(oneLine ? r.adjusted(-blank_, 0, blank_, 0) : r);
    }
    bool isFree(const QRectF& r) const
    {
        return std::none_of(areas_.begin(), areas_.end(), [&r](const QRectF& a) { return a.intersects(r); }) &&
               std::none_of(texts_.begin(), texts_.end(), [&](const QRectF& t) { return overText(r, t); });
    }

private:
    double blank_;
    std::vector<QRectF> areas_, texts_;
};

// A tick label drawn at its top-left corner and kept as taken, or left out where it would lie over what is taken.
void place(PlotCanvas& canvas, Taken& taken, const QRectF& at, const QString& text)
{
    if (!taken.isFree(at))
        return;
    canvas.text(at.left(), at.top(), text);
    taken.addText(at);
}

// The top value label at the title line's height stands just below it.
QRectF belowTitle(QRectF label, const QRectF& title, const Taken& taken)
{
    if (taken.overText(label, title))
        label.moveTop(title.bottom());
    return label;
}

}  // namespace

double yLabelWidth(const PlotPicture& picture, const std::function<double(const QString&)>& measure)
{
    double widest = 0;
    if (!picture.xTicks || !picture.yTicks)
        return widest;
    for (double t : *picture.yTicks) {
        const std::optional<double> v = tickPosition(t, picture.yLog);
        if (v && picture.bounds.ymin <= *v && *v <= picture.bounds.ymax)
            widest = std::max(widest, measure(tickLabel(t)));
    }
    return widest;
}

void drawPlot(const PlotPicture& picture, const PlotLayout& layout, PlotCanvas& screen, PlotCanvas* device,
              const DevicePlacement& at)
{
    const int Lb = layout.left;
    constexpr int Tb = PlotLayout::Tb;
    const int Wo = layout.Wo, Ho = layout.Ho, W = layout.W, H = layout.H;
    const double tx = at.tx, ty = at.ty;
    const PlotMapping map{picture.bounds, W, H};
    const Bounds& b = picture.bounds;
    // A position of the plot area's drawable inside, in control pixels on the screen.
    const int insideX = Lb + PlotLayout::border, insideY = Tb + PlotLayout::border;
    auto devX = [&](double p) { return p * tx + at.x; };
    auto devY = [&](double q) { return q * ty + at.y; };

    // What the tick labels must leave clear on each canvas: the texts below and the plot area.
    const QString blank(QLatin1Char(' '));
    Taken onScreen(screen.textSize(blank).width()), onDevice(device ? device->textSize(blank).width() : 0);
    // A text that is always drawn, at its top-left corner.
    const auto fixedText = [](PlotCanvas& canvas, Taken& taken, double x, double y, const QString& text) {
        canvas.text(x, y, text);
        const QRectF at(QPointF(x, y), canvas.textSize(text));
        taken.addText(at);
        return at;
    };

    // The x unit, right of the plot area near its bottom.
    const double unitX = Lb + Wo + 7, unitY = Tb + Ho - 17;
    if (device)
        fixedText(*device, onDevice, devX(unitX), devY(unitY), picture.xUnit);
    fixedText(screen, onScreen, unitX, unitY, picture.xUnit);

    // The title line, and on the device the crosshair's readouts at its right end.
    QRectF deviceTitle;
    if (device) {
        deviceTitle = fixedText(*device, onDevice, devX(PlotLayout::titleX), devY(0), picture.title);
        if (picture.crosshairShown) {
            fixedText(*device, onDevice, devX(Lb + Wo - 2 * PlotLayout::readoutWidth - 5), devY(0), picture.xReadout);
            fixedText(*device, onDevice, devX(Lb + Wo - PlotLayout::readoutWidth), devY(0), picture.yReadout);
        }
    }
    const QRectF screenTitle = fixedText(screen, onScreen, PlotLayout::titleX, 0, picture.title);
    onScreen.addArea(QRectF(Lb, Tb, Wo, Ho));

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
        onDevice.addArea(QRectF(QPointF(C, A), QPointF(D, B)).normalized());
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
        if (device) {
            const QSizeF size = device->textSize(label);
            place(*device, onDevice, QRectF(QPointF(devX(Lb + px) - size.width() / 2, devY(labelRow)), size), label);
        }
        // Its left end at the tick, but inside the control.
        const QSizeF size = screen.textSize(label);
        place(screen, onScreen, QRectF(QPointF(std::min(double(Lb + px), layout.Wc - size.width()), labelRow), size),
              label);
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
        if (device) {
            const QSizeF size = device->textSize(label);
            const QRectF centred(QPointF(devX(PlotLayout::yLabelX), devY(Tb + py) - size.height() / 2), size);
            place(*device, onDevice, belowTitle(centred, deviceTitle, onDevice), label);
        }
        const QRectF atTick(QPointF(PlotLayout::yLabelX, Tb + py), screen.textSize(label));
        place(screen, onScreen, belowTitle(atTick, screenTitle, onScreen), label);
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
