#pragma once
// A small picture of a printed page layout beside its choice in the print-options dialog.
#include <QFrame>

#include "viewer/render/layoutsketch.h"

class LayoutPicture : public QFrame {
    Q_OBJECT
public:
    LayoutPicture(render::LayoutSketch kind, QWidget* parent);
    render::LayoutSketch kind() const { return kind_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    render::LayoutSketch kind_;
};
