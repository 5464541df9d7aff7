#pragma once
// A channel check box with the three values of the files and the readers: 0 off, 1 on, 2 grayed (set only by
// code). A user's click only ever toggles between on and off, never reaches the grayed state.
#include <QCheckBox>

class ChannelBox : public QCheckBox {
    Q_OBJECT
public:
    explicit ChannelBox(const QString& text, QWidget* parent = nullptr);
    int value() const;
    void setValue(int value);  // silent: no click handling runs

protected:
    void nextCheckState() override;
};
