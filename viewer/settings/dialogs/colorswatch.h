#pragma once
// A small coloured box that is at once a colour setting and its swatch; a click asks for a new colour.
#include <QFrame>

class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);
    int colour() const { return colour_; }  // 0x00BBGGRR
    void setColour(int bgr);

signals:
    void clicked();
    void colourChanged(int bgr);  // whenever setColour changes it

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int colour_ = 0;
};
