#pragma once
// A multi-line text box of the info panels. The texts are built with CR LF line breaks, as the printout and
// the picture export use them; the box shows them as lines. A new text of as many lines as the last one replaces
// only the lines that changed, so that only those are laid out again; the lines keep their shaped glyphs for painting.
#include <QPlainTextEdit>

class TextPanel : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextPanel(QWidget* parent = nullptr);
    void setText(const QString& crlfText);
    QString text() const { return text_; }

private:
    QString text_;
};
