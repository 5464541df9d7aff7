// The waveform page's layout as data, without a window: on A4 and Letter, upright and turned, with one and four
// channels, on each page layout, every part of the page inside the printable area and none over another.
#include "printdevicefixture.h"

#include "viewer/printing/waveformlayout.h"

#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

using print_to_vs::PageColumn;
using print_to_vs::WaveformPageLayout;

constexpr std::int32_t margin = 1080, headerRoom = 1540;

// What a main window shows: nine lines of sample information, five user texts, two-line channel titles.
print_to_vs::WaveformPageTexts texts(qsizetype operatorLines = 0)
{
    print_to_vs::WaveformPageTexts t;
    t.view.sampleText = "Instrument\r\nEvent no.\r\nDate\r\nLength\r\nVector max\r\nTimescale";
    t.view.userLabels = {"Client", "Operation", "Location", "Operator", "Notes"};
    t.view.userTexts = {"Harbour works", "Piling", "Quay 4", "J. Berg", "Sheet pile 12 of 40"};
    for (std::size_t ch = 0; ch < 4; ++ch) {
        t.view.channelText[ch] = "Channel\r\nUnit\r\nPeak";
        t.view.channelTextValue[ch] = QString("%1\r\nmm/s\r\n12.5").arg(ch + 1);
        for (qsizetype j = 0; j < operatorLines; ++j)
            t.operators[ch] << QString("Operator %1").arg(j + 1);
    }
    t.sampleValues = "1234\r\n56\r\nWed 1 Apr 2009 08:05:09\r\n4 s / 2 kHz\r\n14.3 mm/s\r\n0.4 s/div";
    return t;
}

class PageLayoutTest : public PrintDeviceTest {
protected:
    WaveformPageLayout layout(QPageSize::PageSizeId paper, int orientation, std::array<int, 4> channels,
                              PageLayout pageLayout, qsizetype operatorLines = 0)
    {
        device.printer().setPageSize(QPageSize(paper));
        device.Orientation(orientation);
        PrintChoices choices;
        choices.channelOn = channels;
        choices.layout = pageLayout;
        choices.penUnit = device.penUnit();
        choices.gapUnit = device.gapUnit();
        return print_to_vs::waveformPageLayout(device, choices, texts(operatorLines),
                                               {margin, margin, margin + headerRoom, margin});
    }

    PrintDevice device;
};

