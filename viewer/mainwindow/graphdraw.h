#pragma once
// The drawing routines of the strips: the time-axis step for the visible span, the time labels, the amplitude
// scales and the strip pictures, all drawn through the channel panel (viewer/render). zeq::Form_Resize calls
// drawGraphScales, then drawWaveforms, after the decimation.
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

#include "viewer/render/channelpanel.h"

namespace graph {

// The span one strip height shows: the record length, divided by the zoom factor on screen, and on paper
// only when the print choices ask for the zoomed view.
void setTimeAxisFormat(double& step, QString& format, bool toPrinter);

// Time labels, the sample panel's values and the amplitude scales.
void drawGraphScales();
// Each switched-on strip's picture: grid, borders and trace. When the pictures cannot be made the strips stay
// empty and the user is told once per loaded event; the program goes on.
void drawWaveforms();

// Strip ch as the window shows it: its rows, grid, labels, scale and the lines over it. The panel reads the
// screen's rows, which must outlive it.
render::ChannelPanel channelPanel(int ch);
// Strip ch drawn anew at another size, size.height() display rows over the whole record (a printout's or a
// picture's own size): its own decimation into rowMin and rowMax, its own labels, the cursor and the reference
// at their times. The screen's rows, cursor and reference stay as they are.
render::ChannelPanel channelPanel(int ch, const QSize& size, std::vector<float>& rowMin, std::vector<float>& rowMax);

// The whole picture of strip ch as the window shows it under its lines and labels: the one drawing of a strip,
// for the window and for a picture file. A null image when it cannot be made.
QImage stripPicture(int ch);

// Largest strip picture, in bytes, that is made; a larger one counts as a drawing failure.
extern std::int64_t maxPictureBytes;

}  // namespace graph
