#include "viewer/printing/preview.h"

#include "platform/ui.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/language_.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}
QFrame* picture(QWidget* parent, const QString& name)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::Box);
    f->setFixedSize(28, 20);
    return f;
}
}  // namespace

preview::preview()
{
    setObjectName(QStringLiteral("preview"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);

    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    auto* f1 = new QGridLayout(Frame1);
    samplesOnly = named(new QRadioButton(QStringLiteral("Samples"), Frame1), QStringLiteral("samplesOnly"));
    samplesAndInfo = named(new QRadioButton(QStringLiteral("Samples and PPV/ZX"), Frame1), QStringLiteral("samplesAndInfo"));
    only_ppv_zx = named(new QRadioButton(QStringLiteral("PPV/ZX"), Frame1), QStringLiteral("only_ppv_zx"));
    Picture1 = picture(Frame1, QStringLiteral("Picture1"));
    Picture2 = picture(Frame1, QStringLiteral("Picture2"));
    Picture4 = picture(Frame1, QStringLiteral("Picture4"));
    f1->addWidget(Picture1, 0, 0);
    f1->addWidget(samplesOnly, 0, 1);
    f1->addWidget(Picture2, 1, 0);
    f1->addWidget(samplesAndInfo, 1, 1);
    f1->addWidget(Picture4, 2, 0);
    f1->addWidget(only_ppv_zx, 2, 1);
    channel = named(new QGroupBox(QStringLiteral("Channels"), Frame1), QStringLiteral("channel"));
    auto* cl = new QHBoxLayout(channel);
    for (int i = 0; i < 4; ++i) {
        channelOn[i] = named(new ChannelBox(QString::number(i + 1), channel), QStringLiteral("channelOn(%1)").arg(i));
        channelOn[i]->setValue(1);
        cl->addWidget(channelOn[i]);
        connect(channelOn[i], &QCheckBox::clicked, this, [this, i] { channelOn_Click(i); });
    }
    f1->addWidget(channel, 0, 2, 2, 1);
    auto* checks = new QHBoxLayout;
    bold = named(new QCheckBox(QStringLiteral("Bold"), Frame1), QStringLiteral("bold"));
    cursor = named(new QCheckBox(QStringLiteral("Cursor"), Frame1), QStringLiteral("cursor"));
    printzoom = named(new QCheckBox(QStringLiteral("Zoomed"), Frame1), QStringLiteral("printzoom"));
    checks->addWidget(bold);
    checks->addWidget(cursor);
    checks->addWidget(printzoom);
    f1->addLayout(checks, 2, 2);
    samplesOnly->setChecked(true);
    layout->addWidget(Frame1);

    Frame2 = named(new QGroupBox(this), QStringLiteral("Frame2"));
    auto* f2 = new QHBoxLayout(Frame2);
    Picture3 = picture(Frame2, QStringLiteral("Picture3"));
    fft_all = named(new QCheckBox(QStringLiteral("All"), Frame2), QStringLiteral("fft_all"));
    fft_sel = named(new QComboBox(Frame2), QStringLiteral("fft_sel"));
    fft_sel->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    f2->addWidget(Picture3);
    f2->addWidget(fft_all);
    f2->addWidget(fft_sel);
    f2->addStretch();
    Frame2->hide();
    layout->addWidget(Frame2);

    auto* buttons = new QHBoxLayout;
    print = named(new QPushButton(QStringLiteral("Print"), this), QStringLiteral("print"));
    Command2 = named(new QPushButton(QStringLiteral("Preview"), this), QStringLiteral("Command2"));
    cancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cancel"));
    buttons->addWidget(print);
    buttons->addWidget(Command2);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    print->setDefault(true);
    // Rendering the printout comes with the page renderer.
    print->setEnabled(false);
    Command2->setEnabled(false);

    connect(cancel, &QPushButton::clicked, this, &preview::cancel_Click);
    connect(fft_all, &QCheckBox::clicked, this, &preview::fft_all_Click);
    connect(only_ppv_zx, &QRadioButton::clicked, this, &preview::only_ppv_zx_Click);
    connect(samplesOnly, &QRadioButton::clicked, this, &preview::samplesOnly_Click);
    connect(samplesAndInfo, &QRadioButton::clicked, this, &preview::samplesAndInfo_Click);
}

void preview::fillSpectrumChoice()
{
    fft_sel->clear();
    for (int i = 0; i < 4; ++i)
        if (!eventData.channelOff[i])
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
    penUnit = vp.penUnit();
    gapUnit = vp.gapUnit();
    leftMargin = vp.marginLeft();
    rightMargin = vp.marginRight();
    bottomMargin = vp.marginBottom();
    topMargin = vp.marginTop() + 1540;
    const OptionSettings& store = options_::settings();
    for (int i = 0; i < 4; ++i)
        channelOn[i]->setValue(store.channelOnValue(i));
}

void preview::Form_Activate()
{
    if (!fft_sel->isHidden()) {
        fillSpectrumChoice();
        fft_sel->setCurrentIndex(0);
    }
    enable_freq_plott();
}

void preview::call_non_fft_print()
{
    Frame1->show();
    Frame2->hide();
    fftPrint = false;
    samplesOnly->setChecked(true);
    samplesOnly_Click();
    const OptionSettings& store = options_::settings();
    for (int i = 0; i < 4; ++i) {
        channelOn[i]->setText(QString::number(i + 1 + 4 * (eventData.channelGroup - 1)));
        channelOn[i]->setValue(store.channelOnValue(i));
    }
    exec();
}

void preview::channelOn_Click(int i)
{
    if (channelOn[i]->value() != 0)
        return;
    for (int j = 0; j < 4; ++j)
        if (j != i && channelOn[j]->value() == 1)
            return;
    channelOn[i]->setValue(1);
    ui::message(ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("option"), QStringLiteral("errChannelOn")));
}

void preview::fft_all_Click()
{
    fft_sel->setEnabled(!fft_all->isChecked());
}

void preview::only_ppv_zx_Click()
{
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

bool preview::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Form_Activate();
    return QDialog::event(e);
}

void preview::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form<preview>::unloadLater();
}

void preview::reject()
{
    close();
}