TEST_F(PageLayoutTest, EveryPartInsideThePrintableAreaAndNoneOverAnother)
{
    const struct {
        const char* name;
        QPageSize::PageSizeId id;
    } papers[] = {{"A4", QPageSize::A4}, {"Letter", QPageSize::Letter}};
    const std::array<int, 4> one{1, 0, 0, 0}, four{1, 1, 1, 1};
    for (const auto& paper : papers)
        for (int orientation : {0, 1})
            for (const std::array<int, 4>& channels : {one, four})
                for (PageLayout pageLayout :
                     {PageLayout::samplesOnly, PageLayout::samplesAndInfo, PageLayout::only_ppv_zx}) {
                    SCOPED_TRACE(testing::Message()
                                 << paper.name << " orientation " << orientation << ", " << (channels == one ? 1 : 4)
                                 << " channels, layout " << int(pageLayout));
                    const WaveformPageLayout page = layout(paper.id, orientation, channels, pageLayout);
                    const double pageWidth = device.PageWidth(), pageHeight = device.PageHeight();
                    const QRectF printable(QPointF(margin, margin + headerRoom),
                                           QPointF(pageWidth - margin, pageHeight - margin));
                    EXPECT_EQ(page.pageRight, pageWidth - margin);
                    // The info block across the printable width, at least five lines high.
                    EXPECT_GE(page.blockBottom - page.top, 5 * page.lineHeight);
                    EXPECT_LT(page.blockBottom, printable.bottom());
                    EXPECT_LE(page.sampleColumns.valueX + page.sampleColumns.valueWidth, page.middle);
                    EXPECT_LE(page.userColumns.valueX + page.userColumns.valueWidth, page.pageRight);

                    // The PPV/ZX box beside the columns, or the page below the block; none without asking.
                    EXPECT_EQ(page.ppvzx.has_value(), pageLayout != PageLayout::samplesOnly);
                    if (page.ppvzx) {
                        EXPECT_TRUE(printable.contains(*page.ppvzx))
                            << page.ppvzx->left() << ", " << page.ppvzx->top() << ", " << page.ppvzx->right() << ", "
                            << page.ppvzx->bottom();
                        EXPECT_GT(page.ppvzx->top(), page.blockBottom);
                        EXPECT_GT(page.ppvzx->height(), 0);
                        if (pageLayout == PageLayout::samplesAndInfo && page.ppvzx->bottom() < printable.bottom()) {
                            EXPECT_DOUBLE_EQ(page.ppvzx->width(), page.ppvzx->height());
                        }
                    }

                    // The columns: none on the PPV/ZX page; else one per printed channel, side by side from x0,
                    // equally wide, under the block and inside the area, left of the PPV/ZX box.
                    if (pageLayout == PageLayout::only_ppv_zx) {
                        EXPECT_TRUE(page.columns.empty());
                        continue;
                    }
                    ASSERT_EQ(page.columns.size(), channels == one ? 1u : 4u);
                    EXPECT_GT(page.x0, page.left);
                    // The width is rounded to whole twips: the columns may pass info right by half a twip each.
                    EXPECT_LE(std::abs(page.columnsRight - page.infoRight), double(page.columns.size()) / 2);
                    EXPECT_LE(page.infoRight, page.pageRight);
                    if (page.ppvzx) {
                        EXPECT_LE(page.columnsRight, page.ppvzx->left());
                    }
                    std::int32_t previousRight = page.x0;
                    for (const PageColumn& c : page.columns) {
                        SCOPED_TRACE(c.ch);
                        EXPECT_EQ(c.left, previousRight);
                        EXPECT_EQ(c.right - c.left, page.w);
                        EXPECT_LT(c.left, c.split);
                        EXPECT_LT(c.split, c.right);
                        EXPECT_GT(c.titleBottom, page.blockBottom);
                        EXPECT_LE(c.titleBottom, page.scaleTop);
                        // The title's texts inside their parts of the column.
                        EXPECT_GE(c.title.labelX, c.left);
                        EXPECT_LE(c.title.labelX + c.title.labelWidth, c.split);
                        EXPECT_LE(c.title.valueX + c.title.valueWidth, c.right);
                        previousRight = c.right;
                    }
                    EXPECT_EQ(page.columnsRight, previousRight);
                    EXPECT_EQ(page.bandsTop, std::nearbyint(page.scaleTop + page.lineHeight));
                    EXPECT_LT(page.bandsTop, page.bandsBottom);
                    EXPECT_EQ(page.bandsBottom, printable.bottom());
                }
}

TEST_F(PageLayoutTest, OperatorListsTakeTheirRoomUnderTheBands)
{
    for (qsizetype lines : {0, 1, 3}) {
        SCOPED_TRACE(lines);
        const WaveformPageLayout page = layout(QPageSize::A4, 0, {1, 0, 1, 0}, PageLayout::samplesOnly, lines);
        EXPECT_EQ(page.operatorLines, lines);
        EXPECT_DOUBLE_EQ(page.bandsBottom, std::nearbyint(device.PageHeight() - margin - lines * page.lineHeight));
    }
}

TEST_F(PageLayoutTest, NoPrintedChannelNoColumns)
{
    // A greyed box is not printed either.
    const WaveformPageLayout page = layout(QPageSize::A4, 0, {0, 2, 2, 0}, PageLayout::samplesOnly);
    EXPECT_TRUE(page.columns.empty());
    EXPECT_FALSE(page.ppvzx.has_value());
    EXPECT_GT(page.blockBottom, page.top);
}

}  // namespace
