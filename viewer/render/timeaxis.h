#pragma once
// The time axis of the strips: the label step for the span one strip height shows, and the labels down a
// record at the rows of their times.
#include <QString>
#include <vector>

namespace render {

struct TimeAxis {
    double step = 0;  // seconds between labels
    QString format;   // number picture of the labels
};
// The step for a span of the given seconds (the first bound the span strictly exceeds). Above 16 s the steps
// are 5, 10, 20, 30, 60 s and then whole minutes, never more than 8 to the span, all labelled "#0".
TimeAxis timeAxisFor(double span);

struct TimeLabel {
    double row = 0;  // display row of the label's time (unrounded)
    QString text;
};
// Labels from the lowest multiple of step above -pretrig (at most 0) down the record, each at the display row
// of its time (rsDt seconds per row): one at every step inside the record, none within a tenth of a step of its
// end.
std::vector<TimeLabel> timeLabels(double nSecPerChannel, double pretrig, double rsDt, double step,
                                  const QString& format);
// The rows of the labels' grid lines: each label's row to the nearest whole row.
std::vector<int> gridRows(const std::vector<TimeLabel>& labels);

// The time lines of a printed waveform page, whose bands run from top to bottom down the page.
struct PrintTimeLines {
    double nSecPerChannel = 0;  // the record's length, seconds
    double pretrig = 0;         // seconds before the trigger
    double step = 0;            // seconds between two lines
    QString format;             // number picture of the labels
    double viewStart = 0;       // seconds from the record's start where the printed view begins
    double zoom = 1;            // the printed view's magnification: the main window's zoom factor, or 1
    double top = 0, bottom = 0;
};
struct PrintTimeLine {
    double y = 0;  // down the page (unrounded)
    QString text;  // the label
};
// From the first multiple of step at or after the view's start (trigger time viewStart - pretrig) a line
// every step, zoom x step / nSecPerChannel of the band height apart: one at every step inside the record, none
// at its end; only those inside the bands (top <= y < bottom) are returned.
std::vector<PrintTimeLine> printTimeLines(const PrintTimeLines& grid);

}  // namespace render
