/*
 * Stores curve, bounds, ticks and texts as they are given and turns them into one image on
 * invalidate, which later repaints reuse. invalidate leads through draw to drawOn, which measures
 * the value labels, lays out the plot area, adjusts the crosshair, fetches the cached curve and
 * paints the screen and, if given, a device from one picture description. Mouse events go from the
 * plot area to bg_MouseMove, which finds the curve point by pixel column and asks for a repaint
 * only. It uses the column table and mapping left by the last drawing, so a crosshair needs a
 * drawn curve first.
 */
#include "viewer/analysis/graph4711.h"

#include "platform/printdevice.h"
#include "platform/vbinput.h"
#include "viewer/analysis/bitmapsave.h"
#include "viewer/analysis/plotdevice.h"
#include "viewer/render/plotpainter.h"
#include "viewer/settings/ini.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The plot area: it takes the mouse for the crosshair and paints nothing, so the control's picture shows.
class PlotArea : public QWidget {
public:
    explicit PlotArea(graph4711* owner) : QWidget(owner), owner_(owner)
    {
        setObjectName(QStringLiteral("bg"));
        setCursor(Qt::CrossCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        owner_->bg_MouseDown(button(e->button() | e->buttons()), shift(e), e->position().x(), e->position().y());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        owner_->bg_MouseMove(button(e->buttons()), shift(e), e->position().x(), e->position().y());
    }

private:
    static int button(Qt::MouseButtons b) { return vbinput::buttonMask(b); }
    static int shift(const QMouseEvent* e) { return vbinput::shiftMask(e->modifiers()); }
    graph4711* owner_;
};

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int whole(double v)
{
    return int(std::nearbyint(v));
}

}  // namespace

graph4711::graph4711(QWidget* parent) : QWidget(parent)
{
    bg = new PlotArea(this);
    xl = new QLabel(this);
    xl->setObjectName(QStringLiteral("xl"));
    yl = new QLabel(this);
    yl->setObjectName(QStringLiteral("yl"));
    for (QLabel* label : {xl, yl}) {
        label->resize(plot::PlotLayout::readoutWidth, 16);
        label->hide();
    }
    xl->move(0, 0);
    yl->move(0, 16);
    save = new QPushButton(QStringLiteral("..."), this);
    save->setObjectName(QStringLiteral("save"));
    save->resize(25, 25);
    connect(save, &QPushButton::clicked, this, &graph4711::save_Click);
    const plot::PlotLayout layout = plotLayout();
    // A first placement with a label width of 0; drawOn places the area again once the value
    // labels are measured.
    bg->setGeometry(layout.left + plot::PlotLayout::border, plot::PlotLayout::Tb + plot::PlotLayout::border, layout.W,
                    layout.H);
}

void graph4711::ch(double value)
{
    ch_ = int(std::nearbyint(value));
}

void graph4711::data(std::span<const double> x, std::span<const double> y)
{
    if (x.empty() || x.size() != y.size())
        throw vb::Error(4711);
    std::vector<plot::PlotPoint> points(x.size());
    // Starting at minus infinity lets an all-negative curve have a peak, and the strict comparison
    // keeps the first of equals: y = {-3, -1, -1} gives x[1].
    double largest = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < x.size(); ++i) {
        points[i] = {x[i], y[i]};
        if (y[i] > largest) {
            largest = y[i];
            peakX_ = x[i];
        }
    }
    plotPoints_ = std::move(points);
    // A new generation number makes the curve key differ, so the next drawing rebuilds the curve
    // even if bounds and size stay the same.
    ++dataGeneration_;
    hasData_ = true;
}

void graph4711::clearData()
{
    plotPoints_.clear();
    ++dataGeneration_;
    hasData_ = false;
    peakX_ = 0;
    curve_ = {};
    curveKey_.reset();
    xTickValues_.reset();
    yTickValues_.reset();
    hideCrosshair();
}

void graph4711::bounds(double xmin, double ymax, double xmax, double ymin)
{
    bounds_ = {xmin, ymax, xmax, ymin};
}

void graph4711::xLabel(std::span<const double> ticks, int isLog)
{
    // The ticks are copied, so the caller's array may go after the call. An empty list still
    // counts as given when drawOn checks for both lists.
    xTickValues_.emplace(ticks.begin(), ticks.end());
    xLogAxis_ = std::int16_t(isLog);
}

