/*
 * Asks which half of eight channels to load. chooseGroup runs the dialog modally; a button's click
 * handler stores the group and ends exec through accept, after which chooseGroup reads the group
 * and unloads the dialog. The result travels only in chosenGroup, so the exec return value is not
 * needed.
 */
#include "viewer/mainwindow/select_channels.h"

#include "platform/ui.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/language_.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

select_channels::select_channels()
{
    setObjectName(QStringLiteral("select_channels"));
    setWindowTitle(QString::fromUtf8("V\u00e4lja kan\u00e4\u00e4\u00e4ler"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    text = new QLabel(QStringLiteral("only 4 channels can be loaded at one time, select which of those to load"), this);
    text->setObjectName(QStringLiteral("text"));
    text->setWordWrap(true);
    text->setMinimumWidth(260);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    c14 = new QPushButton(QStringLiteral("&1 - 4"), this);
    c14->setObjectName(QStringLiteral("c14"));
    c58 = new QPushButton(QStringLiteral("&5 - 8"), this);
    c58->setObjectName(QStringLiteral("c58"));
    buttons->addStretch();
    buttons->addWidget(c14);
    buttons->addWidget(c58);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(c14, &QPushButton::clicked, this, &select_channels::c14_Click);
    connect(c58, &QPushButton::clicked, this, &select_channels::c58_Click);
}

void select_channels::Form_Load()
{
    // The dialog is loaded afresh for every choice, so it takes the current language each time.
    language_::setSelectChannelsTexts();
}

void select_channels::Form_Activate()
{
    // Needed before the user can answer, because exec keeps the caller waiting until the dialog
    // closes.
    ui::setBusy(false);
}

void select_channels::c14_Click()
{
    chosenGroup = 1;
    accept();
}

void select_channels::c58_Click()
{
    chosenGroup = 2;
    accept();
}

int select_channels::chooseGroup(int currentGroup)
{
    select_channels& dialog = Form<select_channels>::get();
    dialog.exec();
    // Copied before the unload, since the dialog reference must not be used after it.
    const int chosen = dialog.chosenGroup;
    Form<select_channels>::unload();
    // Zero means closed without a button: with currentGroup 2, Escape returns 2.
    return chosen != 0 ? chosen : currentGroup;
}

bool select_channels::event(QEvent* e)
{
    // Covers both the first show and a later return to the window; the event still goes on to
    // QDialog.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Form_Activate();
    return QDialog::event(e);
}
