#pragma once
// The time scale `scaleWin` left of the strips: the time labels, centred on their rows, and the readout labels
// `xLabel` (cursor) and `refLabel` (reference) as children. It is as tall as the strips and scrolls with them
// inside the strip area; only the labels of the part the strip area shows are drawn, each whole inside it.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "viewer/render/timeaxis.h"

class TimeScale : public QWidget {
    Q_OBJECT
public:
    explicit TimeScale(QWidget* parent);

    using Label = render::TimeLabel;
    void setLabels(std::vector<Label> labels);
    const std::vector<Label>& labels() const { return labels_; }
    // The wheel turned over the scale: angle in eighths of a degree, positive away from the user.
    std::function<void(int)> wheel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRect shownPart() const;  // the part inside the strip area, in the scale's own coordinates
    std::vector<Label> labels_;
};