void graph4711::yLabel(std::span<const double> ticks, int isLog)
{
    yTickValues_.emplace(ticks.begin(), ticks.end());
    yLogAxis_ = std::int16_t(isLog);
}

void graph4711::xUnit(const QString& text)
{
    xUnit_ = text;
}

void graph4711::yUnit(const QString& text)
{
    yUnit_ = text;
}

void graph4711::invalidate()
{
    draw(nullptr, {});
}

void graph4711::invalidate(PrintDevice& dev, std::int32_t x, std::int32_t y, int, int)
{
    const plot::DevicePlacement at{double(dev.TwipsPerPixelX()), double(dev.TwipsPerPixelY()), double(x), double(y)};
    PlotDevice device(dev);
    draw(&device, at);
}

void graph4711::invalidate(plot::PlotCanvas& device, const plot::DevicePlacement& at)
{
    draw(&device, at);
}

plot::PlotMapping graph4711::mapping(const plot::PlotLayout& layout) const
{
    return {bounds_, layout.W, layout.H};
}

graph4711::Axes graph4711::axes() const
{
    return {bounds_.xmin, bounds_.ymax, bounds_.xmax, bounds_.ymin, xLogAxis_, yLogAxis_};
}

void graph4711::hideCrosshair()
{
    crossVisible_ = false;
    for (QLabel* label : {xl, yl}) {
        label->hide();
        label->clear();
    }
    // The next press places it, wherever it is.
    lastX_ = lastY_ = -1;
    update();
}

// Must run after the new layout is known and before drawOn reads the crosshair fields and readout
// texts, because it may hide the crosshair and clear them.
void graph4711::fitCrosshair(const plot::PlotLayout& layout)
{
    if (!crossVisible_)
        return;
    if (axes() != crossAxes_) {
        hideCrosshair();
        return;
    }
    const plot::PlotMapping now = mapping(layout);
    if (now.W != crossW_ && crossW_ > 0) {
        // The column is scaled with the width: 100 in an area 400 wide becomes 150 at 600. The row
        // is instead computed anew from the stored y value, so it needs no old height.
        vColumn_ = vColumn_ * now.W / crossW_;
        crossW_ = now.W;
    }
    hRow_ = now.yToPixel(crossY_);
    for (QLabel* label : {xl, yl})
        label->move(width() - 50, label->y());
}

void graph4711::keepCurve(const plot::PlotLayout& layout)
{
    const CurveKey key{dataGeneration_, bounds_.xmin, bounds_.ymax, bounds_.xmax, bounds_.ymin, layout.W, layout.H};
    // An empty key equals nothing, so the first drawing and the one after clearData always build.
    if (curveKey_ == key)
        return;
    curve_ = plot::buildCurve(plotPoints_, mapping(layout));
    curveKey_ = key;
    ++curveBuilds_;
}

void graph4711::draw(plot::PlotCanvas* device, const plot::DevicePlacement& at)
{
    // At least one pixel each way, since a QPainter cannot paint on an image of zero size. The
    // inner block ends the painter before the image is moved away.
    QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        drawOn(painter, device, at);
    }
    picture_ = std::move(image);
    update();
}

// Runs the whole drawing step, so the plot area's geometry, the cached curve and the mapping used
// by the mouse are refreshed too, while picture_ stays as it was.
void graph4711::drawScreenPicture(QPainter& painter)
{
    drawOn(painter, nullptr, {});
}

