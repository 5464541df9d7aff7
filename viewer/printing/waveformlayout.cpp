#include "viewer/printing/waveformlayout.h"

#include "platform/printdevice.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/printing/print_to_vs.h"
#include "viewer/printing/printpositions.h"
#include "viewer/render/timeaxis.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/viewerhooks.h"

#include <algorithm>

namespace print_to_vs {

namespace {

// The info block: the sample information's labels and values from left to the middle, the user information's
// from the middle to the right margin; as tall as its rows, at least five lines, and two gaps.
void layOutInfoBlock(WaveformPageLayout& page, const PrintDevice& dev, const PrintChoices& choices,
                     const WaveformPageTexts& texts, const PageMargins& m)
{
    const std::int32_t pen = choices.penUnit;
    const std::int32_t labelRight = position(m.left + dev.TextWidth(QString(17, QLatin1Char('X'))));
    const std::int32_t userLabelRight = position(page.middle + dev.TextWidth(QString(14, QLatin1Char('X'))));
    page.sampleColumns = {double(m.left + pen), double(labelRight - m.left - 2 * pen), double(labelRight + pen),
                          double(page.middle - labelRight - 2 * pen)};
    page.userColumns = {double(page.middle), double(userLabelRight - page.middle), double(userLabelRight),
                        double(page.pageRight - userLabelRight)};
    const double blockHeight = std::max(
        {rowTops(dev, texts.view.sampleText, texts.sampleValues, page.sampleColumns).back(),
         rowTops(dev, joinedRows(texts.view.userLabels), joinedRows(texts.view.userTexts), page.userColumns).back(),
         5 * page.lineHeight});
    page.blockBottom = position(m.top + blockHeight + 2 * page.gap);
}

// The PPV/ZX box right of the channel columns, square unless the page's bottom cuts it; or the PPV/ZX page
// below the info block.
std::optional<QRectF> ppvzxArea(const WaveformPageLayout& page, const PrintDevice& dev, const PrintChoices& choices,
                                const PageMargins& m)
{
    if (choices.layout == PageLayout::samplesAndInfo) {
        const double L = m.left + page.infoRight, T = page.blockBottom + m.bottom, R = page.pageRight;
        const double B = Global::vmin(T + (R - L), double(dev.PageHeight() - m.bottom));
        return QRectF(QPointF(L, T), QPointF(R, B));
    }
    if (choices.layout == PageLayout::only_ppv_zx)
        return QRectF(QPointF(m.left, page.blockBottom + m.bottom),
                      QPointF(page.pageRight, dev.PageHeight() - 2.0 * m.bottom));
    return std::nullopt;
}

// The channel columns with their title rows, the scale row under the tallest title, the bands below it, and
// the operator lists' room under the bands.
void layOutColumns(WaveformPageLayout& page, const PrintDevice& dev, const PrintChoices& choices,
                   const WaveformPageTexts& texts, const PageMargins& m)
{
    for (int ch = 0; ch < 4; ++ch)
        if (isChannelSelected(choices, ch))
            page.columns.emplace_back().ch = ch;
    if (page.columns.empty())
        return;
    const int n = int(page.columns.size());
    const std::int32_t pen = choices.penUnit;
    page.x0 = position(m.left + dev.TextWidth(QStringLiteral("+00.00")));
    page.w = position(double(page.infoRight - page.x0) / n);
    page.columnsRight = page.x0 + n * page.w;
    for (PageColumn& c : page.columns) {
        const std::size_t ch = std::size_t(c.ch);
        const int k = selectedChannelOrdinal(choices, c.ch);
        c.left = page.x0 + k * page.w;
        c.split = position(page.x0 + (k + 0.55) * page.w);
        c.right = page.x0 + (k + 1) * page.w;
        c.title = {double(c.left + pen), double(c.split - c.left - 2 * pen), double(c.split + pen),
                   double(c.right - c.split - 2 * pen)};
        const double titleHeight =
            rowTops(dev, texts.view.channelText[ch], texts.view.channelTextValue[ch], c.title).back();
        c.titleBottom = position(page.blockBottom + titleHeight + 2 * page.gap);
        // Under the first printed channel's title, which is as tall as the others unless a name wraps, and then
        // under the tallest, so no title runs into it.
        page.scaleTop = std::max(page.scaleTop, c.titleBottom);
        page.operatorLines = std::max(page.operatorLines, texts.operators[ch].size());
    }
    page.bandsTop = position(page.scaleTop + page.lineHeight);
    page.bandsBottom = position(dev.PageHeight() - m.bottom - double(page.operatorLines) * page.lineHeight);
}

}  // namespace

QString joinedRows(const std::array<QString, 5>& texts)
{
    return QStringList(texts.begin(), texts.end()).join(QStringLiteral("\r\n"));
}

std::array<QStringList, 4> operatorLists()
{
    std::array<QStringList, 4> lists;
    const toolbox_::ChainSet& chains = viewerSession().analysis().chains;
    for (std::size_t ch = 0; ch < 4; ++ch)
        for (const toolbox_::ChainEntry& entry : chains.chains[ch].entries)
            lists[ch] << entry.text;
    return lists;
}

WaveformPageTexts waveformPageTexts(const PrintView& view)
{
    WaveformPageTexts texts;
    texts.view = view;
    viewerhooks::setTimeAxisFormat(texts.step, texts.format, true);
    if (!(texts.step > 0)) {
        // Without a main window the whole record is the printed span.
        const render::TimeAxis axis = render::timeAxisFor(viewerSession().event().nSecPerChannel);
        texts.step = axis.step;
        texts.format = axis.format;
    }
    viewerhooks::set_sample_texts(texts.step, texts.sampleValues);
    if (viewerSession().analysis().showToolboxResult)
        texts.operators = operatorLists();
    return texts;
}

WaveformPageLayout waveformPageLayout(const PrintDevice& dev, const PrintChoices& choices,
                                      const WaveformPageTexts& texts, const PageMargins& m)
{
    WaveformPageLayout page;
    page.left = m.left;
    page.top = m.top;
    const std::int32_t pageWidth = dev.PageWidth();
    page.pageRight = pageWidth - m.right;
    page.lineHeight = dev.TextHeight(QStringLiteral("X"));
    page.gap = page.lineHeight / 4;
    page.infoRight = position(choices.layout == PageLayout::samplesAndInfo ? pageWidth * 2.0 / 3.0 - m.right
                                                                           : double(page.pageRight));
    page.middle = position(m.left + (pageWidth - m.left - m.right) / 2.0);
    layOutInfoBlock(page, dev, choices, texts, m);
    page.ppvzx = ppvzxArea(page, dev, choices, m);
    if (choices.layout != PageLayout::only_ppv_zx)
        layOutColumns(page, dev, choices, texts, m);
    return page;
}

}  // namespace print_to_vs
