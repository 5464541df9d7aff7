// The PPV/ZX diagram on a page: the PPV/ZX window's diagram drawn into a rectangle of the page, with the print
// choices handed down as plain data.
#include "viewer/printing/waveformpage.h"

#include "viewer/ppvzx/drawppvzx.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/settings/forms.h"

namespace print_to_vs {

void printPpvzxDiagram(PrintDevice& dev, const PrintChoices& choices, const PrintDevice& measures, const QRectF& area)
{
    extraGraph& window = Form<extraGraph>::get();
    window.updateExtraGraph();
    window.diagram.ppvzxOuter = area;
    extraGraph_::DiagramPaper paper;
    paper.penUnit = choices.penUnit;
    paper.channelOn = choices.channelOn;
    paper.measure = &measures;
    extraGraph_::drawPPVZX(true, &dev, paper);
}

}  // namespace print_to_vs
