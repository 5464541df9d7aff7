#include "viewer/mainwindow/textpanel.h"

TextPanel::TextPanel(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::NoFocus);
    document()->setDocumentMargin(1);
}

void TextPanel::setText(const QString& crlfText)
{
    if (crlfText == text_ && !toPlainText().isEmpty())
        return;
    text_ = crlfText;
    QString shown = crlfText;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
}
