#pragma once
// The spectrum window's 2 x 2 grid: each plot with a caption and a maximum-frequency combo below it, channels 0
// and 1 in the top row and 2 and 3 in the bottom row, laid into the panel by hand. Positions and sizes are
// twips of the panel; the panel's own size comes in pixels.
#include <array>

namespace frqlayout {

// Top margin and the gap between the two rows; plot to combo row; the height allowed for a combo row.
constexpr double margin = 130;
constexpr double plotToCombo = 30;
constexpr double comboRow = 315;

struct Box {
    double left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// The designed sizes of a caption and its combo, twips.
struct RowSizes {
    double captionWidth = 0, captionHeight = 0, comboWidth = 0, comboHeight = 0;
};

struct PanelLayout {
    std::array<Box, 4> plot, caption, combo;
};

// The grid in a panel of panelWidth x panelHeight pixels at the given twips per pixel. Every plot is half the
// panel wide and shares what is left of its height after the margins and combo rows; a panel too low for the
// rows gives plots of height 0.
PanelLayout panelLayout(int panelWidth, int panelHeight, const RowSizes& row, int twipsPerPixelX, int twipsPerPixelY);

}  // namespace frqlayout
