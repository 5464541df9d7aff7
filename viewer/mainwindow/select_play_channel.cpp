/*
 * Lets the user pick one of the channels that are on. Each show runs Form_Activate, which resets
 * the result and rebuilds the choice from the current options; clicks then update playChannel, and
 * OK or Cancel hides the dialog. The outcome is left in accepted and playChannel, to be read after
 * the dialog is hidden.
 */
#include "viewer/mainwindow/select_play_channel.h"

#include "viewer/settings/language_.h"
#include "viewer/settings/options_.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

select_play_channel::select_play_channel()
{
    setObjectName(QStringLiteral("select_play_channel"));
    setWindowTitle(QStringLiteral("Play"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    group_ = new QButtonGroup(this);
    // Buttons count from 1 and channels from 0, so element 0 of Option1 stays null.
    for (int i = 1; i <= 4; ++i) {
        Option1[i] = new QRadioButton(QStringLiteral("Channel %1").arg(i), this);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        group_->addButton(Option1[i], i);
        layout->addWidget(Option1[i]);
        // The clicked signal comes from the user only, not from setChecked, so Form_Activate has
        // to set playChannel itself.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    auto* buttons = new QHBoxLayout;
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &select_play_channel::ok_Click);
    connect(cancel, &QPushButton::clicked, this, &select_play_channel::cancel_Click);
}

void select_play_channel::Form_Load()
{
    language_::setPlayChannelTexts();
}

void select_play_channel::Form_Activate()
{
    // Set on each show, so that Cancel or closing the window leaves 2 without any further step.
    accepted = 2;
    const OptionSettings& store = options_::settings();
    // No channel on: no button stays selected from an earlier use.
    group_->setExclusive(false);
    for (int i = 1; i <= 4; ++i)
        Option1[i]->setChecked(false);
    group_->setExclusive(true);
    bool chosen = false;
    for (int i = 0; i < 4; ++i) {
        // With channels 1 and 3 on, buttons 2 and 4 show, button 2 is checked and playChannel is
        // 1. With none on, playChannel keeps its earlier value.
        const bool on = store.channelOnValue(i) == 1;
        Option1[i + 1]->setVisible(on);
        if (on && !chosen) {
            Option1[i + 1]->setChecked(true);
            playChannel = std::uint8_t(i);
            chosen = true;
        }
    }
    adjustSize();
}

void select_play_channel::Option1_Click(int index)
{
    playChannel = std::uint8_t(index - 1);
}

void select_play_channel::ok_Click()
{
    accepted = 1;
    hide();
}

void select_play_channel::cancel_Click()
{
    hide();
}

void select_play_channel::showEvent(QShowEvent* event)
{
    Form_Activate();
    QDialog::showEvent(event);
}
