// The print-options dialog offscreen: its fixed size and places, the choices it keeps as data, the channel
// rule, the layout and spectrum choices, and activation that refills the spectrum list only when the dialog
// is shown or the preview over it closes.
#include "viewer/settings/viewerfixture.h"

#include "viewer/eventdata/eventdata.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/preview_form.h"
#include "viewer/printing/printingwindows.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/printchoices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

class PrintOptionsTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        ini::setLanguageFile("english.txt");
    }
    // Runs `inside` while the dialog is open modally, then cancels it.
    static void whileOpen(preview& p, const std::function<void()>& open, const std::function<void()>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, &p, [&] {
            inside();
            ran = true;
            p.cancel->click();
        });
        open();
        EXPECT_TRUE(ran);
    }
    static void save(QWidget& w, const QString& what)
    {
        const QString folder = screenshotFolder();
        if (!folder.isEmpty())
            w.grab().save(folder + "/preview-" + what + ".png");
    }
};

TEST_F(PrintOptionsTest, FixedSizeAndPlaces)
{
    preview& p = Form<preview>::get();
    // 4305 x 2550 twips inside, 15 twips a pixel.
    EXPECT_EQ(p.size(), QSize(287, 170));
    EXPECT_EQ(p.minimumSize(), p.maximumSize());
    EXPECT_EQ(p.print->geometry(), QRect(7, 136, 82, 26));
    EXPECT_EQ(p.Command2->geometry(), QRect(103, 136, 82, 26));
    EXPECT_EQ(p.cancel->geometry(), QRect(199, 136, 82, 26));
    EXPECT_TRUE(p.print->isDefault());
    // Three quarters of an inch all round, the top with the header's room.
    EXPECT_EQ(std::vector<int>({p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin}),
              std::vector<int>({1080, 1080, 1080 + 1540, 1080}));
    // Both frames at the top, 4140 twips wide, one over the other, clear of the buttons.
    EXPECT_EQ(p.Frame1->geometry(), p.Frame2->geometry());
    EXPECT_EQ(p.Frame1->width(), 276);
    EXPECT_LT(p.Frame1->geometry().bottom(), p.print->y());
    EXPECT_LT(p.Frame1->y(), 10);
    // Every control inside its frame, and the pictures beside their choices.
    for (QWidget* w : std::initializer_list<QWidget*>{p.samplesOnly, p.samplesAndInfo, p.only_ppv_zx, p.Picture1,
                                                      p.Picture2, p.Picture4, p.channel, p.bold, p.cursor, p.printzoom})
        EXPECT_TRUE(p.Frame1->rect().contains(w->geometry())) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{p.fft_all, p.fft_sel, p.Picture3})
        EXPECT_TRUE(p.Frame2->rect().contains(w->geometry())) << w->objectName().toStdString();
    // Each layout's picture left of its choice and centred on it, the three one under the other.
    const std::pair<QWidget*, QWidget*> besides[] = {
        {p.Picture1, p.samplesOnly}, {p.Picture2, p.samplesAndInfo}, {p.Picture4, p.only_ppv_zx}};
    for (const auto& [picture, option] : besides) {
        SCOPED_TRACE(option->objectName().toStdString());
        EXPECT_LT(picture->geometry().right(), option->x());
        EXPECT_NEAR(picture->geometry().center().y(), option->geometry().center().y(), 1);
    }
    EXPECT_LT(p.Picture1->geometry().bottom(), p.Picture2->y());
    EXPECT_LT(p.Picture2->geometry().bottom(), p.Picture4->y());
}

TEST_F(PrintOptionsTest, ChoicesReachTheProgramAsData)
{
    options_::settings().setChannelStates({1, 2, 0, 1});
    eventData.channelOff = {false, true, false, false};
    preview& p = Form<preview>::get();
    EXPECT_EQ(printChoices(), p.choices());
    EXPECT_EQ(printChoices().channelOn, (std::array<int, 4>{1, 2, 0, 1}));
    // A greyed box is not a printed channel.
    EXPECT_TRUE(printChoices().isChannelSelected(0));
    EXPECT_FALSE(printChoices().isChannelSelected(1));
    EXPECT_FALSE(printChoices().isChannelSelected(2));
    EXPECT_EQ(printChoices().penUnit, p.vp.penUnit());
    EXPECT_EQ(printChoices().gapUnit, p.vp.gapUnit());
    EXPECT_EQ(printChoices().fft_sel, 0);

    p.samplesAndInfo->click();
    EXPECT_EQ(printChoices().layout, PageLayout::samplesAndInfo);
    p.only_ppv_zx->click();
    EXPECT_EQ(printChoices().layout, PageLayout::only_ppv_zx);
    p.bold->setChecked(true);
    p.printzoom->setChecked(true);
    EXPECT_TRUE(printChoices().bold);
    EXPECT_TRUE(printChoices().printzoom);
    EXPECT_FALSE(printChoices().cursor);
    p.channelOn[2]->click();
    EXPECT_EQ(printChoices().channelOn[2], 1);
    // The list holds 1, 3 and 4 (channel 2 is off): its second entry is channel 3.
    p.fft_sel->setCurrentIndex(1);
    EXPECT_EQ(printChoices().fft_sel, 2);
    p.fft_sel->clear();
    EXPECT_EQ(printChoices().fft_sel, -1);
    p.fft_all->click();
    EXPECT_TRUE(printChoices().fft_all);
    EXPECT_FALSE(p.fft_sel->isEnabled());
}

