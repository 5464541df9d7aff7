#pragma once
// The up-down control: two small arrow buttons beside a text field (its buddy) that step the whole number in
// the field by one, within the control's limits; the arrow keys in the field do the same. It checks nothing
// else: the text stays what the user typed until a step replaces it, and whoever reads the field judges it.
#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* buddy);
    void setRange(int lower, int upper);
    int lower() const { return lower_; }
    int upper() const { return upper_; }
    // The buddy's number (read from the text's start, rounded to a whole number), moved by steps and kept
    // within the limits, written back.
    void stepBy(int steps);

    QToolButton* up;
    QToolButton* down;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* buddy_ = nullptr;
    int lower_ = 0;
    int upper_ = 100;
};
