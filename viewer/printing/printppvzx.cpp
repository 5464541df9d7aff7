// The PPV/ZX diagram on a page, drawn from data into a rectangle of the page, with the print choices handed
// down as plain data.
#include "viewer/printing/waveformpage.h"

#include "viewer/ppvzx/paperdiagram.h"

namespace print_to_vs {

void printPpvzxDiagram(PrintDevice& dev, const PrintChoices& choices, const PrintDevice& measures, const QRectF& area)
{
    extraGraph_::DiagramPaper paper;
    paper.penUnit = choices.penUnit;
    paper.channelOn = choices.channelOn;
    paper.measure = &measures;
    extraGraph_::printDiagram(dev, area, paper);
}

}  // namespace print_to_vs
