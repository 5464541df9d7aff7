/*
 * Runs a long read from inside a modal dialog and lets the user cancel it. Showing the dialog
 * queues Form_Activate, which calls the owner's ReadInstrRegs directly and hides the dialog when
 * that returns. Cancelling only sets a flag and hides the window.
 */
#include "comm/control/dlgreadregs.h"

#include "comm/control/mainform.h"
#include "platform/ui.h"

#include <QTimer>
#include <QVBoxLayout>

dlgReadRegs::dlgReadRegs(mainform* mainWindow) : QDialog(mainWindow), owner(mainWindow)
{
    setObjectName(QStringLiteral("dlgReadRegs"));
    setModal(true);
    setWindowTitle(QStringLiteral("Reading event headers"));
    lblMessage = new QLabel(QStringLiteral("Event headers are fetched. Please wait"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    Form_Load();
}

void dlgReadRegs::Form_Load()
{
    ui::doEvents();
}

void dlgReadRegs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activation: the read starts once the dialog is up and its modal loop runs.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void dlgReadRegs::reject()
{
    btnCancel_Click();  // Escape and the close box cancel as the button does
}

void dlgReadRegs::Form_Activate()
{
    // The dialog can be shown again after a cancel, so the flag is cleared before the read starts;
    // otherwise CancelReadRegs() would still return true.
    cancelReadRegs = false;
    if (owner)
        owner->ReadInstrRegs();
    hide();
}

void dlgReadRegs::btnCancel_Click()
{
    cancelReadRegs = true;
    hide();
}
