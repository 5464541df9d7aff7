#pragma once
// The PPV/ZX diagram on paper, drawn from data: the standards of "PPVZX.ini" with the stored choice, the
// channels' peaks and the axes, laid out into a rectangle of the page. No window is loaded for it. When the
// PPV/ZX window is open, its choices (channel boxes, number of peaks, standard, language texts) are the ones
// printed, and it is brought up to date with the peaks as before; its own diagram stays where the window shows
// it.
#include <QRectF>
#include <array>

#include "viewer/ppvzx/diagram.h"

class PrintDevice;

namespace extraGraph_ {

// The channels the diagram plots, as the window's channel boxes show them: 0 for a channel that is not in
// mm/s or ips (in the toolbox's result units while the toolbox shows, else as recorded), else 1 when the
// options switch it on and 2 (greyed, still plotted) when they do not.
std::array<int, 4> plottedChannels();
// The channels' trace colours of the options, 0x00BBGGRR: the edge marks of their peaks beyond the axes.
std::array<int, 4> channelColours();

// Draws the diagram into `area` of the page on target (twips), its texts measured as `paper` says. A question
// before a slow peak collection answered No prints the peaks as they were.
void printDiagram(PrintDevice& target, const QRectF& area, const DiagramPaper& paper);

// The items of the diagram the last printout drew, at page coordinates: where its plot area, ticks and
// numbers went.
const PpvzxDiagram& printedDiagram();

}  // namespace extraGraph_
