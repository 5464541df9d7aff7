/*
 * Builds the dialog's controls and turns their state into one PrintChoices record that printing
 * and the preview window read. The constructor makes the controls first and connects their change
 * signals last; from then on a changed choice runs storeChoices, which rebuilds the whole record
 * through choices(). Form_Load sets the spectrum list, device units, margins and channel boxes,
 * and Form_Activate refreshes the list at each showing. Fields without a signal, such as fftPrint
 * and penUnit, reach the record only at the next storeChoices, so code that sets them has to call
 * it afterwards.
 */
#include "viewer/printing/preview.h"

#include "platform/objectname.h"
#include "platform/printerdialog.h"
#include "platform/twips.h"
#include "platform/ui.h"
#include "platform/vberror.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/printing/layoutpicture.h"
#include "viewer/printing/preview_form.h"
#include "viewer/printing/printout.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/language_.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>

namespace {

// Geometry in twips, placed in whole pixels.
QRect pixels(int x, int y, int w, int h)
{
    return QRect(twips::toPixels(x), twips::toPixels(y), twips::toPixels(w), twips::toPixels(h));
}

// Where the controls sit, in twips: both frames at the top, one over the other, and inside the waveform frame
// the layout choices with their pictures at the left, the channels and the line choices at the right.
constexpr int frameLeft = (preview::clientWidth - preview::frameWidth) / 2;
constexpr int frameTop = 60;
// 2040 - 120 = 1920, so the frame ends at 1980 and leaves the same 60 twips above the buttons as
// above itself.
constexpr int frameHeight = preview::buttonTop - 2 * frameTop;
// The third row starts at 240 + 2 * 540 = 1320 and its picture ends at 1770, inside the frame's
// 1920; a fourth row would not fit.
constexpr int rowHeight = 540;
constexpr int firstRow = 240;
constexpr int pictureLeft = 90, pictureWidth = 270, pictureHeight = 450;
constexpr int optionLeft = 390, optionWidth = 1680;
constexpr int rightColumn = 2100, rightWidth = 2010;

}  // namespace

