/*
 * Builds the operator window and keeps its source lists and boxes in step with the session's
 * chains through signal connections. Form_Load marks a new event; the next activation or show then
 * has the samples copied, remembers the stored channel switches and sets the source controls from
 * them. Clicks and list focus only move currentChain, the chain that later operator entries go to.
 * Closing runs the way back: samples, channel switches and toolbox button text are restored, and
 * the session's chains are emptied.
 */
#include "viewer/analysis/toolbox.h"

#include "platform/objectname.h"
#include "platform/ui.h"
#include "viewer/analysis/engine/macrofile.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/language_.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/viewerhooks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Gives the controls of an array names such as inCh(2).
QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}
const QStringList sourceChannels{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
}  // namespace

toolbox::toolbox()
{
    setObjectName(QStringLiteral("toolbox"));
    setWindowTitle(QStringLiteral("Toolbox"));
    auto* layout = new QGridLayout(this);

    macroFrame = named(new QGroupBox(QStringLiteral("Macro"), this), QStringLiteral("macroFrame"));
    auto* mf = new QHBoxLayout(macroFrame);
    macroList = named(new QComboBox(macroFrame), QStringLiteral("macroList"));
    new_ = named(new QPushButton(QStringLiteral("New"), macroFrame), QStringLiteral("new"));
    save = named(new QPushButton(QStringLiteral("Save"), macroFrame), QStringLiteral("save"));
    mf->addWidget(macroList, 1);
    mf->addWidget(new_);
    mf->addWidget(save);
    layout->addWidget(macroFrame, 0, 0, 1, 2);

    sourceFrame = named(new QGroupBox(QStringLiteral("Enabled source channels"), this), QStringLiteral("sourceFrame"));
    auto* sf = new QGridLayout(sourceFrame);
    appliedOpFrame = named(new QGroupBox(QStringLiteral("Applied operators"), this), QStringLiteral("appliedOpFrame"));
    auto* af = new QHBoxLayout(appliedOpFrame);
    interpolate = named(new QGroupBox(QStringLiteral("Interpolated max"), this), QStringLiteral("interpolate"));
    auto* inf = new QHBoxLayout(interpolate);
    for (int i = 0; i < 4; ++i) {
        inCh[i] = named(new QComboBox(sourceFrame), indexed("inCh", i));
        inCh[i]->addItems(sourceChannels);
        inCh[i]->setCurrentIndex(i);
        channelOn[i] = named(new QCheckBox(sourceFrame), indexed("channelOn", i));
        sf->addWidget(channelOn[i], 0, i);
        sf->addWidget(inCh[i], 1, i);
        // clicked is emitted for a user's click but not for setChecked, so the rule in
        // channelOn_Click never runs when the window itself sets a box.
        connect(channelOn[i], &QCheckBox::clicked, this, [this, i] { channelOn_Click(i); });
        opGrid[i] = named(new QListWidget(appliedOpFrame), indexed("opGrid", i));
        opGrid[i]->setSelectionMode(QAbstractItemView::SingleSelection);
        opGrid[i]->setMinimumWidth(150);
        // QListWidget has no signal for gaining focus, so eventFilter watches for it.
        opGrid[i]->installEventFilter(this);
        connect(opGrid[i], &QListWidget::itemDoubleClicked, this, [this, i] { opGrid_DblClick(i); });
        af->addWidget(opGrid[i]);
        intOn[i] = named(new QCheckBox(QString::number(i + 1), interpolate), indexed("intOn", i));
        inf->addWidget(intOn[i]);
    }
    layout->addWidget(sourceFrame, 1, 0, 1, 2);
    layout->addWidget(appliedOpFrame, 2, 0, 1, 2);
    layout->setRowStretch(2, 1);

    opFrame = named(new QGroupBox(QStringLiteral("Operators"), this), QStringLiteral("opFrame"));
    auto* of = new QGridLayout(opFrame);
    const char* designCaptions[8] = {"Integrate",     "Derive",          "Low pass filter", "Hi pass filter",
                                     "Comfort (DIN)", "Comfort (SCAND)", "Resultant",       "Svensk standard"};
    for (int op = 0; op < 8; ++op) {
        opButt[op] = named(new QPushButton(QString::fromLatin1(designCaptions[op]), opFrame), indexed("opButt", op));
        // Two rows of four: operator 6 lands in row 1, column 2.
        of->addWidget(opButt[op], op / 4, op % 4);
        connect(opButt[op], &QPushButton::clicked, this, [this, op] { opButt_Click(op); });
    }
    layout->addWidget(opFrame, 3, 0, 1, 2);
    layout->addWidget(interpolate, 4, 0);

    auto* buttons = new QHBoxLayout;
    showButt = named(new QPushButton(QStringLiteral("Show"), this), QStringLiteral("showButt"));
    delete_ = named(new QPushButton(QStringLiteral("Delete"), this), QStringLiteral("delete"));
    print = named(new QPushButton(QStringLiteral("print"), this), QStringLiteral("print"));
    buttons->addWidget(delete_);
    buttons->addWidget(showButt);
    buttons->addWidget(print);
    layout->addLayout(buttons, 4, 1);

    // The source lists and the boxes write their choices into the session's chains as they change, whether a
    // user or the window itself changes them.
    for (int i = 0; i < 4; ++i) {
        connect(inCh[i], &QComboBox::currentTextChanged, this,
                [i](const QString& text) { viewerSession().analysis().chains.chains[std::size_t(i)].inCh = text; });
        // toggled, unlike clicked, also fires for setChecked, and on a user's click it comes
        // before clicked. The session therefore already holds the new state when channelOn_Click
        // runs.
        connect(channelOn[i], &QCheckBox::toggled, this,
                [i](bool on) { viewerSession().analysis().chains.chains[std::size_t(i)].channelOn = on; });
        connect(intOn[i], &QCheckBox::toggled, this,
                [i](bool on) { viewerSession().analysis().chains.chains[std::size_t(i)].intOn = on; });
    }
    // The lists got their first choices before the connections above existed, so those changes
    // were not passed on; this call brings the session up to the boxes' state.
    chainsFromBoxes();

    // activated fires only when a user picks an entry, so filling the list or clearing its
    // selection in Form_Load loads no macro.
    connect(macroList, &QComboBox::activated, this, [this] { macroList_Click(); });
    connect(new_, &QPushButton::clicked, this, &toolbox::new_Click);
    connect(save, &QPushButton::clicked, this, &toolbox::save_Click);
    connect(showButt, &QPushButton::clicked, this, &toolbox::showButt_Click);
    connect(delete_, &QPushButton::clicked, this, &toolbox::delete_Click);
    connect(print, &QPushButton::clicked, this, &toolbox::print_Click);
}

