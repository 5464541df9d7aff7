/*
 * Sets up what the page renderer reads from its surroundings: global settings, a committed event
 * and the main window's answers, which PageHooks gives from values stored by setView. A test loads
 * an event, adjusts the view if needed, and calls render() with a logged device, whose calls it
 * can then examine.
 */
#include "pagefixture.h"

#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/printing/print_to_vs.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/settings/options_.h"

#include <QPageSize>
#include <QPrinter>

void PageTest::SetUp()
{
    ViewerTest::SetUp();
    Global::globalInit();
    ini::setLanguageFile("english.txt");
    mainGlobals.ampDivisions = 7;
    OptionSettings& o = options_::settings();
    for (ChannelOptions& c : o.channel)
        c.manualScale = 14;  // full scale 10
    o.printerDataReduction = 0;
    // setView writes through hooks_, so the hooks must exist before its first call.
    hooks_.emplace();
    setView(PrintView());
}

void PageTest::loadEvent(int n, float nSec, double pretrig, const std::function<float(int, int)>& sample)
{
    EventHeaderValues h;
    h.nSamplesPerChannel = n;
    h.nSecPerChannel = nSec;
    // The interval and the rate follow from the count and the length: 1000 samples over 2 seconds
    // give a dt of 0.002 and a frq of 500.
    h.dt = double(nSec) / n;
    h.frq = n / double(nSec);
    h.pretrig = pretrig;
    h.serialNo = 1234;
    h.eventNo = 56;
    h.eventDateTime = {20, 21, 3, 0, 14, 9, 5, 7};
    for (ChannelInfo& c : h.chInfo) {
        c.sensorKind = 1;
        c.unit = 2;
    }
    // The samples lie channel after channel, not interleaved: with n = 100, sample 5 of channel 2
    // is at index 205.
    std::vector<float> s(std::size_t(4 * n));
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < n; ++i)
            s[std::size_t(ch * n + i)] = sample(ch, i);
    commitEvent(h, std::move(s), fileTellurix);
}

void PageTest::setView(const PrintView& view, double step, const QString& format, const QString& sampleValues)
{
    hooks_->view = view;
    hooks_->step = step;
    hooks_->format = format;
    hooks_->sampleValues = sampleValues;
}

void PageTest::PageHooks::setTimeAxisFormat(double& s, QString& f, bool forPrinting)
{
    EXPECT_TRUE(forPrinting);
    s = step;
    f = format;
}

PrintChoices PageTest::choices(std::array<int, 4> channels)
{
    PrintChoices c;
    c.channelOn = channels;
    c.penUnit = 20;
    c.gapUnit = 60;
    return c;
}

void PageTest::prepare(LoggedDevice& dev)
{
    dev->printer().setPageSize(QPageSize(QPageSize::A4));
    dev->setMargins(margin, margin, margin, margin);
    dev->useFixedMetrics(cw, lh);
}

std::int32_t PageTest::render(LoggedDevice& dev, const PrintChoices& c)
{
    // The margins are read back from the device below, so it has to be prepared first. With a top
    // margin of 1080 the body begins at 1080 + 1540 = 2620 twips.
    prepare(dev);
    std::int32_t left = dev->marginLeft(), right = dev->marginRight(), top = dev->marginTop() + 1540,
                 bottom = dev->marginBottom();
    EXPECT_EQ(left, margin);
    print_to_vs::printEvent(*dev, c, *dev, left, right, top, bottom);
    return top;
}