preview::preview()
{
    setObjectName(QStringLiteral("preview"));
    vp.setMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(twips::toPixels(clientWidth), twips::toPixels(clientHeight));
    // The small dialog font of its size, so that every caption fits its place.
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);

    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    Frame1->setGeometry(pixels(frameLeft, frameTop, frameWidth, frameHeight));
    // Each entry holds references to the member pointers, so the loop below fills the members
    // themselves although the table is const.
    const struct {
        QRadioButton*& option;
        LayoutPicture*& picture;
        const char* name;
        const char* pictureName;
        const char* caption;
        render::LayoutSketch kind;
    } layouts[] = {
        {samplesOnly, Picture1, "samplesOnly", "Picture1", "Samples", render::LayoutSketch::samplesOnly},
        {samplesAndInfo, Picture2, "samplesAndInfo", "Picture2", "Samples, PPV/ZX",
         render::LayoutSketch::samplesAndInfo},
        {only_ppv_zx, Picture4, "only_ppv_zx", "Picture4", "PPV/ZX", render::LayoutSketch::onlyPpvZx},
    };
    int row = 0;
    for (const auto& l : layouts) {
        const int y = firstRow + row++ * rowHeight;
        l.picture = named(new LayoutPicture(l.kind, Frame1), QString::fromLatin1(l.pictureName));
        l.picture->setGeometry(pixels(pictureLeft, y, pictureWidth, pictureHeight));
        l.option = named(new QRadioButton(QString::fromLatin1(l.caption), Frame1), QString::fromLatin1(l.name));
        // The button is 360 high beside a picture of 450, so an offset of 45 centres it on the
        // picture.
        l.option->setGeometry(pixels(optionLeft, y + (pictureHeight - 360) / 2, optionWidth, 360));
    }
    channel = named(new QGroupBox(QStringLiteral("Channels"), Frame1), QStringLiteral("channel"));
    channel->setGeometry(pixels(rightColumn, 180, rightWidth, 720));
    for (int i = 0; i < 4; ++i) {
        channelOn[i] = named(new ChannelBox(QString::number(i + 1), channel), QStringLiteral("channelOn(%1)").arg(i));
        channelOn[i]->setGeometry(pixels(120 + i * 465, 300, 435, 330));
        channelOn[i]->setValue(1);
        connect(channelOn[i], &QCheckBox::clicked, this, [this, i] { channelOn_Click(i); });
    }
    bold = named(new QCheckBox(QStringLiteral("Bold"), Frame1), QStringLiteral("bold"));
    cursor = named(new QCheckBox(QStringLiteral("Cursor"), Frame1), QStringLiteral("cursor"));
    printzoom = named(new QCheckBox(QStringLiteral("Zoomed"), Frame1), QStringLiteral("printzoom"));
    int checkRow = 0;
    for (QCheckBox* box : {bold, cursor, printzoom})
        box->setGeometry(pixels(rightColumn, 1020 + checkRow++ * 300, rightWidth, 300));
    // Checked before the toggled signals are connected, so this initial choice does not store a
    // record while the constructor still has controls to create.
    samplesOnly->setChecked(true);

    Frame2 = named(new QGroupBox(this), QStringLiteral("Frame2"));
    // Both frames take the same place, so one has to be hidden whenever the other is shown.
    Frame2->setGeometry(Frame1->geometry());
    Picture3 = named(new LayoutPicture(render::LayoutSketch::fourSpectra, Frame2), QStringLiteral("Picture3"));
    Picture3->setGeometry(pixels(pictureLeft, firstRow, 600, 450));
    fft_all = named(new QCheckBox(QStringLiteral("All"), Frame2), QStringLiteral("fft_all"));
    fft_all->setGeometry(pixels(900, firstRow, 1800, 300));
    fft_sel = named(new QComboBox(Frame2), QStringLiteral("fft_sel"));
    fft_sel->setGeometry(pixels(900, firstRow + 420, 900, 330));
    fft_sel->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    Frame2->hide();

    print = named(new QPushButton(QStringLiteral("Print"), this), QStringLiteral("print"));
    Command2 = named(new QPushButton(QStringLiteral("Preview"), this), QStringLiteral("Command2"));
    cancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cancel"));
    int column = 0;
    for (QPushButton* button : {print, Command2, cancel})
        button->setGeometry(pixels(buttonLefts[column++], buttonTop, buttonWidth, buttonHeight));
    print->setDefault(true);

    connect(print, &QPushButton::clicked, this, &preview::print_Click);
    connect(Command2, &QPushButton::clicked, this, &preview::Command2_Click);
    connect(cancel, &QPushButton::clicked, this, &preview::cancel_Click);
    connect(fft_all, &QCheckBox::clicked, this, &preview::fft_all_Click);
    connect(only_ppv_zx, &QRadioButton::clicked, this, &preview::only_ppv_zx_Click);
    connect(samplesOnly, &QRadioButton::clicked, this, &preview::samplesOnly_Click);
    connect(samplesAndInfo, &QRadioButton::clicked, this, &preview::samplesAndInfo_Click);

    // Every change of a choice, by the user or by code, reaches the program's print choices.
    for (QRadioButton* option : {samplesOnly, samplesAndInfo, only_ppv_zx})
        connect(option, &QRadioButton::toggled, this, &preview::storeChoices);
    // The casts give the list a single element type; ChannelBox and QCheckBox pointers mixed would
    // not compile in this loop.
    for (QCheckBox* box : {static_cast<QCheckBox*>(channelOn[0]), static_cast<QCheckBox*>(channelOn[1]),
                           static_cast<QCheckBox*>(channelOn[2]), static_cast<QCheckBox*>(channelOn[3]), bold, cursor,
                           printzoom, fft_all})
        connect(box, &QCheckBox::stateChanged, this, &preview::storeChoices);
    connect(fft_sel, &QComboBox::currentIndexChanged, this, &preview::storeChoices);
}

