#include "viewer/ppvzx/extragraph.h"

#include "platform/paths.h"
#include "platform/ui.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/ppvzx/ppvzxfile.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/language_.h"
#include "viewer/settings/mainglobals.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}
}  // namespace

extraGraph::extraGraph()
{
    setObjectName(QStringLiteral("extraGraph"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ppvzxFrame = named(new QGroupBox(QStringLiteral("PPV/ZX plot (DIN 4150)"), this), QStringLiteral("ppvzxFrame"));
    auto* pf = new QGridLayout(ppvzxFrame);
    ppvzxOuter = named(new QFrame(ppvzxFrame), QStringLiteral("ppvzxOuter"));
    ppvzxOuter->setFrameShape(QFrame::StyledPanel);
    ppvzxInner = named(new QFrame(ppvzxOuter), QStringLiteral("ppvzxInner"));
    yUnitLabel = named(new QLabel(QStringLiteral("velocity"), ppvzxFrame), QStringLiteral("yUnitLabel"));
    yUnit = named(new QLabel(QStringLiteral("mm/s"), ppvzxFrame), QStringLiteral("yUnit"));
    xUnitLabel = named(new QLabel(QStringLiteral("frequency"), ppvzxFrame), QStringLiteral("xUnitLabel"));
    xUnit = named(new QLabel(QStringLiteral("Hz"), ppvzxFrame), QStringLiteral("xUnit"));
    pf->addWidget(yUnitLabel, 0, 0);
    pf->addWidget(yUnit, 1, 0);
    pf->addWidget(ppvzxOuter, 0, 1, 3, 1);
    pf->addWidget(xUnitLabel, 3, 1, Qt::AlignHCenter);
    pf->addWidget(xUnit, 4, 1, Qt::AlignHCenter);
    pf->setColumnStretch(1, 1);
    pf->setRowStretch(2, 1);
    top->addWidget(ppvzxFrame, 3);
    sensFrame = named(new QGroupBox(QStringLiteral("Sensor test (not implemented yet)"), this), QStringLiteral("sensFrame"));
    auto* sf = new QVBoxLayout(sensFrame);
    sens = named(new QFrame(sensFrame), QStringLiteral("sens"));
    sf->addWidget(sens);
    top->addWidget(sensFrame, 1);
    layout->addLayout(top, 1);

    auto* bottom = new QHBoxLayout;
    for (int ch = 0; ch < 4; ++ch) {
        channelOn[ch] = named(new ChannelBox(QStringLiteral("&%1 On").arg(ch + 1), this), QStringLiteral("channelOn(%1)").arg(ch));
        channelOn[ch]->setEnabled(false);  // which channels can be plotted is known once the peaks are collected
        bottom->addWidget(channelOn[ch]);
    }
    nPeaksLabel = named(new QLabel(QStringLiteral("nr of peaks"), this), QStringLiteral("nPeaksLabel"));
    nPeaks = named(new QComboBox(this), QStringLiteral("nPeaks"));
    nPeaks->addItems({QStringLiteral("16"), QStringLiteral("all")});
    bottom->addWidget(nPeaksLabel);
    bottom->addWidget(nPeaks);
    bottom->addStretch();
    lstandard = named(new QLabel(QStringLiteral("std"), this), QStringLiteral("lstandard"));
    ppvzxStandard = named(new QComboBox(this), QStringLiteral("ppvzxStandard"));
    ppvzxStandard->setPlaceholderText(QStringLiteral("select standard"));
    bottom->addWidget(lstandard);
    bottom->addWidget(ppvzxStandard);
    Command1 = named(new QPushButton(QStringLiteral("Dump to printer"), this), QStringLiteral("Command1"));
    Command1->setEnabled(false);  // printing the window comes with the diagram drawing
    Command1->hide();
    ok = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("ok"));
    bottom->addWidget(ok);
    layout->addLayout(bottom);

    connect(ok, &QPushButton::clicked, this, &extraGraph::ok_Click);
    connect(ppvzxStandard, &QComboBox::activated, this, &extraGraph::ppvzxStandard_Click);
    // The model follows the list's selection, whoever makes it: the diagram reads the selected standard there.
    connect(ppvzxStandard, &QComboBox::currentIndexChanged, this,
            [](int index) { extraGraph_::state().selectedStandard = index; });
}

void extraGraph::Form_Load()
{
    extraGraphLoading = true;
    ui::setBusy(true);
    peaksNotReady = true;
    extraGraph_::State& s = extraGraph_::state();
    s.extraGraphIniPath = paths::programFile(QStringLiteral("extraGraph.ini"));
    s.ppvzxIniPath = paths::programFile(QStringLiteral("PPVZX.ini"));
    language_::setExtraGraphTexts();
    extraGraph_::readPPVZXini();
    nPeaks->setCurrentIndex(0);
    ui::setBusy(false);
    extraGraphLoading = false;
    ppvzxStandard_Click();
}

void extraGraph::Form_Activate()
{
    // updateExtraGraph (extraGraph_::collectPeaks, then the redraw) comes here with the diagram.
    ini::setIniReadFile(ini::state().languageFilePath);
    ini::setIniReadSection(QStringLiteral("extragraph"));
    for (int ch = 0; ch < 4; ++ch)
        channelOn[ch]->setText(QString::number(ch + 1 + 4 * (eventData.channelGroup - 1)) + QLatin1Char(' ') +
                               ini::languageText(QStringLiteral("on")));
}

void extraGraph::Form_Resize()
{
    if (mainGlobals.suspendResize || peaksNotReady)
        return;
}

void extraGraph::ppvzxStandard_Click()
{
    if (extraGraphLoading)
        return;
    yUnit->setText(extraGraph_::selectedStandard().unit);
    Form_Resize();
}

void extraGraph::ok_Click()
{
    extraGraph_::saveExtraGraphIni();
    peaksNotReady = true;
    hide();
}

bool extraGraph::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Form_Activate();
    return QDialog::event(e);
}

void extraGraph::closeEvent(QCloseEvent* e)
{
    // No close handling of its own: the window goes, unsaved settings with it.
    e->accept();
    Form<extraGraph>::unloadLater();
}

void extraGraph::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}
