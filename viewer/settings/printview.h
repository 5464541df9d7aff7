#pragma once
// What a printout shows of the main window, as data the main window fills when the page renderer asks
// (ViewerHooks::printView): the panel and user texts, the zoomed view and the marks. Marks and the view are
// parts of the strips (0 the top or left edge, 1 the bottom or right edge), so the page scales them to its own
// size and no widget geometry reaches the printout.
#include <QString>
#include <array>

struct PrintView {
    QString sampleText;                       // the labels of the sample information
    std::array<QString, 5> userLabels;        // captions of client, operation, location, operator, notes
    std::array<QString, 5> userTexts;         // the texts of their boxes
    std::array<QString, 4> channelText;       // each channel's name lines
    std::array<QString, 4> channelTextValue;  // and value lines

    double zoomFactor = 1;  // the number of the zoom choice
    // The scroll bar's value / (its maximum + its large change): where the view starts, as a part of the record.
    double viewStart = 0;
    // The part of the zoomed strips inside the viewport: from -top / strip height to (-top + viewport height) /
    // strip height.
    double visibleFrom = 0;
    double visibleTo = 1;

    bool deltaShown = false;  // the cursor readout label is visible
    QString deltaText;
    bool refShown = false;  // the reference label is visible
    double refAt = 0;       // the reference line down the strip
    QString refText;
    bool cursorShown = false;                                // View > Cursor is checked
    double cursorAt = 0;                                     // the cursor line down the strip
    QString cursorText;                                      // the cursor's time label
    std::array<double, 4> cursorColumn{0.5, 0.5, 0.5, 0.5};  // each channel's value line across its strip
    std::array<QString, 4> cursorValueText;                  // each channel's value label
};