void preview::fillSpectrumChoice()
{
    // Clearing the list and adding its first entry both change the current index, so once
    // connected each refill stores choices on the way: first with fft_sel -1, then with the first
    // listed channel. Callers that want another entry select it afterwards.
    fft_sel->clear();
    for (int i = 0; i < 4; ++i)
        if (!viewerSession().event().channelOff[i])
            fft_sel->addItem(QString::number(i + 1));
}

void preview::Form_Load()
{
    fft_sel->setCurrentIndex(0);
    const bool analysis = WithOrWithoutAnalysis::withAnalysis();
    Picture3->setVisible(analysis);
    fft_all->setVisible(analysis);
    fft_sel->setVisible(analysis);
    if (analysis)
        fillSpectrumChoice();
    language_::setPreviewTexts();
    // Read before the storeChoices at the end, because choices() copies both units and no signal
    // reports a change of them.
    penUnit = vp.penUnit();
    gapUnit = vp.gapUnit();
    leftMargin = vp.marginLeft();
    rightMargin = vp.marginRight();
    bottomMargin = vp.marginBottom();
    // The extra 1540 twips are the header's room: a device margin of 1080 puts the top at 2620.
    topMargin = vp.marginTop() + 1540;
    const OptionSettings& store = options_::settings();
    for (int i = 0; i < 4; ++i)
        channelOn[i]->setValue(store.channelOnValue(i));
    storeChoices();
}

void preview::Form_Activate()
{
    // isHidden asks about the list's own flag, not whether it is on screen. While Frame2 is hidden
    // for a waveform print, the list is therefore still refreshed if Form_Load left it shown.
    if (!fft_sel->isHidden()) {
        // The list follows the channels now off, but keeps the spectrum chosen while it is still listed: closing
        // the preview activates the dialog again, and Print must then print the page the preview showed.
        const QString chosen = fft_sel->currentText();
        fillSpectrumChoice();
        // findText gives -1 when the chosen channel is no longer listed, and the first entry is
        // taken instead. With channel 1 off and "3" chosen, the list is 2, 3, 4 and index 1 is
        // selected.
        fft_sel->setCurrentIndex(std::max(0, fft_sel->findText(chosen)));
    }
    enable_freq_plott();
    storeChoices();
}

void preview::call_non_fft_print()
{
    Frame1->show();
    Frame2->hide();
    fftPrint = false;
    samplesOnly->setChecked(true);
    // Checking the button by code raises toggled but not clicked, so the handler is called
    // directly to enable the line choices that an earlier PPV/ZX choice may have disabled.
    samplesOnly_Click();
    const OptionSettings& store = options_::settings();
    for (int i = 0; i < 4; ++i) {
        // Captions count through the channel groups: group 1 shows 1 to 4, group 2 shows 5 to 8.
        // The index i stays 0 to 3 in both.
        channelOn[i]->setText(QString::number(i + 1 + 4 * (viewerSession().event().channelGroup - 1)));
        channelOn[i]->setValue(store.channelOnValue(i));
    }
    storeChoices();
    // Blocks until the dialog closes, so everything has to be set and stored before it; the
    // showing then runs Form_Activate through showEvent.
    exec();
}

void preview::draw(const QObject* ctrl, QPainter& target, int x, int y, int x2, int y2)
{
    const auto* label = qobject_cast<const QLabel*>(ctrl);
    if (!label)
        return;
    // Only x and x2 are tested: a -1 there replaces y or y2 as well, whatever was passed for them.
    if (x == -1)
        x = y = 0;
    if (x2 == -1) {
        // The last pixel is one less than the size: a target 800 wide gives x2 = 799.
        x2 = target.device()->width() - 1;
        y2 = target.device()->height() - 1;
    }
    target.drawLine(x, y, x2, y);
    target.drawLine(x2, y, x2, y2);
    target.drawLine(x2, y2, x, y2);
    target.drawLine(x, y2, x, y);
    target.drawText(QRect(x, y, std::max(0, x2 - x), std::max(0, y2 - y)), Qt::AlignLeft | Qt::AlignTop, label->text());
}

