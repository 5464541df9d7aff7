#pragma once
// The main window's view of the event as a value: the zoom, the part of the zoomed strips on show, the cursor
// and the reference mark as times, and what the last drawing made of it (the display rows, the strip width,
// the time axis). The main window keeps it up to date in the session; the drawing and the printout read it.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct MainView {
    std::int32_t zoomFactor = 1;  // strip stretch: 1, 2, 4, 8 or 16; 1 fits the whole record

    // Where the view starts as a part of the record: the scroll bar's value / (its maximum + its large change).
    double viewStart = 0;
    // The part of the zoomed strips inside the strip area, 0 their top, 1 their bottom.
    double visibleFrom = 0;
    double visibleTo = 1;

    // The time cursor and the reference mark, seconds from the trigger. The cursor's time is that of the row
    // it was last put on; the reference keeps the time it was set at, whatever the rows become.
    bool cursorShown = false;  // View > Cursor
    double cursorTime = 0;
    bool refShown = false;
    double refTime = 0;

    // The last layout and drawing: the display rows (one per pixel row of the zoomed strips), each strip's
    // width in pixels (a switched-off strip is shrunk to 10), and the time axis: the seconds between two
    // labels, their number picture and the rows of the dotted time lines.
    std::int32_t rows = 0;
    std::array<int, 4> stripWidth{};
    double timeAxisStep = 0;
    QString timeAxisFormat;
    std::vector<int> gridRows;

    bool operator==(const MainView&) const = default;
};

// The whole display row nearest time t (halves to the even row), rows of rowSeconds each from -pretrig on. A
// time made from a row comes back to that row, also to its exact half when the rows were rescaled since: the
// row is taken to a millionth before it is made whole, so that rounding noise never tips a half either way.
std::int32_t wholeRowOfTime(double t, double pretrig, double rowSeconds);
