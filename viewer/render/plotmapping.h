#pragma once
// The x/y plot's arithmetic (the plot control graph4711 and its printout): plot units to pixels of the plot
// area, and the texts of tick labels and crosshair readouts. Nothing here draws.
//
// Plot units are the values handed to the plot; a logarithmic axis is handed log10 values. The plot area's
// pixel columns count from 0 at the left, its rows from 0 at the top; W and H are its inner (drawable) width
// and height.
#include <QString>
#include <cstdint>

namespace plot {

struct Bounds {
    double xmin = 0, ymax = 1, xmax = 1, ymin = 0;
};

struct PlotPoint {
    double x = 0, y = 0;
};

struct PixelPoint {
    std::int32_t x = 0, y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Pixel positions are whole numbers rounded to the nearest, halves to even. Positions far outside the plot are
// held at +-2^20 pixels, so that no conversion overflows and a line towards them keeps its slope on screen;
// a value that is not a number gives 0.
struct PlotMapping {
    Bounds bounds;
    int W = 1;
    int H = 1;

    // R((x - xmin) * (W / (xmax - xmin))), the factor first: xmin is column 0 and xmax column W, just right of
    // the area.
    std::int32_t xToPixel(double x) const;
    // R((H - 1) - (y - ymin) * (H / (ymax - ymin))): ymin is the bottom row H - 1 and ymax row -1, just above.
    std::int32_t yToPixel(double y) const;
    PixelPoint toPixel(PlotPoint point) const;
};

// A tick's label: t rounded to 3 significant digits, as the shortest general decimal text ("0.0001", "250",
// "1E+15").
QString tickLabel(double t);
// A crosshair readout: v rounded to 3 significant digits; with a fractional part and |v| >= 0.005 at most two
// decimals ("#0.##"), otherwise a whole number ("#0"). 12.345 gives "12.3", 0.004 "0", 1234 "1230".
QString formatAxisValue(double v);

}  // namespace plot
