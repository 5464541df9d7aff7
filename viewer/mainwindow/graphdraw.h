#pragma once
// The drawing routines of the strips: the time-axis step for the visible span, the time labels, the amplitude
// scales and the strip pictures. zeq::Form_Resize calls drawGraphScales, then drawWaveforms, after the
// decimation.
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

#include "viewer/mainwindow/timescale.h"

namespace graph {

struct TimeAxis {
    double step = 0;  // seconds between labels
    QString format;   // number picture of the labels
};
// The step for a span of the given seconds (the first bound the span strictly exceeds).
TimeAxis timeAxisFor(double span);
// The span one strip height shows: the record length, divided by the zoom factor on screen, and on paper
// only when the print options ask for the zoomed view.
void setTimeAxisFormat(double& step, QString& format, bool toPrinter);

// Labels from the lowest multiple of step above -pretrig (at most 0) down the record, each at the pixel row
// of its time; at most CLng(nSec / step - 1) + 1 of them and none at the record's end.
std::vector<TimeScale::Label> timeLabels(double nSecPerChannel, double pretrig, double rsDt, double step,
                                         const QString& format);

// Time labels, the sample panel's values and the amplitude scales.
void drawGraphScales();
// Each switched-on strip's picture: grid, borders and trace. When the pictures cannot be made the strips stay
// empty and the user is told once per loaded event; the program goes on.
void drawWaveforms();

// The whole picture of strip ch as the window shows it under its lines and labels: the one drawing of a strip,
// for the window and for a picture file. A null image when it cannot be made.
QImage stripPicture(int ch);

// Largest strip picture, in bytes, that is made; a larger one counts as a drawing failure.
extern std::int64_t maxPictureBytes;

}  // namespace graph
