#include "viewer/mainwindow/textpanel.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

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
    document()->setUndoRedoEnabled(false);  // the lines are replaced in place; nothing is ever undone
    // The lines keep their shaped glyphs from being laid out, so painting them does not shape them again.
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= from + added; b = b.next())
            b.layout()->setCacheEnabled(true);
    });
}

void TextPanel::setText(const QString& crlfText)
{
    if (crlfText == text_ && !document()->isEmpty())
        return;
    text_ = crlfText;
    const QStringList lines = crlfText.split(QStringLiteral("\r\n"));
    if (lines.size() != document()->blockCount()) {
        setPlainText(lines.join(QLatin1Char('\n')));
        return;
    }
    // As many lines as before: only the lines that changed are replaced and laid out again.
    QTextBlock block = document()->begin();
    for (const QString& line : lines) {
        if (block.text() != line) {
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.insertText(line);
        }
        block = block.next();
    }
    moveCursor(QTextCursor::Start);
}
