/*
 * Lets the user pick two or three input channels and one output channel, and hands the choice back
 * through toolbox::resultantRoles. showModal blocks in exec until the dialog closes; ok_Click
 * checks the number of inputs, fills the array and accepts. Closing without OK leaves the array as
 * the caller preset it, so toolbox::addResultant can tell a cancel from the first element.
 */
#include "viewer/analysis/toolboxresultantselection.h"

#include "platform/ui.h"
#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/analysis/toolbox.h"
#include "viewer/settings/forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

toolboxResultantSelection::toolboxResultantSelection()
{
    setObjectName(QStringLiteral("toolboxResultantSelection"));
    setWindowTitle(QStringLiteral("Resultant"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QHBoxLayout(this);
    for (int i = 0; i < 4; ++i) {
        inCh[std::size_t(i)] = new QCheckBox(QString::number(i + 1), this);
        inCh[std::size_t(i)]->setObjectName(QStringLiteral("inCh(%1)").arg(i));
        layout->addWidget(inCh[std::size_t(i)]);
    }
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QString::fromUtf8("\u2192"), this));  // inputs -> output
    outCh = new QComboBox(this);
    outCh->setObjectName(QStringLiteral("outCh"));
    outCh->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    layout->addWidget(outCh);
    layout->addSpacing(8);
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &toolboxResultantSelection::ok_Click);
}

void toolboxResultantSelection::Form_Load()
{
    setWindowTitle(toolbox_::toolboxText(QStringLiteral("selectNchannels")));
    outCh->setCurrentIndex(0);
}

void toolboxResultantSelection::ok_Click()
{
    int count = 0;
    for (QCheckBox* box : inCh)
        count += box->checkState() == Qt::Checked;
    // The output is not compared with the inputs: it may be one of them, a case addResultant
    // handles when it places the entries.
    if (count != 2 && count != 3) {
        ui::message(toolbox_::toolboxText(QStringLiteral("selectNchannels")) + QLatin1Char('!'));
        return;
    }
    for (std::size_t i = 0; i < 4; ++i)
        toolbox::resultantRoles[i] = inCh[i]->isChecked() ? 1 : 0;
    // Counted from 1, unlike the array's indexes: inputs 1 and 2 with output 3 give 1, 1, 0, 0, 3,
    // and addResultant subtracts 1 to reach chain 2.
    toolbox::resultantRoles[4] = outCh->currentText().toInt();
    accept();
}

void toolboxResultantSelection::showModal()
{
    Form<toolboxResultantSelection>::get().exec();
    Form<toolboxResultantSelection>::unload();
}
