/*
 * Shows the device's page as white paper with a shadow on a grey ground, replaying the document at
 * each paint instead of keeping an image. pageSize turns the device's twips into pixels at the
 * current zoom, and both the paper's position and the scroll ranges follow from it. The ranges are
 * therefore fitted again when the zoom, the document or the view's size changes.
 */
#include "platform/printpreviewpane.h"

#include "platform/printdevice.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int border = 10;  // grey round the paper, pixels
constexpr int shadow = 3;

}  // namespace

PrintPreviewPane::PrintPreviewPane(const PrintDevice& device, QWidget* parent)
    : QAbstractScrollArea(parent), device_(device)
{
    viewport()->setAutoFillBackground(true);
    QPalette grey = viewport()->palette();
    grey.setColor(QPalette::Window, QColor(0xa0, 0xa0, 0xa4));
    viewport()->setPalette(grey);
    viewport()->setBackgroundRole(QPalette::Window);
    fitScrollBars();
}

void PrintPreviewPane::setZoomFactor(double factor)
{
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0))
        return;
    // The point in the middle of the view stays there.
    const double hPart =
        (horizontalScrollBar()->value() + viewport()->width() / 2.0) / std::max(1.0, pageSize().width());
    const double vPart =
        (verticalScrollBar()->value() + viewport()->height() / 2.0) / std::max(1.0, pageSize().height());
    zoom_ = factor;
    // The ranges must grow before the values are set, or the old maximum would cut them. With a
    // 400 pixel view on an 800 pixel page scrolled to 200, the middle is at 0.5; at double zoom
    // the new value is 0.5 * 1600 - 200 = 600, beyond the old maximum of 420.
    fitScrollBars();
    horizontalScrollBar()->setValue(int(hPart * pageSize().width() - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(int(vPart * pageSize().height() - viewport()->height() / 2.0));
    viewport()->update();
}

void PrintPreviewPane::updatePreview()
{
    fitScrollBars();
    viewport()->update();
}

QSizeF PrintPreviewPane::pageSize() const
{
    const double x = viewport()->logicalDpiX() / 1440.0 * zoom_;
    const double y = viewport()->logicalDpiY() / 1440.0 * zoom_;
    return QSizeF(device_.pageWidth() * x, device_.pageHeight() * y);
}

// In viewport pixels. An 816 pixel page in a 1000 pixel view starts at 92; in a 600 pixel view it
// starts at 10 and, scrolled fully to 236, at -226, which leaves 10 pixels of grey past its right
// edge.
QRectF PrintPreviewPane::pageRect() const
{
    const QSizeF page = pageSize();
    const QSize view = viewport()->size();
    // Centred where the pane is larger than the page; else scrolled.
    const double left = page.width() + 2 * border <= view.width() ? (view.width() - page.width()) / 2
                                                                  : border - horizontalScrollBar()->value();
    const double top = page.height() + 2 * border <= view.height() ? (view.height() - page.height()) / 2
                                                                   : border - verticalScrollBar()->value();
    return QRectF(QPointF(left, top), page);
}

void PrintPreviewPane::fitScrollBars()
{
    const QSizeF page = pageSize();
    const QSize view = viewport()->size();
    // Rounded up so that a fractional last pixel can still be reached; a page that fits with its
    // borders gets the range 0.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(page.width())) + 2 * border - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(page.height())) + 2 * border - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void PrintPreviewPane::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    fitScrollBars();
}

void PrintPreviewPane::paintEvent(QPaintEvent* e)
{
    QPainter painter(viewport());
    painter.setClipRect(e->rect());
    const QRectF paper = pageRect();
    painter.fillRect(paper.translated(shadow, shadow), QColor(0x60, 0x60, 0x60));
    painter.fillRect(paper, Qt::white);
    // Keeps the document's drawing off the grey. This clip replaces the earlier one, hence the
    // intersection, and is set before the translation because it is in viewport pixels.
    painter.setClipRect(paper & QRectF(e->rect()));
    painter.translate(paper.topLeft());
    // Zoom alone, since render itself scales twips to the device's resolution.
    painter.scale(zoom_, zoom_);
    device_.render(painter);
}