void graph4711::drawOn(QPainter& painter, plot::PlotCanvas* device, const plot::DevicePlacement& at)
{
    ini::setIniReadSection(QStringLiteral("frq"));
    const QString peakText =
        ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("frq"), QStringLiteral("maxampat"));

    plot::PlotPicture picture;
    picture.bounds = bounds_;
    picture.xTicks = xTickValues_;
    picture.yTicks = yTickValues_;
    picture.xLog = xLogAxis_ != 0;
    picture.yLog = yLogAxis_ != 0;

    // The plot area starts right of the widest value label, as the screen and the device measure it.
    painter.setFont(font());
    const QFontMetricsF metrics(painter.font(), painter.device());
    yLabelWidth_ = plot::yLabelWidth(picture, [&metrics](const QString& s) { return metrics.horizontalAdvance(s); });
    if (device)
        yLabelWidth_ =
            std::max(yLabelWidth_,
                     plot::yLabelWidth(picture, [&](const QString& s) { return device->textSize(s).width() / at.tx; }));
    // plotLayout reads yLabelWidth_, so it has to come after the measuring above.
    const plot::PlotLayout layout = plotLayout();
    bg->setGeometry(layout.left + plot::PlotLayout::border, plot::PlotLayout::Tb + plot::PlotLayout::border, layout.W,
                    layout.H);
    fitCrosshair(layout);

    picture.xUnit = xUnit_;
    // Without a curve there is no peak to name.
    picture.title = hasData_ ? plot::plotTitle(yUnit_, ch_, peakText, peakX_, xLogAxis_ != 0)
                             : yUnit_ + QStringLiteral("    ") + QString::number(ch_ + 1);
    picture.crosshairShown = crossVisible_;
    picture.crossX = crossX_;
    picture.crossY = crossY_;
    picture.xReadout = xl->text();
    picture.yReadout = yl->text();
    // Without both tick lists the picture stops before the curve: the curve is not built either.
    if (hasData_ && xTickValues_ && yTickValues_) {
        keepCurve(layout);
        picture.hasData = true;
        picture.curve = &curve_;
    }

    {
        plot::PlotPainter screen(painter, layout);
        plot::drawPlot(picture, layout, screen, device, at);
    }
    // Kept for the mouse handler, which must match the picture on show: bounds set later have no
    // effect on it until the next drawing.
    shownMapping_ = mapping(layout);
    shownAxes_ = axes();
}

// The crosshair lines are painted over the stored image at every repaint, so moving them takes an
// update() and no new drawing. hRow_ and vColumn_ count from the plot area's corner, hence the
// added offsets.
void graph4711::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    if (!crossVisible_)
        return;
    const QRect area = bg->geometry();
    painter.setClipRect(area);
    painter.setPen(QPen(Qt::blue, 0));
    const plot::PlotLayout layout = plotLayout();
    painter.drawLine(area.x(), area.y() + hRow_, area.x() + layout.Wo, area.y() + hRow_);
    painter.drawLine(QPointF(area.x() + vColumn_, area.y()), QPointF(area.x() + vColumn_, area.y() + layout.Ho));
}

void graph4711::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The button is 25 pixels wide, so this leaves 10 free at the right edge. The picture itself
    // keeps its old size until the next invalidate.
    save->move(width() - 35, 40);
}

void graph4711::bg_MouseDown(int button, int shift, double X, double Y)
{
    bg_MouseMove(button, shift, X, Y);
}

void graph4711::bg_MouseMove(int button, int, double X, double Y)
{
    // The test is for equality, so a mask that holds another button besides the left one is
    // ignored.
    if (button != vbbutton::Left || !hasData_)
        return;
    if (X < 0 || X >= width() || Y < 0 || Y >= height())
        return;
    if (mouseBusy_ || (X == lastX_ && Y == lastY_))
        return;
    const std::vector<std::int32_t>& column = curve_.columnPoint;
    if (column.empty())
        return;  // data given, but no curve drawn yet
    lastX_ = whole(X);
    lastY_ = whole(Y);
    mouseBusy_ = true;
    crossVisible_ = true;
    crossAxes_ = shownAxes_;
    crossW_ = shownMapping_.W;
    vColumn_ = X;
    // The limit above is the whole control's size, so a drag can run past the plot area; the clamp
    // then takes the last column. With 500 columns, X = 510.3 gives 499.
    const int col = std::clamp(whole(X), 0, int(column.size()) - 1);
    const plot::PlotPoint& point = plotPoints_[std::size_t(column[std::size_t(col)])];
    // The horizontal line sits at the curve point's y, while the vertical one stays at the mouse
    // position.
    hRow_ = shownMapping_.yToPixel(point.y);
    for (QLabel* label : {xl, yl}) {
        label->move(width() - 50, label->y());
        label->show();
    }
    crossX_ = point.x;
    crossY_ = point.y;
    // On a logarithmic axis the points hold log10 values, so the readout raises them back: a
    // stored 2 is shown as 100.
    xl->setText(QStringLiteral("x:") + plot::formatAxisValue(xLogAxis_ ? std::pow(10.0, crossX_) : crossX_));
    yl->setText(QStringLiteral("y:") + plot::formatAxisValue(yLogAxis_ ? std::pow(10.0, crossY_) : crossY_));
    update();
    mouseBusy_ = false;
}

void graph4711::save_Click()
{
    // grab() renders the control with its visible children, so crosshair, readouts and the small
    // button are part of the saved image.
    bitmapsave::saveMollis(grab().toImage());
}
