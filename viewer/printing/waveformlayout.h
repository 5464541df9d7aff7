#pragma once
// The waveform page's layout as data: where the info block, the PPV/ZX box or page, the channel columns with
// their title rows and scale row, the bands and the operator lists go, worked out from the print choices, the
// page's texts and the device's measures before anything is drawn. Lengths are the device's twips.
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "viewer/printing/printrows.h"
#include "viewer/settings/printchoices.h"
#include "viewer/settings/printview.h"

class PrintDevice;

namespace print_to_vs {

// What the page prints besides the view: the sample information's values for the printed time step, the step
// and its format, and the toolbox's applied operators (empty lists without the toolbox result).
struct WaveformPageTexts {
    PrintView view;
    QString sampleValues;
    double step = 0;
    QString format;
    std::array<QStringList, 4> operators;
};

// Five texts as the rows of one text, CR LF between them.
QString joinedRows(const std::array<QString, 5>& texts);

// The toolbox's applied operators of each channel, the texts of the session's chains (which the toolbox's lists
// show); empty without the toolbox.
std::array<QStringList, 4> operatorLists();

// The texts as the main window and the toolbox give them now.
WaveformPageTexts waveformPageTexts(const PrintView& view);

struct PageMargins {
    std::int32_t left = 0, right = 0;
    std::int32_t top = 0;  // where the body begins, below the header
    std::int32_t bottom = 0;
};

// One printed channel's column, x0 + k w to x0 + (k + 1) w, and its title row: its names from left, its
// values from split.
struct PageColumn {
    int ch = 0;
    std::int32_t left = 0, split = 0, right = 0;
    std::int32_t titleBottom = 0;
    RowColumns title;
};

struct WaveformPageLayout {
    std::int32_t left = 0, top = 0;
    std::int32_t pageRight = 0;  // the page width less the right margin
    double lineHeight = 0, gap = 0;
    std::int32_t infoRight = 0;  // the right end of the channel columns
    std::int32_t middle = 0;     // between the sample and the user information
    RowColumns sampleColumns, userColumns;
    std::int32_t blockBottom = 0;  // of the info block, which spans left to pageRight
    std::optional<QRectF> ppvzx;   // the PPV/ZX box, or the PPV/ZX page

    // The channel area; no column on the PPV/ZX page or without a printed channel.
    std::vector<PageColumn> columns;
    std::int32_t x0 = 0;            // the columns' left end; the time labels stand between left and x0
    std::int32_t w = 0;             // a column's width
    std::int32_t columnsRight = 0;  // x0 + n w
    std::int32_t scaleTop = 0, bandsTop = 0, bandsBottom = 0;
    qsizetype operatorLines = 0;  // the longest printed operator list, listed below the bands
};

WaveformPageLayout waveformPageLayout(const PrintDevice& dev, const PrintChoices& choices,
                                      const WaveformPageTexts& texts, const PageMargins& margins);

}  // namespace print_to_vs