void toolbox::chainsFromBoxes()
{
    // Starts from a new set, so the entries the session held are dropped along with its old
    // choices.
    toolbox_::ChainSet chains;
    for (std::size_t i = 0; i < 4; ++i) {
        chains.chains[i].inCh = inCh[i]->currentText();
        chains.chains[i].channelOn = channelOn[i]->isChecked();
        chains.chains[i].intOn = intOn[i]->isChecked();
    }
    viewerSession().analysis().chains = chains;
}

void toolbox::Form_Load()
{
    // Leaves the source controls to the next Form_Activate, which does its set-up only while this
    // flag is set.
    newEventLoaded = true;
    language_::setToolboxTexts();
    init();
    currentChain = 0;
    macroList->clear();
    macroList->addItems(toolbox_::macroNames());
    // Filling an empty combo box selects its first entry; -1 takes that back so no macro appears
    // chosen.
    macroList->setCurrentIndex(-1);
    // The same command as File > Print, offered as the main window offers it (it keeps this button in step).
    print->setEnabled(viewerhooks::printEnabled());
}

void toolbox::init()
{
    viewerSession().analysis().newEventShown();
}

const std::vector<float>& toolbox::keepOriginalSamples()
{
    ViewerSession& session = viewerSession();
    return session.analysis().keepOriginalSamples(session.event().samples);
}

