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
// The step for a span of the given seconds (the first bound the span strictly exceeds).
TimeAxis timeAxisFor(double span);

struct TimeLabel {
    double row = 0;  // display row of the label's time (unrounded)
    QString text;
};
// Labels from the lowest multiple of step above -pretrig (at most 0) down the record, each at the display row
// of its time (rsDt seconds per row); at most CLng(nSec / step - 1) + 1 of them and none at the record's end.
std::vector<TimeLabel> timeLabels(double nSecPerChannel, double pretrig, double rsDt, double step,
                                  const QString& format);
// The rows of the labels' grid lines: each label's row to the nearest whole row.
std::vector<int> gridRows(const std::vector<TimeLabel>& labels);

}  // namespace render
