#pragma once
// Small sketches of the printed page layouts, as the print-options dialog shows them beside its choices: a
// page with its header band and what its body holds.
#include <QPainter>
#include <QRectF>

namespace render {

enum class LayoutSketch {
    samplesOnly,     // the info block across the page, channel columns with traces below it
    samplesAndInfo,  // the same columns on two thirds of the width, the PPV/ZX box at the right
    onlyPpvZx,       // the info block and the PPV/ZX diagram
    fourSpectra,     // a landscape page with four spectra in a 2 x 2 grid
};

// The sketch fills target: a white sheet with a dark outline, drawn in the painter's pen colour for ink.
void drawLayoutSketch(QPainter& painter, const QRectF& target, LayoutSketch kind);

}  // namespace render
