#pragma once
// The drawing routines of the strips, from the main view (viewer/session) and the event: the time-axis step
// for the visible span, the time labels, the amplitude scales and the strip pictures, all drawn through the
// channel panel (viewer/render). The main window's redraw calls drawGraphScales, then drawWaveforms, after the
// decimation.
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

#include "viewer/render/channelpanel.h"
#include "viewer/session/mainview.h"

class zeq;

namespace graph {

// The time-label step and format for the span one strip height shows: the record length, divided by the
// view's zoom factor on screen, and on paper only when the print choices ask for the zoomed view.
render::TimeAxis timeAxis(const MainView& view, bool toPrinter);
// The same for the session's view, as results.
void setTimeAxisFormat(double& step, QString& format, bool toPrinter);

// The time labels down the screen's rows for the view's time axis (step and format).
std::vector<render::TimeLabel> timeLabels(const MainView& view);

// The view's time axis (step, format, grid rows) for its zoom, the time labels into the window's time scale,
// the sample panel's values and the amplitude scales.
void drawGraphScales(zeq& window, MainView& view);
// Each switched-on strip's picture: grid, borders and trace. When the pictures cannot be made the strips stay
// empty and the user is told once per loaded event; the program goes on.
void drawWaveforms(zeq& window, const MainView& view);

// Strip ch as the view shows it: its rows, grid, labels, scale and the cursor and reference lines of the view.
// The panel reads the screen's rows, which must outlive it.
render::ChannelPanel channelPanel(int ch, const MainView& view);
// Strip ch drawn anew at another size, size.height() display rows over the whole record (a printout's or a
// picture's own size): its own decimation into rowMin and rowMax, its own labels, the cursor and the reference
// at the view's times. The screen's rows and the view stay as they are.
render::ChannelPanel channelPanel(int ch, const MainView& view, const QSize& size, std::vector<float>& rowMin,
                                  std::vector<float>& rowMax);

// The whole picture of strip ch as the session's view shows it under its lines and labels: the one drawing of a
// strip, for the window and for a picture file. A null image when it cannot be made.
QImage stripPicture(int ch);

// Largest strip picture, in bytes, that is made; a larger one counts as a drawing failure.
extern std::int64_t maxPictureBytes;

}  // namespace graph
