// The waveform page: info block, PPV/ZX box or page, channel columns, time axis, marks.
#include "viewer/printing/waveformpage.h"

#include "platform/printdevice.h"
#include "viewer/printing/print_to_vs.h"
#include "viewer/printing/printrows.h"
#include "viewer/printing/waveformlayout.h"
#include "viewer/printing/waveformparts.h"
#include "viewer/render/printedpanel.h"

namespace print_to_vs {

namespace {

// The info block framed across the printable width: the sample and the user information, each value on its
// label's row; on every layout, the PPV/ZX page's too, which has no time axis.
void printInfoBlock(PrintDevice& dev, const WaveformPageLayout& page, const WaveformPageTexts& texts)
{
    const std::int32_t left = page.left, top = page.top, right = page.pageRight, bottom = page.blockBottom;
    dev.PenColor(0);
    dev.DrawLine(left, top, right, top);
    dev.DrawLine(left, bottom, right, bottom);
    dev.DrawLine(left, top, left, bottom);
    dev.DrawLine(page.middle, top, page.middle, bottom);
    dev.DrawLine(right, top, right, bottom);
    printRows(dev, joinedRows(texts.view.userLabels), joinedRows(texts.view.userTexts), page.userColumns,
              top + page.gap);
    printRows(dev, texts.view.sampleText, texts.sampleValues, page.sampleColumns, top + page.gap);
}

// The channel area's frame and furniture: the operator lists under the bands, the lines around the titles,
// the time column and the bands, the columns' titles with their dividers, and "[s]" over the time column.
void printChannelArea(PrintDevice& dev, const WaveformPageLayout& page, const PrintChoices& choices,
                      const WaveformPageTexts& texts)
{
    for (const PageColumn& c : page.columns) {
        const QStringList& entries = texts.operators[std::size_t(c.ch)];
        for (qsizetype j = 0; j < entries.size(); ++j)
            dev.TextBox(entries.at(j), c.left, page.bandsBottom + double(j) * page.lineHeight,
                        dev.TextWidth(entries.at(j)), page.lineHeight);
    }
    dev.DrawLine(page.x0, page.scaleTop, page.infoRight, page.scaleTop);
    dev.DrawLine(page.left, page.bandsTop, page.infoRight, page.bandsTop);
    dev.DrawLine(page.left, page.blockBottom, page.left, page.bandsBottom);
    dev.DrawLine(page.x0, page.blockBottom, page.x0, page.bandsBottom);
    dev.DrawLine(page.left, page.bandsBottom, page.infoRight, page.bandsBottom);
    for (const PageColumn& c : page.columns) {
        const std::size_t ch = std::size_t(c.ch);
        dev.DrawLine(c.right, page.blockBottom, c.right, page.bandsTop);
        printRows(dev, texts.view.channelText[ch], texts.view.channelTextValue[ch], c.title,
                  page.blockBottom + page.gap + choices.gapUnit);
    }
    const QString seconds = QStringLiteral("[s]");
    const double secondsWidth = dev.TextWidth(seconds);
    dev.TextBox(seconds, page.left + (page.x0 - page.left) / 2.0 - secondsWidth / 2,
                page.bandsTop - dev.TextHeight(seconds), 1.1 * secondsWidth, 0);
}

}  // namespace

void printWaveformPage(PrintDevice& dev, const PrintChoices& choices, const PrintDevice& measures,
                       const PrintView& view, std::int32_t left, std::int32_t right, std::int32_t top,
                       std::int32_t bottom)
{
    const WaveformPageTexts texts = waveformPageTexts(view);
    const WaveformPageLayout page = waveformPageLayout(dev, choices, texts, {left, right, top, bottom});
    printInfoBlock(dev, page, texts);
    if (page.ppvzx)
        printPpvzxDiagram(dev, choices, measures, *page.ppvzx);
    if (page.columns.empty()) {
        dev.EndDoc();  // the PPV/ZX page, or no channel printed
        return;
    }
    printChannelArea(dev, page, choices, texts);
    const PageMarks marks = pageMarks(page, choices, view);
    printTimeLines(dev, page, choices, texts, marks);
    for (const PageColumn& c : page.columns)
        render::printChannelPanel(dev, printedPanel(page, choices, view, c));
    printMarks(dev, page, choices, view, marks);
    dev.EndDoc();
}

}  // namespace print_to_vs
