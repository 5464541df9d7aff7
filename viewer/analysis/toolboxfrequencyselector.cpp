/*
 * Asks for one whole number of Hz in a modal dialog and hands it back through the static
 * toolbox::selectedFrequency. showModal fetches the form, sets its caption and text, and blocks in
 * exec until the dialog closes. ok_Click stores the number and accepts once it lies in range;
 * closing any other way leaves the caller's preset in place, which is how the toolbox recognises a
 * cancel.
 */
#include "viewer/analysis/toolboxfrequencyselector.h"

#include "platform/ui.h"
#include "platform/updown.h"
#include "platform/vb.h"
#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/analysis/toolbox.h"
#include "viewer/settings/forms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

toolboxFrequencySelector::toolboxFrequencySelector()
{
    setObjectName(QStringLiteral("toolboxFrequencySelector"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QHBoxLayout(this);
    frq = new QLineEdit(QStringLiteral("80"), this);
    frq->setObjectName(QStringLiteral("frq"));
    frq->setMaximumWidth(80);
    upDown = new UpDown(this);
    upDown->setObjectName(QStringLiteral("upDown"));
    upDown->setBuddy(frq);
    // ok_Click reads these limits back for its check and its message.
    upDown->setRange(lowestFrequency, highestFrequency);
    auto* field = new QHBoxLayout;
    field->setSpacing(0);
    field->addWidget(frq);
    field->addWidget(upDown);
    layout->addLayout(field);
    layout->addWidget(new QLabel(QStringLiteral("Hz"), this));
    layout->addSpacing(8);
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &toolboxFrequencySelector::ok_Click);
}

void toolboxFrequencySelector::ok_Click()
{
    // The text's leading number, to the nearest whole Hz (halves to even): "12abc" is 12, "abc" is 0.
    const double f = std::nearbyint(vb::val(frq->text()));
    // Rounding comes first, so "0.5" becomes 0 and is refused while "2000.5" becomes 2000 and
    // passes. The negated test also refuses a NaN.
    if (!(f >= upDown->lower() && f <= upDown->upper())) {
        ui::message(toolbox_::toolboxText(QStringLiteral("badfrq")) + QLatin1Char(' ') +
                    QString::number(upDown->lower()) + QStringLiteral(" - ") + QString::number(upDown->upper()));
        return;
    }
    toolbox::selectedFrequency = int(f);
    accept();
}

void toolboxFrequencySelector::showModal(const QString& caption, const QString& editText)
{
    toolboxFrequencySelector& dialog = Form<toolboxFrequencySelector>::get();
    dialog.setWindowTitle(caption);
    // A null editText keeps the constructor's "80"; an empty but non-null string would replace it.
    if (!editText.isNull())
        dialog.frq->setText(editText);
    dialog.frq->selectAll();
    dialog.exec();
    Form<toolboxFrequencySelector>::unload();
}
