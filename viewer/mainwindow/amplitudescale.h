#pragma once
// The amplitude scale `chTxtScale(ch)` above a strip: "-fs" at the left edge, "0" in the middle, fs at the
// right edge.
#include <QString>
#include <QWidget>

class AmplitudeScale : public QWidget {
    Q_OBJECT
public:
    explicit AmplitudeScale(int index, QWidget* parent);
    void setFullScale(const QString& text);  // the full scale as text; empty clears the picture
    QString fullScale() const { return fullScale_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString fullScale_;
};
