#pragma once
// The maximum length of a text box as the user meets it: typing stops at the limit, while a longer text put in
// by the program (a sidecar file may hold one) stays whole and can still be shortened.
#include <QLineEdit>
#include <QValidator>
#include <algorithm>

class TypedLengthLimit : public QValidator {
public:
    TypedLengthLimit(QLineEdit* box, int limit) : QValidator(box), limit_(limit), allowed_(limit)
    {
        // Every text the box takes (typed or set) sets what the next edit may reach: never more than the limit,
        // or than the text already there.
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString& text) { allowed_ = std::max<qsizetype>(limit_, text.size()); });
    }
    State validate(QString& input, int&) const override { return input.size() <= allowed_ ? Acceptable : Invalid; }

private:
    int limit_;
    qsizetype allowed_;
};
