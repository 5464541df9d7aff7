#pragma once
// The parts of the waveform page, each drawn from the page's layout: the time lines with their labels, and
// the cursor and reference marks.
#include "viewer/printing/waveformlayout.h"
#include "viewer/render/printedpanel.h"
#include "viewer/settings/printchoices.h"

class PrintDevice;

namespace print_to_vs {

// Where the reference mark and the measuring cursor stand on the printed bands, and whether each is printed:
// only with the cursor choice, when shown on the screen, and strictly inside the bands.
struct PageMarks {
    double refY = 0, cursorY = 0;
    bool ref = false, cursor = false;
};
PageMarks pageMarks(const WaveformPageLayout& page, const PrintChoices& choices, const PrintView& view);

// The dashed time lines across the columns, with their labels in the time column except where a printed mark
// takes the label's place.
void printTimeLines(PrintDevice& dev, const WaveformPageLayout& page, const PrintChoices& choices,
                    const WaveformPageTexts& texts, const PageMarks& marks);

// The reference mark and the measuring cursor with their labels filled white over the lines, and each
// column's value cursor.
void printMarks(PrintDevice& dev, const WaveformPageLayout& page, const PrintChoices& choices, const PrintView& view,
                const PageMarks& marks);

// The panel of one column as the render layer prints it.
render::PrintedPanel printedPanel(const WaveformPageLayout& page, const PrintChoices& choices, const PrintView& view,
                                  const PageColumn& column);

}  // namespace print_to_vs
