#pragma once
// The x/y plot control of the spectrum window: one curve with bounds, ticks on linear or logarithmic axes, unit
// texts, a title line naming the channel and the frequency of the curve's peak, red grid lines, a crosshair
// that a left-button press or drag shows at the curve point of the pixel column under the mouse, and a small
// button that saves the control's picture. Its public members, in their order: ch, data, bounds, xLabel,
// yLabel, xUnit, yUnit, invalidate. The members only store; nothing is drawn until invalidate.
//
// The picture is viewer/render's plot routine; invalidate with a print device draws it onto the device too
// (plotdevice.h). The curve's runs and the crosshair's column lookup are built once per data, bounds and size.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/vberror.h"
#include "viewer/render/plotcurve.h"
#include "viewer/render/plotpicture.h"

class PrintDevice;
class QLabel;
class QPainter;
class QPushButton;

class graph4711 : public QWidget {
    Q_OBJECT
public:
    explicit graph4711(QWidget* parent = nullptr);

    // The channel shown in the title, 0-based; rounded to a whole number.
    void ch(double value);
    // The curve: point i = (x(i), y(i)). Arrays of different lengths, or empty ones, raise vb::Error 4711 and
    // change nothing. peakX becomes the x of the first largest y, whatever its sign.
    void data(std::span<const double> x, std::span<const double> y);
    template <class X, class Y>
    requires(std::is_arithmetic_v<typename X::value_type>&& std::is_arithmetic_v<typename Y::value_type>) void data(
        const X& x, const Y& y)
    {
        data(std::vector<double>(x.begin(), x.end()), std::vector<double>(y.begin(), y.end()));
    }
    void data(const std::vector<double>& x, const std::vector<double>& y)
    {
        data(std::span<const double>(x), std::span<const double>(y));
    }
    // No curve any more: what a channel whose spectrum cannot be computed shows until one can be. The curve, its
    // peak and the crosshair go, the tick lists wait for the next xLabel and yLabel; the title names the unit and
    // the channel only. Nothing is drawn until invalidate.
    void clearData();
    void bounds(double xmin, double ymax, double xmax, double ymin);
    // Tick values in real units (not log10); isLog nonzero makes the axis logarithmic.
    void xLabel(std::span<const double> ticks, int isLog);
    void yLabel(std::span<const double> ticks, int isLog);
    void xUnit(const QString& text);
    void yUnit(const QString& text);
    // Redraws the control on the screen.
    void invalidate();
    // Redraws it on the screen and draws the same onto the print device with the control's top-left corner at
    // (x, y) twips, each pixel of the control TwipsPerPixelX x TwipsPerPixelY twips: a caller that wants another
    // printed size sets the control's size first. w and h are taken and not used.
    void invalidate(PrintDevice& dev, std::int32_t x, std::int32_t y, int w = 0, int h = 0);
    // The same onto any canvas, at tx x ty of its units per pixel from (x, y).
    void invalidate(plot::PlotCanvas& device, const plot::DevicePlacement& at);

    // The picture a redraw paints, drawn onto painter (a device of the control's size) instead: for pictures of
    // the control and for reading back what it shows.
    void drawScreenPicture(QPainter& painter);

    // The crosshair's handlers; button 1 is the left button, X and Y pixels of the plot area. A crosshair placed
    // under other axes (bounds or log flags) than the plot is drawn under marks nothing there: the drawing hides
    // it and its readouts, on the screen and the device, until it is placed again. At another size under the same
    // axes its lines follow the point.
    void bg_MouseDown(int button, int shift, double X, double Y);
    void bg_MouseMove(int button, int shift, double X, double Y);
    // Saves the control's picture as "mollis.bmp" in the home folder.
    void save_Click();

    // State, for the windows that print and for tests.
    double peakX() const { return peakX_; }
    bool hasData() const { return hasData_; }
    int channel() const { return ch_; }
    const QString& xUnitText() const { return xUnit_; }
    const QString& yUnitText() const { return yUnit_; }
    double crossX() const { return crossX_; }
    double crossY() const { return crossY_; }
    bool crosshairVisible() const { return crossVisible_; }
    int hCursorRow() const { return hRow_; }
    double vCursorColumn() const { return vColumn_; }
    const std::vector<std::int32_t>& columnPoint() const { return curve_.columnPoint; }
    const plot::Curve& curve() const { return curve_; }
    const QImage& picture() const { return picture_; }
    // The layout at the control's size, its plot area as far right as the last drawing's value labels needed.
    plot::PlotLayout plotLayout() const { return plot::plotLayout(width(), height(), yLabelWidth_); }
    // The curve's rebuilds so far: a repaint with the same data, bounds and size builds nothing.
    int curveBuilds() const { return curveBuilds_; }

    QWidget* bg;
    QLabel* xl;
    QLabel* yl;
    QPushButton* save;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void draw(plot::PlotCanvas* device, const plot::DevicePlacement& at);
    void drawOn(QPainter& painter, plot::PlotCanvas* device, const plot::DevicePlacement& at);
    void keepCurve(const plot::PlotLayout& layout);
    plot::PlotMapping mapping(const plot::PlotLayout& layout) const;
    void hideCrosshair();
    // The crosshair under the axes and size of this drawing: hidden under other axes, its lines moved to the
    // point at another size.
    void fitCrosshair(const plot::PlotLayout& layout);

    struct Axes {
        double xmin = 0, ymax = 0, xmax = 0, ymin = 0;
        std::int16_t xLog = 0, yLog = 0;
        friend bool operator==(const Axes&, const Axes&) = default;
    };
    Axes axes() const;

    plot::Bounds bounds_;
    std::vector<plot::PlotPoint> plotPoints_;
    std::optional<std::vector<double>> xTickValues_, yTickValues_;
    QString xUnit_, yUnit_;
    std::int16_t xLogAxis_ = 0, yLogAxis_ = 0;
    bool hasData_ = false;
    int ch_ = 0;
    double peakX_ = 0;
    double crossX_ = 0, crossY_ = 0;

    // The curve as built for a data generation, bounds and plot-area size.
    plot::Curve curve_;
    struct CurveKey {
        std::uint64_t data = 0;
        double xmin = 0, ymax = 0, xmax = 0, ymin = 0;
        int W = -1, H = -1;
        friend bool operator==(const CurveKey&, const CurveKey&) = default;
    };
    std::optional<CurveKey> curveKey_;
    std::uint64_t dataGeneration_ = 0;
    int curveBuilds_ = 0;
    plot::PlotMapping shownMapping_;  // of the picture on the screen
    Axes shownAxes_;

    QImage picture_;
    double yLabelWidth_ = 0;  // pixels: the widest value label of the last drawing, on the screen or the device
    // The crosshair: its lines in pixels of the plot area, and the mouse handler's state.
    bool crossVisible_ = false;
    int hRow_ = 0;
    double vColumn_ = 0;
    Axes crossAxes_;  // the axes it was placed under
    int crossW_ = 0;  // the plot area's width its lines are placed for
    bool mouseBusy_ = false;
    int lastX_ = 0, lastY_ = 0;
};
