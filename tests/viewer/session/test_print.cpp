// The session's print choices without a window: what the print-options dialog asks of a printout is kept in the
// session, read by every printout the same, and gone with a reset, so no choice of one run reaches the next; and
// the waveform page laid out from the session's state alone.
#include "common/testhome.h"
#include "platform/printdevice.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/printing/waveformlayout.h"
#include "viewer/render/timeaxis.h"
#include "viewer/session/viewersession.h"

#include <QPageSize>
#include <QPrinter>
#include <gtest/gtest.h>

TEST(ViewerSessionPrint, ChoicesKeptInTheSessionUntilAReset)
{
    ViewerSession& session = viewerSession();
    session.reset();
    EXPECT_EQ(printChoices(), PrintChoices{});

    printChoices().layout = PageLayout::only_ppv_zx;
    printChoices().channelOn = {1, 2, 0, 1};
    printChoices().printzoom = true;
    EXPECT_EQ(session.printChoices().layout, PageLayout::only_ppv_zx);
    EXPECT_TRUE(session.printChoices().printzoom);
    // Only a checked box prints its channel; a greyed one does not.
    const struct {
        int ch;
        bool printed;
    } channels[] = {{0, true}, {1, false}, {2, false}, {3, true}, {-1, false}, {4, false}};
    for (const auto& c : channels)
        EXPECT_EQ(session.printChoices().isChannelSelected(c.ch), c.printed) << c.ch;

    session.reset();
    EXPECT_EQ(session.printChoices(), PrintChoices{});
}

// The waveform page laid out from the session alone, no window loaded: the columns are the channels the session's
// choices print, the PPV/ZX box or page is where its layout puts it, the operator lists under the columns are the
// session's chains (only while the toolbox's result is on show), and the time step is that of the whole record.
class ViewerSessionPageLayout : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        PrintDevice::setPrinterListForTests(&noPrinters_);
        viewerSession().reset();
    }
    void TearDown() override
    {
        viewerSession().reset();
        PrintDevice::setPrinterListForTests(nullptr);
        TestHome::TearDown();
    }

private:
    const QStringList noPrinters_;
};

namespace {

toolbox_::ChainEntries entries(int count)
{
    toolbox_::ChainEntries chain;
    for (int i = 0; i < count; ++i)
        chain.push_back({QStringLiteral("Operator %1").arg(i + 1), QStringLiteral("token")});
    return chain;
}

}  // namespace

TEST_F(ViewerSessionPageLayout, FromTheChoicesTheChainsAndTheEvent)
{
    constexpr std::int32_t margin = 1080, lineHeight = 240;
    const struct {
        const char* what;
        PageLayout layout;
        std::array<int, 4> channelOn;  // 1 checked, 2 greyed
        bool toolboxResult;
        std::vector<int> columns;
        qsizetype operatorLines;  // the longest printed chain
        bool ppvzx;
    } cases[] = {
        {"two channels with the toolbox's result", PageLayout::samplesOnly, {1, 0, 1, 0}, true, {0, 2}, 3, false},
        {"the recording: no operator lists", PageLayout::samplesOnly, {1, 0, 1, 0}, false, {0, 2}, 0, false},
        {"a greyed channel is not printed", PageLayout::samplesOnly, {2, 1, 0, 0}, true, {1}, 5, false},
        {"samples and the PPV/ZX box", PageLayout::samplesAndInfo, {1, 1, 1, 1}, true, {0, 1, 2, 3}, 5, true},
        {"the PPV/ZX page has no columns", PageLayout::only_ppv_zx, {1, 1, 1, 1}, true, {}, 0, true},
    };
    ViewerSession& session = viewerSession();
    session.event().nSecPerChannel = 8;
    session.analysis().setEntries({entries(1), entries(5), entries(3), entries(0)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrintDevice device;
        device.printer().setPageSize(QPageSize(QPageSize::A4));
        device.useFixedMetrics(120, lineHeight);
        PrintChoices& choices = session.printChoices();
        choices.layout = c.layout;
        choices.channelOn = c.channelOn;
        choices.penUnit = device.penUnit();
        session.analysis().showToolboxResult = c.toolboxResult;

        const print_to_vs::WaveformPageTexts texts = print_to_vs::waveformPageTexts(PrintView());
        EXPECT_EQ(texts.step, render::timeAxisFor(8).step);
        const print_to_vs::WaveformPageLayout page =
            print_to_vs::waveformPageLayout(device, session.printChoices(), texts, {margin, margin, 2620, margin});
        std::vector<int> columns;
        for (const print_to_vs::PageColumn& column : page.columns)
            columns.push_back(column.ch);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(page.ppvzx.has_value(), c.ppvzx);
        if (c.columns.empty())
            continue;
        EXPECT_EQ(page.operatorLines, c.operatorLines);
        EXPECT_EQ(page.bandsBottom, device.PageHeight() - margin - c.operatorLines * lineHeight);
    }
}
