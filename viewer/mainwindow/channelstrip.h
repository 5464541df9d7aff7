#pragma once
// One channel strip `graph(ch)`: its finished picture (drawn once per layout, kept while the view scrolls),
// the cursor and reference lines over it and the value label `yLabel`. Pointer and key input go to the main
// window's handlers with the strip's index; positions are in pixels of the strip.
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "viewer/render/channelpanel.h"

class QLabel;

class ChannelStrip : public QWidget {
    Q_OBJECT
public:
    ChannelStrip(int index, QWidget* parent);

    struct Line {
        QLineF line;
        bool visible = false;
        QColor colour;
    };
    Line xCursor, yCursor, refCursor;
    QLabel* yLabel;

    void setPicture(QImage picture);
    const QImage& picture() const { return picture_; }
    // The picture taken out to be drawn over in place; the strip shows none until it is set again.
    QImage takePicture() { return std::exchange(picture_, QImage()); }
    void setBackground(const QColor& colour);
    QColor background() const { return background_; }
    void setLine(Line& line, const QLineF& at, bool visible);
    void setLineVisible(Line& line, bool visible) { setLine(line, line.line, visible); }
    // The visible lines in the order they are drawn: reference, time cursor, value cursor.
    std::vector<render::MarkerLine> markerLines() const;

    // Handlers: (index, button, shift, x, y) with button 1 left, 2 right, 4 middle; (index, key code, shift)
    // with the key codes of the strip keys (45 Insert, 46 Delete, 38/40 arrows, 33/34 page keys, 96/110 keypad).
    std::function<void(int, int, int, double, double)> mouseDown, mouseMove;
    std::function<void(int, int, int)> keyDown;
    // The wheel turned over the strip: angle in eighths of a degree, positive away from the user.
    std::function<void(int)> wheel;

    static int keyCode(int qtKey, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void updateLine(const Line& line);
    int index_;
    QImage picture_;
    QColor background_ = Qt::white;
};