PrintChoices preview::choices() const
{
    PrintChoices c;
    c.fftPrint = fftPrint;
    // Samples alone is the fallback, so the record has a valid layout even if no button is
    // checked.
    c.layout = samplesAndInfo->isChecked() ? PageLayout::samplesAndInfo
               : only_ppv_zx->isChecked()  ? PageLayout::only_ppv_zx
                                           : PageLayout::samplesOnly;
    for (int i = 0; i < 4; ++i)
        c.channelOn[std::size_t(i)] = channelOn[i]->value();
    c.bold = bold->isChecked();
    c.cursor = cursor->isChecked();
    c.printzoom = printzoom->isChecked();
    c.fft_all = fft_all->isChecked();
    // The entry's text is used, not its index, because channels that are off are missing from the
    // list. With channel 1 off, index 0 reads "2" and gives channel 1, counted from zero; an empty
    // list gives -1.
    c.fft_sel = fft_sel->currentIndex() >= 0 ? fft_sel->currentText().toInt() - 1 : -1;
    c.penUnit = penUnit;
    c.gapUnit = gapUnit;
    return c;
}

void preview::storeChoices()
{
    printChoices() = choices();
}

void preview::channelOn_Click(int i)
{
    if (channelOn[i]->value() != 0)
        return;
    // Only the value 1 counts as on, so a greyed box does not keep the last checked one from being
    // restored.
    for (int j = 0; j < 4; ++j)
        if (j != i && channelOn[j]->value() == 1)
            return;
    // Set back before the message opens. The user's click has already stored a record without this
    // channel, and this change stores it again with the channel on.
    channelOn[i]->setValue(1);
    ui::message(
        ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("option"), QStringLiteral("errChannelOn")));
}

void preview::fft_all_Click()
{
    // The disabled list keeps its entry, and choices() still reports it beside fft_all.
    fft_sel->setEnabled(!fft_all->isChecked());
}

void preview::only_ppv_zx_Click()
{
    // Disabling leaves the check marks alone, so they are still stored and are back in use when a
    // layout with samples is clicked.
    cursor->setEnabled(false);
    printzoom->setEnabled(false);
    bold->setEnabled(false);
}

void preview::samplesOnly_Click()
{
    cursor->setEnabled(true);
    printzoom->setEnabled(true);
    bold->setEnabled(true);
}

void preview::samplesAndInfo_Click()
{
    samplesOnly_Click();
}

void preview::cancel_Click()
{
    close();
}

void preview::print_Click()
{
    // Leaving the printer dialog without a choice returns here, before anything is printed or
    // closed.
    if (!ui::choosePrinter(vp, QStringLiteral("Print"),
                           ui::printerNoSelection | ui::printerNoPageNumbers | ui::printerReturnDevice, this))
        return;
    try {
        // Declared inside the try block, so it is destroyed before the handler below shows its
        // message.
        const ui::BusyPointer busy;
        vp.setPreview(false);
        // Paints the dialog at once, since the printing that follows keeps the event loop from
        // doing it.
        repaint();
        printing::printCurrentChoices();
    } catch (const vb::Error& e) {
        // A printout that never came out must not look like one that did.
        ui::message(ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("preview"),
                                          QStringLiteral("ePrintoutNotMade")) +
                        QStringLiteral("\r\n") + e.description(),
                    {}, ui::Icon::Exclamation);
        // Skips the close, so the dialog stays open with its choices for another try.
        return;
    }
    close();
}

void preview::Command2_Click()
{
    Form<preview_form>::get().exec();
}

void preview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A showing by the window system, such as a restore from the task bar, is spontaneous and must
    // not refill the spectrum list.
    if (!e->spontaneous())
        Form_Activate();
}

void preview::closeEvent(QCloseEvent* e)
{
    // The base class's closeEvent is not called: it would call reject, which here calls close
    // again.
    e->accept();
    // Put off because this handler, and often the click handler that called close, is still
    // running on the dialog.
    Form<preview>::unloadLater();
}

void preview::reject()
{
    // Escape arrives here. QDialog's own reject would only hide the dialog, without the closeEvent
    // that unloads it.
    close();
}