TEST_F(PrintOptionsTest, WaveformPrintCaptionsAndTheLayoutChoice)
{
    options_::settings().setChannelStates({1, 0, 1, 1});  // after the start-up tables, which set group 1
    eventData.channelGroup = 2;
    preview& p = Form<preview>::get();
    p.only_ppv_zx->click();
    EXPECT_FALSE(p.bold->isEnabled());
    EXPECT_FALSE(p.cursor->isEnabled());
    EXPECT_FALSE(p.printzoom->isEnabled());
    p.channelOn[1]->setValue(1);
    whileOpen(
        p, [&] { p.call_non_fft_print(); },
        [&] {
            EXPECT_TRUE(p.isModal());
            EXPECT_TRUE(p.Frame1->isVisible());
            EXPECT_FALSE(p.Frame2->isVisible());
            EXPECT_FALSE(p.fftPrint);
            // The next File > Print: samples only, the three boxes enabled again, the channels as the options have
            // them.
            EXPECT_TRUE(p.samplesOnly->isChecked());
            EXPECT_TRUE(p.bold->isEnabled());
            EXPECT_TRUE(p.cursor->isEnabled());
            EXPECT_TRUE(p.printzoom->isEnabled());
            QStringList captions;
            for (ChannelBox* box : p.channelOn)
                captions << box->text();
            EXPECT_EQ(captions, QStringList({"5", "6", "7", "8"}));
            EXPECT_EQ(p.channelOn[1]->value(), 0);
            EXPECT_EQ(printChoices().layout, PageLayout::samplesOnly);
            EXPECT_FALSE(printChoices().fftPrint);
            save(p, "waveform");
        });
}

TEST_F(PrintOptionsTest, SpectrumChoiceListsTheChannelsThatAreNotOff)
{
    eventData.channelOff = {true, false, false, false};
    preview& p = Form<preview>::get();
    // The spectrum window's print button.
    whileOpen(
        p, [&] { printingWindows::showSpectrumPrint(); },
        [&] {
            QStringList entries;
            for (int i = 0; i < p.fft_sel->count(); ++i)
                entries << p.fft_sel->itemText(i);
            EXPECT_EQ(entries, QStringList({"2", "3", "4"}));
            EXPECT_EQ(p.fft_sel->currentIndex(), 0);
            EXPECT_EQ(printChoices().fft_sel, 1);  // channel 2
            EXPECT_TRUE(printChoices().fftPrint);
            save(p, "spectrum");
        });
}

TEST_F(PrintOptionsTest, OnlyShowingAndThePreviewClosingRefillTheSpectrumList)
{
    preview& p = Form<preview>::get();
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    p.fft_sel->setCurrentIndex(2);

    // A message box of the dialog closes: the window is activated again, and nothing is refilled.
    p.channelOn[0]->setValue(1);
    for (int i = 1; i < 4; ++i)
        p.channelOn[i]->setValue(0);
    p.channelOn[0]->click();
    EXPECT_EQ(messageTexts(), QStringList({"At least one channel must be on."}));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&p, &activate);
    QApplication::setActiveWindow(&p);
    QApplication::processEvents();
    EXPECT_EQ(p.fft_sel->currentIndex(), 2);
    EXPECT_EQ(printChoices().fft_sel, 2);

    // The preview window over it closes: the dialog's activation refills the list and keeps the spectrum chosen,
    // the one the preview showed; with that channel off since, the first entry.
    preview_form& f = Form<preview_form>::get();
    f.show();
    f.close_Click();
    EXPECT_EQ(p.fft_sel->currentIndex(), 2);
    EXPECT_EQ(printChoices().fft_sel, 2);
    eventData.channelOff[2] = true;
    Form<preview_form>::get().show();
    Form<preview_form>::get().close_Click();
    EXPECT_EQ(p.fft_sel->count(), 3);
    EXPECT_EQ(p.fft_sel->currentIndex(), 0);
    EXPECT_EQ(printChoices().fft_sel, 0);
}

TEST_F(PrintOptionsTest, DrawFramesALabelAndNothingElse)
{
    preview& p = Form<preview>::get();
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QLabel label("A");
    {
        QPainter painter(&image);
        p.draw(&label, painter, 10, 5, 50, 30);
        p.draw(p.print, painter, 0, 0, 59, 39);  // not a label: nothing
    }
    EXPECT_EQ(image.pixelColor(10, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(30, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(59, 39), QColor(Qt::white));
    {
        // -1 stands for the target's corners.
        QPainter painter(&image);
        p.draw(&label, painter, -1, 7, -1, 7);
    }
    EXPECT_EQ(image.pixelColor(0, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(59, 39), QColor(Qt::black));
}

}  // namespace
