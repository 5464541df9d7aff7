#include "viewer/mainwindow/extrainfo.h"

#include "viewer/mainwindow/typedlengthlimit.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/language_.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A Qt text box gives line breaks as LF; the program keeps them as CR LF, as the files and the printout do.
QString withCrLf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

}  // namespace

extrainfo::extrainfo()
{
    setObjectName(QStringLiteral("extrainfo"));
    setModal(true);
    companylabel = new QLabel(QStringLiteral("Company"), this);
    companylabel->setObjectName(QStringLiteral("companylabel"));
    bilagaLabel = new QLabel(QStringLiteral("Supplement"), this);
    bilagaLabel->setObjectName(QStringLiteral("bilagaLabel"));
    freeLabel = new QLabel(QStringLiteral("Free text"), this);
    freeLabel->setObjectName(QStringLiteral("freeLabel"));
    company = new QLineEdit(this);
    company->setObjectName(QStringLiteral("company"));
    company->setValidator(new TypedLengthLimit(company, textLength));
    supplement = new QLineEdit(this);
    supplement->setObjectName(QStringLiteral("supplement"));
    supplement->setValidator(new TypedLengthLimit(supplement, textLength));
    free = new QPlainTextEdit(this);
    free->setObjectName(QStringLiteral("free"));
    free->setLineWrapMode(QPlainTextEdit::NoWrap);
    free->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    free->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    free->setTabChangesFocus(true);
    connect(free, &QPlainTextEdit::textChanged, this, &extrainfo::limitFreeText);
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(ok, &QPushButton::clicked, this, &extrainfo::ok_Click);
    connect(cancel, &QPushButton::clicked, this, &extrainfo::cancel_Click);

    auto* grid = new QGridLayout(this);
    grid->addWidget(companylabel, 0, 0);
    grid->addWidget(company, 0, 1);
    grid->addWidget(bilagaLabel, 1, 0);
    grid->addWidget(supplement, 1, 1);
    grid->addWidget(freeLabel, 2, 0, Qt::AlignTop);
    grid->addWidget(free, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    resize(420, 260);
}

void extrainfo::Form_Load()
{
    language_::setExtraInfoTexts();
}

void extrainfo::setFreeText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    freeAllowed_ = std::max<qsizetype>(freeLength, shown.size());
    free->setPlainText(shown);
}

void extrainfo::limitFreeText()
{
    const QString text = free->toPlainText();
    if (text.size() > freeAllowed_) {
        // What goes beyond the limit was just typed or pasted, right before the cursor: it is refused, as a box
        // with a maximum length refuses it.
        QTextCursor cursor = free->textCursor();
        const int excess = int(text.size() - freeAllowed_);
        const int at = cursor.position();
        cursor.setPosition(std::max(0, at - excess));
        cursor.setPosition(at, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        return;  // the removal comes back here with the text in bounds
    }
    // A shortened text stays within what it had; it never grows past the limit again.
    freeAllowed_ = std::max<qsizetype>(freeLength, text.size());
}

void extrainfo::ok_Click()
{
    UserInfo& info = viewerSession().userInfo();
    info.company = company->text();
    info.supplement = supplement->text();
    info.free = withCrLf(free->toPlainText());
    hide();
}

void extrainfo::cancel_Click()
{
    hide();
}
