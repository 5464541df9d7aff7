#pragma once
// The preview pane of a print device: its one page, white on grey, at a zoom, with scroll bars where the page
// is larger than the pane. Every paint replays the device's recording straight onto the screen, clipped to
// what is shown, so a zoom or a scroll costs one replay and never asks for the document again; the device
// calls updatePreview when it has a new one. A zoom factor of 1 shows the page at its size on paper at the
// screen's logical resolution.
#include <QAbstractScrollArea>

class PrintDevice;

class PrintPreviewPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PrintPreviewPane(const PrintDevice& device, QWidget* parent = nullptr);

    double zoomFactor() const { return zoom_; }
    void setZoomFactor(double factor);
    void zoomIn(double factor = 1.25) { setZoomFactor(zoom_ * factor); }
    void zoomOut(double factor = 1.25) { setZoomFactor(zoom_ / factor); }
    // The device recorded a new document: shown from the next paint, the scroll bars fitted to its paper.
    void updatePreview();
    int pageCount() const { return 1; }
    // Where the paper lies in the viewport, pixels.
    QRectF pageRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QSizeF pageSize() const;  // the paper at the zoom, pixels
    void fitScrollBars();

    const PrintDevice& device_;
    double zoom_ = 1;
};
