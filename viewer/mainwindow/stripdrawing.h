#pragma once
// Drawing of one channel strip: background, time grid, amplitude grid, borders and the trace through the
// minimum and maximum of each display row. The window and the picture export both take the strip's picture
// from renderStripImage.
#include <QColor>
#include <QImage>
#include <vector>

namespace stripdrawing {

struct StripLook {
    QColor background, grid, sample;
    bool lineMode = true;   // false: two points per row
    int ampDivisions = 7;   // inner vertical grid lines
};

struct StripData {
    int width = 0;                 // pixels
    int rows = 0;                  // one display row per pixel row
    double fullScale = 1;          // the value that reaches the right edge
    const float* rsMin = nullptr;  // rows values each
    const float* rsMax = nullptr;
    std::vector<int> gridRows;     // rows of the time labels
};

// Colour from the files' 0x00BBGGRR integer.
QColor fromBgr(int bgr);

// Pixel column of value v: CLng(v * (width / 2) / fullScale + CLng(width / 2)), halves to even. Values far
// outside the strip are held at the 16-bit range so that no conversion overflows.
int amplitudeColumn(double v, int width, double fullScale);

// The strip's whole picture (width x rows); a null image when the picture cannot be allocated.
// In line mode the trace runs from the row's minimum to its maximum and on to the next row's minimum, so a row
// whose samples spread widely shows as a bar; rows that are not numbers break the trace.
QImage renderStripImage(const StripLook& look, const StripData& data);

}  // namespace stripdrawing
