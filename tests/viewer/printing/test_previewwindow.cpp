// The preview window: its pane below the buttons, the zoom that fits the page to the screen, what each
// showing takes from the print-options dialog, activation only when the program shows the window, and Close
// handing back to the dialog.
#include "viewer/settings/viewerfixture.h"

#include "platform/printpreviewpane.h"
#include "platform/twips.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/preview_form.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// The expected figures follow from percent-per-axis = (screen room - borders) / page * 95, where
// 50 twips of width and 50 + b of height are not available to the page. The smaller of the two,
// rounded, is the zoom.
TEST(PreviewZoomTest, FitsThePageBelowTheButtonsWithFivePerCentToSpare)
{
    // Screens of 1920 x 1080 pixels, the buttons ending 690 twips down, A4 paper.
    constexpr double b = 690;
    // All lengths are in twips at 15 a pixel, so 1920 x 1080 pixels are 28800 x 16200; zx and zy
    // are per cents before rounding.
    struct Case {
        const char* what;
        double screenWidth, screenHeight;
        int pageWidth, pageHeight;
        double zx, zy;
        int percent;
    };
    // First case: (28800 - 50) / 11906 * 95 = 229.401 and (16200 - 690 - 50) / 16838 * 95 =
    // 87.225, so 87. The last two make the width land exactly on a half: 2500 / 19000 * 95 = 12.5
    // goes to 12, 2700 / 19000 * 95 = 13.5 goes to 14.
    const Case cases[] = {
        {"portrait page on a wide screen: the height decides", 28800, 16200, 11906, 16838, 229.401, 87.225, 87},
        {"landscape page on a wide screen: the height decides", 28800, 16200, 16838, 11906, 162.208, 123.358, 123},
        {"portrait page on an upright screen: the width decides", 16200, 28800, 11906, 16838, 128.864, 158.314, 129},
        {"a half rounds to the even per cent below", 2550, 100000, 19000, 100000, 12.5, 94.297, 12},
        {"a half rounds to the even per cent above", 2750, 100000, 19000, 100000, 13.5, 94.297, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PreviewZoom z = previewZoom(c.screenWidth, c.screenHeight, b, c.pageWidth, c.pageHeight);
        EXPECT_NEAR(z.zx, c.zx, 0.001);
        EXPECT_NEAR(z.zy, c.zy, 0.001);
        EXPECT_EQ(z.percent, c.percent);
    }
}

class PreviewWindowTest : public ViewerTest {
protected:
    // The title and button texts are compared in English, so the language file is set before a
    // test builds the window.
    void SetUp() override
    {
        ViewerTest::SetUp();
        ini::setLanguageFile("english.txt");
    }
    // The window as the program shows it; the test goes on while it is open.
    static preview_form& showPreview()
    {
        preview_form& f = Form<preview_form>::get();
        f.show();
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        return f;
    }
    // Deletes now what was left to deleteLater, so that no form from one pass of a loop lives on
    // into the next.
    static void dropUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(PreviewWindowTest, PaneIsTheDevicesPreviewPaneBelowTheButtons)
{
    preview_form& f = Form<preview_form>::get();
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(f.pane, &f.vp.pane());
    EXPECT_EQ(f.pane->parentWidget(), &f);
    EXPECT_EQ(f.findChild<PrintPreviewPane*>("vp"), f.pane);
    // Print at 150, 300 twips, 1215 x 390; Close 135 twips to its right.
    EXPECT_EQ(f.print_butt->geometry(), QRect(10, 20, 81, 26));
    EXPECT_EQ(f.close_->geometry(), QRect(100, 20, 81, 26));
    // Print's top and height: 300 + 390 twips.
    EXPECT_EQ(f.buttonsBottom(), 690);

    // A border of 25 twips, and the pane 25 twips below the buttons, whatever the window's size.
    for (const QSize size : {QSize(800, 600), QSize(1200, 900)}) {
        f.resize(size);
        // Called directly because Qt holds back the resize event of a window that is not shown
        // yet.
        f.Form_Resize();
        const QRect pane = f.pane->geometry();
        // Whole-number division drops part pixels: the corner is at (1, 47), and 800 x 600 gives a
        // pane of 796 x 550.
        EXPECT_EQ(pane.topLeft(), QPoint(25 / 15, (690 + 25) / 15));
        EXPECT_EQ(pane.width(), (size.width() * 15 - 50) / 15);
        EXPECT_EQ(pane.height(), (size.height() * 15 - (690 + 50)) / 15);
    }
}

TEST_F(PreviewWindowTest, EachShowingTakesTheDialogsPrinterPaperAndOrientationAndFitsThePage)
{
    preview& dialog = Form<preview>::get();
    dialog.vp.setDeviceName(QString());
    dialog.vp.setSecondText(path("chosen.pdf"));
    dialog.vp.printer().setPageSize(QPageSize(QPageSize::Letter));
    // Going there and back shows that the orientation is set anew both ways, while printer, file
    // and paper, set once above, must carry over each time.
    for (const bool spectra : {true, false, true}) {
        SCOPED_TRACE(spectra ? "spectrum print" : "waveform print");
        dialog.fftPrint = spectra;
        // Deliberately the opposite of what the print needs, so that the orientations expected
        // below can't be left over from here.
        dialog.vp.setOrientation(spectra ? 0 : 1);
        preview_form& f = Form<preview_form>::get();
        // Switched off first, so that finding it on afterwards proves that the showing did it.
        f.vp.setPreview(false);
        showPreview();
        EXPECT_EQ(f.vp.orientation(), spectra ? 1 : 0);
        EXPECT_EQ(dialog.vp.orientation(), spectra ? 1 : 0);
        EXPECT_EQ(f.vp.deviceName(), "");
        EXPECT_EQ(f.vp.secondText(), path("chosen.pdf"));
        EXPECT_EQ(f.vp.pageWidth(), dialog.vp.pageWidth());
        EXPECT_EQ(f.vp.pageHeight(), dialog.vp.pageHeight());
        // Letter is 8.5 x 11 inches, at 1440 twips an inch 12240 x 15840.
        EXPECT_EQ(f.vp.pageWidth(), spectra ? 15840 : 12240);  // Letter, turned for spectra
        EXPECT_TRUE(f.vp.preview());
        EXPECT_TRUE(f.vp.paneNavigation() && f.vp.paneTracking());
        const QSize screen = f.screen()->geometry().size();
        // The fit is to the whole screen, not to the window's present size.
        const int zoom = previewZoom(screen.width() * 15.0, screen.height() * 15.0, 690, dialog.vp.pageWidth(),
                                     dialog.vp.pageHeight())
                             .percent;
        EXPECT_EQ(f.vp.zoom(), zoom);
        EXPECT_DOUBLE_EQ(f.pane->zoomFactor(), zoom / 100.0);
        EXPECT_EQ(f.windowTitle(), "Preview");
        EXPECT_EQ(f.close_->text(), "&Close");
        f.close_Click();
        EXPECT_FALSE(Form<preview_form>::loaded());
        dropUnloaded();
    }
}

TEST_F(PreviewWindowTest, OnlyTheProgramsShowingActivatesTheWindow)
{
    preview_form& f = showPreview();
    // What an activation would undo: the preview switch, as Print leaves it.
    f.vp.setPreview(false);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activate);
    {
        // A box opened over the window and closed again can move the activation away and back;
        // open() returns at once, so the test can close it itself.
        QMessageBox box(QMessageBox::Information, "Tellurix", "A box over the preview", QMessageBox::Ok, &f);
        box.open();
        QTest::qWait(1);
        box.accept();
    }
    f.activateWindow();
    QTest::qWait(1);
    EXPECT_FALSE(f.vp.preview());
    // Hiding and showing again is a new showing, which must turn the preview back on.
    f.hide();
    f.show();
    EXPECT_TRUE(f.vp.preview());
}

TEST_F(PreviewWindowTest, ClosingActivatesTheDialogUnderIt)
{
    WithOrWithoutAnalysis::setEditionForTests(true);
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Close");
        // The pass before left channel 1 off; the choice at index 2 needs the full list again.
        eventData.channelOff = {false, false, false, false};
        preview& dialog = Form<preview>::get();
        dialog.show();
        dialog.fft_sel->setCurrentIndex(2);
        preview_form& f = showPreview();
        // Changed while the preview is open, so the dialog's list can be right only if closing
        // makes the dialog read the channels again.
        eventData.channelOff[0] = true;
        if (byEscape)
            QTest::keyClick(&f, Qt::Key_Escape);
        else
            f.close_->click();
        EXPECT_FALSE(Form<preview_form>::loaded());
        // Without channel 1 the list starts at 2, so "3" has moved from index 2 to index 1: the
        // choice must be kept by its text, not by its index.
        ASSERT_EQ(dialog.fft_sel->count(), 3);
        EXPECT_EQ(dialog.fft_sel->itemText(0), "2");
        EXPECT_EQ(dialog.fft_sel->currentText().toStdString(), "3");  // still listed: still chosen
        dialog.cancel_Click();
        dropUnloaded();
    }
}

}  // namespace
