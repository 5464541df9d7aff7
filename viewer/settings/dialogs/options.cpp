/*
 * Edits the shared option settings in a dialog of three pages, where a change takes effect in the
 * settings at once and not only on OK. The constructor builds the controls; Form_Load fills their
 * lists, registers showSettings as the settings' listener, shows the settings and only then
 * connects the edits. Values flow from a control through the slots of connectEdits into the
 * settings, and back through showSettings, which sets showing_ so that those slots ignore the
 * signals it causes. Apply sets the language, saves the settings and announces the new look;
 * Cancel reads the settings in again.
 */
#include "viewer/settings/dialogs/options.h"

#include "platform/colordialog.h"
#include "platform/objectname.h"
#include "platform/ui.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/dialogs/colorswatch.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/language_.h"
#include "viewer/settings/options_.h"
#include "viewer/session/viewersession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Gives the object name of one control of a channel array: "bkColor" and 2 become "bkColor(2)".
QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

}  // namespace

options::options()
{
    setObjectName(QStringLiteral("options"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* outer = new QVBoxLayout(this);
    SSTab1 = named(new QTabWidget(this), QStringLiteral("SSTab1"));
    outer->addWidget(SSTab1);
    auto* general = new QWidget;
    auto* graphic = new QWidget;
    auto* scale = new QWidget;
    SSTab1->addTab(general, QStringLiteral("General"));
    SSTab1->addTab(graphic, QStringLiteral("Graphic"));
    SSTab1->addTab(scale, QStringLiteral("Scale Mode"));
    // The pages come before the connections below, which use defaultColors and sameColor, both
    // created by buildGraphicPage.
    buildGeneralPage(general);
    buildGraphicPage(graphic);
    buildScalePage(scale);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("ok"));
    cancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cancel"));
    apply = named(new QPushButton(QStringLiteral("Apply"), this), QStringLiteral("apply"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    outer->addLayout(buttons);
    // A QDialog makes push buttons auto-default; switched off, the Return key in another control
    // does not press one of them.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    apply->setAutoDefault(false);

    connect(ok, &QPushButton::clicked, this, &options::ok_Click);
    connect(cancel, &QPushButton::clicked, this, &options::cancel_Click);
    connect(apply, &QPushButton::clicked, this, &options::apply_Click);
    connect(defaultColors, &QPushButton::clicked, this, &options::defaultColors_Click);
    connect(sameColor, &QPushButton::clicked, this, &options::sameColor_Click);
}

void options::buildGeneralPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    languageFrame = named(new QGroupBox(QStringLiteral("Language"), page), QStringLiteral("languageFrame"));
    auto* lf = new QVBoxLayout(languageFrame);
    languageList = named(new QListWidget(languageFrame), QStringLiteral("languageList"));
    lf->addWidget(languageList);
    languageList->setMaximumHeight(160);
    layout->addWidget(languageFrame);

    Frame2 = named(new QGroupBox(QStringLiteral("Printer data reduction"), page), QStringLiteral("Frame2"));
    auto* f2 = new QVBoxLayout(Frame2);
    printerDataReduction = named(new QComboBox(Frame2), QStringLiteral("printerDataReduction"));
    f2->addWidget(printerDataReduction);
    layout->addWidget(Frame2);
    layout->addStretch();

    // Present but without effect, as in every earlier version of the dialog.
    saveSettings = named(new QCheckBox(QStringLiteral("Save in  (.ini) file."), page), QStringLiteral("saveSettings"));
    saveSettings->setChecked(true);
    saveSettings->hide();
    printFrame = named(new QGroupBox(QStringLiteral("Print"), page), QStringLiteral("printFrame"));
    auto* pf = new QGridLayout(printFrame);
    // Although its frame is hidden below, this box still carries a setting: showSettings sets it
    // and connectEdits stores its changes.
    printInColor = named(new QCheckBox(QStringLiteral("Print in color"), printFrame), QStringLiteral("printInColor"));
    printWideCheck = named(new QCheckBox(QStringLiteral("Wide lines"), printFrame), QStringLiteral("printWideCheck"));
    lineWidthLabel = named(new QLabel(QStringLiteral("Line width"), printFrame), QStringLiteral("lineWidthLabel"));
    lineWidth = named(new QLineEdit(QStringLiteral("123"), printFrame), QStringLiteral("lineWidth"));
    pf->addWidget(printInColor, 0, 0);
    pf->addWidget(printWideCheck, 0, 1);
    pf->addWidget(lineWidthLabel, 1, 0);
    pf->addWidget(lineWidth, 1, 1);
    // Hiding the frame hides the controls inside it as well, and neither it nor the other hidden
    // controls are added to the page's layout.
    printFrame->hide();
    generateLanguageTemplateFile = named(new QPushButton(QStringLiteral("Generate language template file"), page),
                                         QStringLiteral("generateLanguageTemplateFile"));
    generateLanguageTemplateFile->hide();
}

void options::buildGraphicPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    Frame1 = named(new QGroupBox(page), QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(Frame1);
    for (int i = 0; i < 4; ++i) {
        channelFrame[i] =
            named(new QGroupBox(QStringLiteral("Channel %1").arg(i + 1), Frame1), indexed("channelFrame", i));
        auto* g = new QGridLayout(channelFrame[i]);
        // The table holds references to the member arrays, so the loop below fills the members
        // themselves. A further colour needs a row here, one in connectEdits, and its lines in
        // showSettings, defaultColors_Click and sameColor_Click.
        const struct {
            std::array<QLabel*, 4>& label;
            const char* labelName;
            const char* text;
            std::array<ColorSwatch*, 4>& swatch;
            const char* swatchName;
        } rows[] = {
            {backColorLabel, "backColorLabel", "Back color", bkColor, "bkColor"},
            {cursorColorLabel, "cursorColorLabel", "Cursor color", cursorColor, "cursorColor"},
            {gridColorLabel, "gridColorLabel", "Grid color", gridColor, "gridColor"},
            {sampleColorLabel, "sampleColorLabel", "Sample color", sampleColor, "sampleColor"},
            {refColorLabel, "refColorLabel", "Ref. color", refColor, "refColor"},
        };
        int r = 0;
        for (const auto& row : rows) {
            row.label[i] = named(new QLabel(QString::fromLatin1(row.text), channelFrame[i]), indexed(row.labelName, i));
            row.swatch[i] = named(new ColorSwatch(channelFrame[i]), indexed(row.swatchName, i));
            g->addWidget(row.label[i], r, 0);
            g->addWidget(row.swatch[i], r, 1);
            // The click comes long after the table is gone, so the lambda takes a copy of the
            // pointer and no reference to the row.
            ColorSwatch* swatch = row.swatch[i];
            connect(swatch, &ColorSwatch::clicked, this, [this, swatch] { chooseColour(swatch); });
            ++r;
        }
        // Two frames to a row: index 2, the third channel, goes to row 1, column 0.
        grid->addWidget(channelFrame[i], i / 2, i % 2);
    }
    layout->addWidget(Frame1);

    auto* bottom = new QHBoxLayout;
    drawStyleFrame = named(new QGroupBox(QStringLiteral("Drawing style"), page), QStringLiteral("drawStyleFrame"));
    auto* ds = new QVBoxLayout(drawStyleFrame);
    lines = named(new QRadioButton(QStringLiteral("Lines"), drawStyleFrame), QStringLiteral("lines"));
    pixels = named(new QRadioButton(QStringLiteral("Pixels"), drawStyleFrame), QStringLiteral("pixels"));
    ds->addWidget(lines);
    ds->addWidget(pixels);
    lines->setChecked(true);
    bottom->addWidget(drawStyleFrame);
    auto* colourButtons = new QVBoxLayout;
    sameColor = named(new QPushButton(QStringLiteral("Assign color of channel 1 to all channels"), page),
                      QStringLiteral("sameColor"));
    defaultColors =
        named(new QPushButton(QStringLiteral("Return to default colors"), page), QStringLiteral("defaultColors"));
    sameColor->setAutoDefault(false);
    defaultColors->setAutoDefault(false);
    colourButtons->addWidget(sameColor);
    colourButtons->addWidget(defaultColors);
    colourButtons->addStretch();
    bottom->addLayout(colourButtons);
    layout->addLayout(bottom);
    layout->addStretch();
}

void options::buildScalePage(QWidget* page)
{
    auto* layout = new QHBoxLayout(page);
    for (int i = 0; i < 4; ++i) {
        channelScaleFrame[i] =
            named(new QGroupBox(QStringLiteral("Channel %1").arg(i + 1), page), indexed("channelScaleFrame", i));
        auto* v = new QVBoxLayout(channelScaleFrame[i]);
        channelOn[i] = named(new ChannelBox(QStringLiteral("On"), channelScaleFrame[i]), indexed("channelOn", i));
        channelOn[i]->setValue(1);
        v->addWidget(channelOn[i]);
        scaleFrame[i] =
            named(new QGroupBox(QStringLiteral("Amplitude scale"), channelScaleFrame[i]), indexed("scaleFrame", i));
        auto* sf = new QVBoxLayout(scaleFrame[i]);
        // Radio buttons with the same parent exclude each other, so a frame of its own for each
        // channel keeps the channels' modes independent.
        auto_[i] = named(new QRadioButton(QStringLiteral("Auto"), scaleFrame[i]), indexed("auto", i));
        manual[i] = named(new QRadioButton(QStringLiteral("Manual"), scaleFrame[i]), indexed("manual", i));
        normalize[i] = named(new QRadioButton(QStringLiteral("Normalize"), scaleFrame[i]), indexed("normalize", i));
        sf->addWidget(auto_[i]);
        sf->addWidget(manual[i]);
        sf->addWidget(normalize[i]);
        v->addWidget(scaleFrame[i]);
        main[i] = named(new QLabel(QStringLiteral("Main"), channelScaleFrame[i]), indexed("main", i));
        manualScale[i] = named(new QComboBox(channelScaleFrame[i]), indexed("manualScale", i));
        frq[i] = named(new QLabel(QStringLiteral("Frq"), channelScaleFrame[i]), indexed("frq", i));
        manualScaleFrq[i] = named(new QComboBox(channelScaleFrame[i]), indexed("manualScaleFrq", i));
        v->addWidget(main[i]);
        v->addWidget(manualScale[i]);
        v->addWidget(frq[i]);
        v->addWidget(manualScaleFrq[i]);
        v->addStretch();
        layout->addWidget(channelScaleFrame[i]);

        // Set before the toggled signals are connected, so modeChanged does not run yet; the two
        // scale boxes are disabled by hand to match the automatic mode.
        auto_[i]->setChecked(true);
        manualScale[i]->setEnabled(false);
        manualScaleFrq[i]->setEnabled(false);
        for (QRadioButton* mode : {auto_[i], manual[i], normalize[i]})
            connect(mode, &QRadioButton::toggled, this, [this, i](bool on) {
                // A change of mode toggles two buttons, the one left and the one chosen; acting
                // only on the chosen one runs modeChanged once.
                if (on)
                    modeChanged(i);
            });
        // clicked comes from the user's click and not from setValue, so showing stored settings
        // never starts the check for the last channel that is on.
        connect(channelOn[i], &QCheckBox::clicked, this, [this, i] { channelOn_Click(i); });
    }
}

options::~options()
{
    // The listener captures this dialog and must not outlive it, so an empty one takes its place.
    // Form_Load is what sets listening_.
    if (listening_)
        listening_->setListener({});
}

void options::Form_Load()
{
    Global::globalInit();
    // optionIniPath follows the program folder (options_::optionIniPath).
    printerDataReduction->clear();
    // The position in this list is what the settings store, and it has the order reductionFactor
    // expects: 0 for every sample, then 1 %, 2 % and 5 %. Reordering the texts would change the
    // meaning of stored choices.
    printerDataReduction->addItems({QStringLiteral("Maximal resolution"), QStringLiteral("max 1% deviation"),
                                    QStringLiteral("max 2% deviation"), QStringLiteral("max 5% deviation")});
    printerDataReduction->setCurrentIndex(1);
    for (int i = 0; i < 4; ++i) {
        for (double v : Global::preferredValues) {
            // Fifteen significant digits keep the binary rounding of a double out of the text: 0.1
            // is listed as 0.1.
            const QString text = QString::number(v, 'g', 15);
            manualScale[i]->addItem(text);
            manualScaleFrq[i]->addItem(text);
        }
        if (manualScaleFrq[i]->currentIndex() < 0)
            manualScaleFrq[i]->setCurrentIndex(0);
    }
    language_::setOptionsTexts();
    // The first use of the settings reads "option.ini".
    listening_ = &options_::settings();
    listening_->setListener([this] { showSettings(); });
    // The lists are filled by now, as an index can be selected only in a box that has the entry.
    // The edits are connected after this, so filling and first showing write nothing into the
    // settings.
    showSettings();
    connectEdits();

    languageList->clear();
    const QStringList names =
        QDir(ini::languageFolder()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        languageList->addItem(name);
        // The row just added is selected when it is the current language file, upper and lower
        // case being equal. If no name matches, no row is selected here, a case apply_Click allows
        // for.
        if (Global::sameTextIgnoreCase(name, ini::state().languageFile))
            languageList->setCurrentRow(languageList->count() - 1);
    }
}

void options::Form_Activate()
{
    // File and section are set first, because languageText below is given only the key. Reading at
    // every activation picks up a language or channel group changed while the dialog was hidden or
    // in the background.
    ini::setIniReadFile(ini::state().languageFilePath);
    ini::setIniReadSection(QStringLiteral("option"));
    for (int i = 0; i < 4; ++i) {
        // The number counts on through the groups of four: in group 2 the first frame is channel 1
        // + 4 * (2 - 1) = 5.
        const QString caption = ini::languageText(QStringLiteral("channel")) + QLatin1Char(' ') +
                                QString::number(i + 1 + 4 * (eventData.channelGroup - 1));
        channelFrame[i]->setTitle(caption);
        channelScaleFrame[i]->setTitle(caption);
    }
}

bool options::event(QEvent* e)
{
    // Show is included for a dialog that appears without being activated; the titles are then set
    // all the same.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Form_Activate();
    return QDialog::event(e);
}

void options::showSettings()
{
    const OptionSettings& s = options_::settings();
    // Setting a control fires its change signal. The slots of connectEdits drop it while this is
    // true; otherwise they would write into the very settings that s refers to and that are still
    // being read below.
    showing_ = true;
    printInColor->setChecked(s.printInColor);
    // A stored page that does not exist falls back to page 1, the graphic one: with three pages
    // both -1 and 3 do so.
    SSTab1->setCurrentIndex(s.tab >= 0 && s.tab < SSTab1->count() ? s.tab : 1);
    printerDataReduction->setCurrentIndex(s.printerDataReduction);
    (s.lines ? lines : pixels)->setChecked(true);
    for (std::size_t i = 0; i < 4; ++i) {
        const ChannelOptions& c = s.channel[i];
        bkColor[i]->setColour(c.bkColor);
        cursorColor[i]->setColour(c.cursorColor);
        gridColor[i]->setColour(c.gridColor);
        sampleColor[i]->setColour(c.sampleColor);
        refColor[i]->setColour(c.refColor);
        channelOn[i]->setValue(c.on);
        switch (c.scaleMode) {
        case graph::ScaleMode::manual: manual[i]->setChecked(true); break;
        case graph::ScaleMode::normalize: normalize[i]->setChecked(true); break;
        case graph::ScaleMode::automatic: auto_[i]->setChecked(true); break;
        }
        manualScale[i]->setCurrentIndex(c.manualScale);
        manualScaleFrq[i]->setCurrentIndex(c.manualScaleFrq);
        // Called directly, because a button that was already checked emits no toggled signal and
        // the scale boxes would keep their old enabled state.
        modeChanged(int(i));
    }
    showing_ = false;
}

void options::connectEdits()
{
    // Every edit goes into the settings at once, where the strips, the scales and the printing read it.
    auto edit = [this](auto change) {
        // Wraps a change into a slot that passes on whatever values the signal carries. The change
        // is captured by copy, since the slot lives on after this method returns, and the settings
        // are fetched anew at each edit.
        return [this, change](auto... value) {
            if (!showing_)
                change(options_::settings(), value...);
        };
    };
    connect(printInColor, &QCheckBox::toggled, this, edit([](OptionSettings& s, bool on) { s.printInColor = on; }));
    connect(SSTab1, &QTabWidget::currentChanged, this, edit([](OptionSettings& s, int page) { s.tab = page; }));
    connect(printerDataReduction, &QComboBox::currentIndexChanged, this,
            edit([](OptionSettings& s, int k) { s.printerDataReduction = k; }));
    // One connection is enough for the pair: choosing pixels unchecks lines, which stores false.
    connect(lines, &QRadioButton::toggled, this, edit([](OptionSettings& s, bool on) { s.lines = on; }));
    for (std::size_t i = 0; i < 4; ++i) {
        // Pointers to members let one loop connect all five colours, each swatch being paired with
        // the field it writes.
        const struct {
            ColorSwatch* swatch;
            int ChannelOptions::*colour;
        } swatches[] = {{bkColor[i], &ChannelOptions::bkColor},
                        {cursorColor[i], &ChannelOptions::cursorColor},
                        {gridColor[i], &ChannelOptions::gridColor},
                        {sampleColor[i], &ChannelOptions::sampleColor},
                        {refColor[i], &ChannelOptions::refColor}};
        // The field pointer is copied into the slot, as the table ends with this pass of the loop.
        for (const auto& w : swatches)
            connect(w.swatch, &ColorSwatch::colourChanged, this,
                    edit([i, colour = w.colour](OptionSettings& s, int bgr) { s.channel[i].*colour = bgr; }));
        ChannelBox* box = channelOn[i];
        // The value is asked from the box and not taken from the signal, because the numbers
        // differ: Qt counts partially checked as 1 and checked as 2, the settings on as 1 and
        // grayed as 2.
        connect(box, &QCheckBox::stateChanged, this,
                edit([i, box](OptionSettings& s, int) { s.channel[i].on = box->value(); }));
        const struct {
            QRadioButton* button;
            graph::ScaleMode mode;
        } modes[] = {{auto_[i], graph::ScaleMode::automatic},
                     {manual[i], graph::ScaleMode::manual},
                     {normalize[i], graph::ScaleMode::normalize}};
        for (const auto& m : modes)
            connect(m.button, &QRadioButton::toggled, this, edit([i, mode = m.mode](OptionSettings& s, bool on) {
                        // The button being switched off signals too; without this test it could
                        // store the mode just left.
                        if (on)
                            s.channel[i].scaleMode = mode;
                    }));
        // The settings hold the position in the list of preferred values, not the value itself.
        connect(manualScale[i], &QComboBox::currentIndexChanged, this,
                edit([i](OptionSettings& s, int k) { s.channel[i].manualScale = k; }));
        connect(manualScaleFrq[i], &QComboBox::currentIndexChanged, this,
                edit([i](OptionSettings& s, int k) { s.channel[i].manualScaleFrq = k; }));
    }
}

void options::modeChanged(int i)
{
    // The two scales can be chosen only in manual mode. Disabling the boxes keeps their selection,
    // so it is there again when manual mode returns.
    const bool enable = manual[i]->isChecked();
    manualScale[i]->setEnabled(enable);
    manualScaleFrq[i]->setEnabled(enable);
}

void options::apply_Click()
{
    // With no entry selected (the current file is not in the folder) the current language stays: an empty
    // name would make every later start report a missing language.
    if (QListWidgetItem* item = languageList->currentItem(); item && item->isSelected())
        ini::setLanguageFile(item->text());
    // Runs after the language file is set, so that the captions come from the newly chosen
    // language.
    language_::setMainTexts();
    // The PPV/ZX window, the print options and the preview are loaded, captioned and unloaded: a loaded one
    // starts afresh in the new language at its next use.
    language_::reloadForApply(language_::Window::extraGraph);
    language_::setOptionsTexts();
    language_::reloadForApply(language_::Window::preview);
    language_::reloadForApply(language_::Window::previewForm);

    // The edits are already in the settings, so nothing is collected from the controls before this
    // call.
    options_::writeinioption();
    // Sent last, when the language and the settings are both in place, so a view that redraws on
    // the signal finds the new state.
    viewerSession().lookHasChanged();
}

void options::ok_Click()
{
    apply_Click();
    hide();
}

void options::cancel_Click()
{
    // The edits reached the settings as they were made, so leaving the dialog is not enough to
    // drop them: the settings are read in again. What an earlier Apply wrote is therefore kept.
    options_::readinioption();
    hide();
}

void options::defaultColors_Click()
{
    for (int i = 0; i < 4; ++i) {
        // Only the swatches are set here; each one whose colour really changes emits
        // colourChanged, and the slot from connectEdits stores it.
        bkColor[i]->setColour(defaultBkColor);
        cursorColor[i]->setColour(defaultCursorColor);
        gridColor[i]->setColour(defaultGridColor);
        sampleColor[i]->setColour(defaultSampleColor);
        refColor[i]->setColour(defaultRefColor);
    }
}

void options::sameColor_Click()
{
    // Starts at 1, since index 0 is the channel the colours are taken from. They reach the
    // settings through the swatches' signals.
    for (int i = 1; i < 4; ++i) {
        bkColor[i]->setColour(bkColor[0]->colour());
        cursorColor[i]->setColour(cursorColor[0]->colour());
        gridColor[i]->setColour(gridColor[0]->colour());
        sampleColor[i]->setColour(sampleColor[0]->colour());
        refColor[i]->setColour(refColor[0]->colour());
    }
}

void options::chooseColour(ColorSwatch* swatch)
{
    // An empty result leaves the swatch and the setting as they are.
    if (const std::optional<int> picked = colordialog::choose(swatch->colour(), this))
        swatch->setColour(*picked);
}

void options::channelOn_Click(int i)
{
    // At least one channel has to stay on, so only a click that switched one off needs the check.
    if (channelOn[i]->value() == 1)
        return;
    // A grayed channel has the value 2 and does not count as on. If the second channel was the
    // only one on and is clicked off, the loop finds no other and the code below turns it on
    // again.
    for (int j = 0; j < 4; ++j)
        if (j != i && channelOn[j]->value() == 1)
            return;
    // The change of state also puts the 1 back into the settings, where the click had just stored
    // 0, and it does so before the message is shown.
    channelOn[i]->setValue(1);
    ui::message(
        ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("option"), QStringLiteral("errChannelOn")),
        QGuiApplication::applicationDisplayName());
}