void toolbox::Form_Activate()
{
    // Asked for at every activation, ahead of the early return, so the copy does not depend on the
    // set-up below being due.
    keepOriginalSamples();
    if (!newEventLoaded)
        return;
    // Cleared so that coming back to the window later leaves the user's source choices alone.
    newEventLoaded = false;
    const OptionSettings& store = options_::settings();
    for (int i = 0; i < 4; ++i) {
        // Kept for Form_Unload, which writes these values back to the settings.
        savedChannelOn[i] = store.channelOnValue(i);
        // Each step here reaches the session through currentTextChanged: for i = 2 the chain's
        // source becomes empty, then "1", then "3". The last write is the one that stays.
        inCh[i]->clear();
        inCh[i]->addItems(sourceChannels);
        inCh[i]->setCurrentIndex(i);
    }
    setChannelBoxes(savedChannelOn);
}

void toolbox::setChannelBoxes(const std::array<int, 4>& switches)
{
    bool changed = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const bool on = switches[i] != 0;  // any non-zero switch (also a grayed one) counts as on
        changed = changed || channelOn[i]->isChecked() != on;
        channelOn[i]->setChecked(on);
    }
    // What a click on a changed box would have chosen.
    if (changed)
        currentChain = toolbox_::firstEnabledChannel();
}

void toolbox::Form_Unload()
{
    // Without a copy nothing has changed the samples since the load: there is nothing to put back.
    ViewerSession& session = viewerSession();
    AnalysisState& analysis = session.analysis();
    if (analysis.originalKept())
        changeSamples([&analysis](std::vector<float>& samples) { samples = analysis.originalSamples(); });
    analysis.showToolboxResult = false;
    viewerhooks::setToolboxButtonText(
        ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("zeq"), QStringLiteral("toolbox")));
    options_::settings().setChannelStates(savedChannelOn);
    // Announced only after the samples, the result flag and the channel switches are back.
    session.samplesHaveChanged();
    // The chains go with the window.
    analysis.chains = toolbox_::ChainSet{};
}

namespace toolbox_ {

int firstEnabledChannel()
{
    // Reads the shared window rather than a passed one, so callers must have set its boxes before.
    // With the second and fourth box checked the result is 1; the fallback 0 is still a valid
    // chain index.
    const toolbox& w = Form<toolbox>::get();
    for (int i = 0; i < 4; ++i)
        if (w.channelOn[std::size_t(i)]->isChecked())
            return i;
    return 0;
}

}  // namespace toolbox_

void toolbox::channelOn_Click(int i)
{
    // The box already has its new state here, so unchecked means the user has just switched it
    // off.
    if (!channelOn[i]->isChecked()) {
        bool other = false;
        for (int j = 0; j < 4; ++j)
            other = other || (j != i && channelOn[j]->isChecked());
        if (!other) {
            // At least one channel has to stay on. setChecked emits toggled, which writes the
            // state back to the session, but not clicked, so this handler is not entered again. If
            // only the third box was on, it stays on and currentChain becomes 2.
            channelOn[i]->setChecked(true);
            currentChain = toolbox_::firstEnabledChannel();
            ui::message(ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("option"),
                                              QStringLiteral("errChannelOn")));
            return;
        }
    }
    currentChain = toolbox_::firstEnabledChannel();
}

void toolbox::opGrid_GotFocus(int i)
{
    // No focus-out resets this, so the list last entered stays the target while the user goes on
    // to an operator button or Delete.
    currentChain = i;
}

void toolbox::print_Click()
{
    viewerhooks::mPrint_Click();
}

bool toolbox::event(QEvent* e)
{
    // Opening the window can send both events; the second call finds newEventLoaded cleared and
    // just asks for the sample copy again.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Form_Activate();
    return QWidget::event(e);
}

bool toolbox::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        for (int i = 0; i < 4; ++i)
            if (watched == opGrid[std::size_t(i)])
                opGrid_GotFocus(i);
    // The filter only observes: the base class returns false, so the list still gets its focus
    // event.
    return QWidget::eventFilter(watched, e);
}

void toolbox::closeEvent(QCloseEvent* e)
{
    e->accept();
    // Must come before the unloading, as it reads savedChannelOn from this window.
    Form_Unload();
    Form<toolbox>::unloadLater();
}
