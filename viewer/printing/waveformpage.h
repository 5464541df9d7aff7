#pragma once
// The body of a waveform printout below the header: the info block, the PPV/ZX box or page, and the channel
// columns with their titles, scales, operator lists, time lines, amplitude grid, traces and marks. Ends the
// document.
#include <QRectF>
#include <cstdint>

#include "viewer/settings/printchoices.h"
#include "viewer/settings/printview.h"

class PrintDevice;

namespace print_to_vs {

// The PPV/ZX diagram, its peaks collected anew, drawn into `area` of the page, twips; no window is loaded for it.
void printPpvzxDiagram(PrintDevice& dev, const PrintChoices& choices, const PrintDevice& measures, const QRectF& area);

void printWaveformPage(PrintDevice& dev, const PrintChoices& choices, const PrintDevice& measures,
                       const PrintView& view, std::int32_t left, std::int32_t right, std::int32_t top,
                       std::int32_t bottom);

}  // namespace print_to_vs
