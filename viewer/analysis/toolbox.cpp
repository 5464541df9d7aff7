#include "viewer/analysis/toolbox.h"

#include "platform/ui.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/language_.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/viewerhooks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}
QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}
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
        inCh[i]->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        inCh[i]->setCurrentIndex(i);
        channelOn[i] = named(new QCheckBox(sourceFrame), indexed("channelOn", i));
        sf->addWidget(channelOn[i], 0, i);
        sf->addWidget(inCh[i], 1, i);
        connect(channelOn[i], &QCheckBox::clicked, this, [this, i] { channelOn_Click(i); });
        opGrid[i] = named(new QListWidget(appliedOpFrame), indexed("opGrid", i));
        opInt[i] = named(new QListWidget(appliedOpFrame), indexed("opInt", i));
        opInt[i]->hide();
        af->addWidget(opGrid[i]);
        intOn[i] = named(new QCheckBox(QString::number(i + 1), interpolate), indexed("intOn", i));
        inf->addWidget(intOn[i]);
    }
    layout->addWidget(sourceFrame, 1, 0, 1, 2);
    layout->addWidget(appliedOpFrame, 2, 0, 1, 2);

    opFrame = named(new QGroupBox(QStringLiteral("Operators"), this), QStringLiteral("opFrame"));
    auto* of = new QGridLayout(opFrame);
    const char* designCaptions[8] = {"Integrate",     "Derive",          "Low pass filter", "Hi pass filter",
                                     "Comfort (DIN)", "Comfort (SCAND)", "Resultant",       "Svensk standard"};
    for (int op = 0; op < 8; ++op) {
        opButt[op] = named(new QPushButton(QString::fromLatin1(designCaptions[op]), opFrame), indexed("opButt", op));
        of->addWidget(opButt[op], op / 4, op % 4);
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

    // The operators, the chain runner, the macros and the printout come with the signal analysis; until then
    // nothing here offers to run.
    for (QPushButton* b : opButt)
        b->setEnabled(false);
    for (QPushButton* b : {new_, save, showButt, delete_, print})
        b->setEnabled(false);
    macroList->setEnabled(false);
}

void toolbox::Form_Load()
{
    newEventLoaded = true;
    language_::setToolboxTexts();
    init();
    currentChain = 0;
    macroList->clear();
    macroList->addItems(QDir(Global::macroDir).entryList(QDir::Files, QDir::Unsorted));
}

void toolbox::init()
{
    // The previous event's copy goes at once: a long record would otherwise be held twice until the next run.
    originalSamples = std::vector<float>();
    originalDue_ = true;
}

const std::vector<float>& toolbox::keepOriginalSamples()
{
    if (originalDue_) {
        originalSamples = eventData.samples;
        originalDue_ = false;
    }
    return originalSamples;
}

void toolbox::Form_Activate()
{
    keepOriginalSamples();
    if (!newEventLoaded)
        return;
    newEventLoaded = false;
    const OptionSettings& store = options_::settings();
    for (int i = 0; i < 4; ++i) {
        savedChannelOn[i] = store.channelOnValue(i);
        inCh[i]->clear();
        inCh[i]->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        inCh[i]->setCurrentIndex(i);
        // A box that changes here goes through the rule of a click, one after the other.
        const bool on = store.channelOnValue(i) != 0;
        if (channelOn[i]->isChecked() != on) {
            channelOn[i]->setChecked(on);
            channelOn_Click(i);
        }
    }
}

void toolbox::Form_Unload()
{
    // Without a copy nothing has changed the samples since the load: there is nothing to put back.
    if (!originalDue_)
        changeSamples([this](std::vector<float>& samples) { samples = originalSamples; });
    viewerhooks::setToolboxButtonText(
        ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("zeq"), QStringLiteral("toolbox")));
    options_::settings().setChannelStates(savedChannelOn);
    viewerhooks::Form_Resize();
}

int toolbox::firstEnabledChannel() const
{
    for (int i = 0; i < 4; ++i)
        if (channelOn[i]->isChecked())
            return i;
    return 0;
}

void toolbox::channelOn_Click(int i)
{
    if (!channelOn[i]->isChecked()) {
        bool other = false;
        for (int j = 0; j < 4; ++j)
            other = other || (j != i && channelOn[j]->isChecked());
        if (!other) {
            channelOn[i]->setChecked(true);
            currentChain = firstEnabledChannel();
            ui::message(ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("option"),
                                              QStringLiteral("errChannelOn")));
            return;
        }
    }
    currentChain = firstEnabledChannel();
}

bool toolbox::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Form_Activate();
    return QWidget::event(e);
}

void toolbox::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form_Unload();
    Form<toolbox>::unloadLater();
}
