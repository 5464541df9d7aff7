// The print device's metrics and printer list, and what the print-options dialog and the preview window take
// from it and from the options when they load.
#include "viewer/settings/viewerfixture.h"

#include "platform/printdevice.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/preview_form.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/dialogs/options.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options_.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

class PrintingTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        ini::setLanguageFile("english.txt");
    }
};

TEST_F(PrintingTest, DeviceMetricsFollowTheOrientationAndThePrinterListIsTheSystems)
{
    const QStringList printers{"Office", "Lab"};
    PrintDevice::setPrinterListForTests(&printers);
    PrintDevice vp;
    EXPECT_EQ(vp.deviceCount(), 2);
    EXPECT_EQ(vp.deviceNameAt(1), "Lab");
    EXPECT_EQ(vp.deviceNameAt(2), "");
    vp.setOrientation(0);
    const int w = vp.pageWidth();
    const int h = vp.pageHeight();
    EXPECT_GT(h, w);
    EXPECT_GT(w, 10000);  // A4 or Letter: more than 7 inches
    vp.setOrientation(1);
    EXPECT_EQ(vp.orientation(), 1);
    EXPECT_EQ(vp.pageWidth(), h);
    EXPECT_EQ(vp.pageHeight(), w);
    EXPECT_GE(vp.marginLeft(), 0);
    EXPECT_GE(vp.twipsPerPixelX(), 1);

    // An unknown printer prints to a file; the second text names it and comes back as set.
    vp.setDeviceName("nowhere");
    EXPECT_EQ(vp.deviceName(), "");
    vp.setSecondText(path("out.pdf"));
    EXPECT_EQ(vp.secondText(), path("out.pdf"));
}

TEST_F(PrintingTest, PrintOptionsTakeChannelsUnitsAndMarginsWhenTheyLoad)
{
    options_::settings().setChannelStates({1, 0, 2, 1});
    eventData.channelOff = {false, true, false, false};
    preview& p = Form<preview>::get();
    EXPECT_EQ(p.channelOn[0]->value(), 1);
    EXPECT_EQ(p.channelOn[1]->value(), 0);
    EXPECT_EQ(p.channelOn[2]->value(), 2);
    EXPECT_EQ(p.penUnit, p.vp.penUnit());
    EXPECT_EQ(p.topMargin, p.vp.marginTop() + 1540);
    EXPECT_EQ(p.fft_sel->count(), 3);  // channel 2 is off: no spectrum to offer
    EXPECT_EQ(p.fft_sel->itemText(1), "3");
    EXPECT_TRUE(p.print->isEnabled() && p.print->isDefault());
    EXPECT_TRUE(p.Command2->isEnabled());

    p.setWindowTitle(QString());
    p.channelOn[3]->click();  // one of two boxes on
    EXPECT_EQ(p.channelOn[3]->value(), 0);
    p.channelOn[0]->click();  // the last one on: refused
    EXPECT_EQ(p.channelOn[0]->value(), 1);
    EXPECT_EQ(messageTexts(), QStringList({"At least one channel must be on."}));

    p.only_ppv_zx->click();
    EXPECT_FALSE(p.bold->isEnabled());
    p.samplesAndInfo->click();
    EXPECT_TRUE(p.cursor->isEnabled());
}

TEST_F(PrintingTest, PreviewWindowFitsThePageToTheScreen)
{
    preview_form& f = Form<preview_form>::get();
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    f.Form_Activate();
    EXPECT_EQ(f.windowTitle(), "Preview");
    EXPECT_TRUE(f.vp.preview());
    EXPECT_EQ(f.vp.orientation(), 0);
    EXPECT_GT(f.vp.zoom(), 0);
    EXPECT_LT(f.vp.zoom(), 100);
    Form<preview>::get().fftPrint = true;
    f.Form_Activate();
    EXPECT_EQ(f.vp.orientation(), 1);
    EXPECT_EQ(Form<preview>::get().vp.orientation(), 1);
}

}  // namespace
