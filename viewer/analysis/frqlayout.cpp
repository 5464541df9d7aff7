#include "viewer/analysis/frqlayout.h"

#include <algorithm>

namespace frqlayout {

PanelLayout panelLayout(int panelWidth, int panelHeight, const RowSizes& row, int twipsPerPixelX, int twipsPerPixelY)
{
    const double pw = double(panelWidth) * twipsPerPixelX;
    const double ph = double(panelHeight) * twipsPerPixelY;
    const double width = pw / 2;
    const double height = std::max(0.0, (ph - 3 * margin - 2 * plotToCombo - 2 * comboRow) / 2);

    PanelLayout l;
    for (std::size_t i = 0; i < 4; ++i) {
        l.plot[i].width = width;
        l.plot[i].height = height;
        l.caption[i].width = row.captionWidth;
        l.caption[i].height = row.captionHeight;
        l.combo[i].width = row.comboWidth;
        l.combo[i].height = row.comboHeight;
    }
    // Top row, then the bottom row below the top row's combos.
    for (std::size_t i : {0u, 1u}) {
        l.plot[i].top = margin;
        l.caption[i].top = l.combo[i].top = l.plot[i].top + l.plot[i].height + plotToCombo;
        l.plot[i + 2].top = l.combo[i].top + l.combo[i].height + margin;
        l.caption[i + 2].top = l.combo[i + 2].top = l.plot[i + 2].top + l.plot[i + 2].height + plotToCombo;
    }
    // Left column at the panel's edge, the right column where the left plot ends; each combo right after its
    // caption.
    for (std::size_t i : {0u, 2u}) {
        l.plot[i].left = 0;
        l.caption[i].left = 0;
        l.plot[i + 1].left = l.plot[i].left + l.plot[i].width;
        l.caption[i + 1].left = l.plot[i].left + l.plot[i].width;
    }
    for (std::size_t i = 0; i < 4; ++i)
        l.combo[i].left = l.caption[i].left + l.caption[i].width;
    return l;
}

}  // namespace frqlayout
