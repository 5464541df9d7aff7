#include "platform/printwindowimage.h"

#include "platform/printdevice.h"
#include "platform/printjob.h"
#include "platform/twips.h"

#include <QPixmap>
#include <QWidget>
#include <algorithm>

void printWindowImage(QWidget& window, PrintDevice& device)
{
    const QPixmap image = window.grab();
    const QRectF inside(device.marginLeft(), device.marginTop(),
                        device.pageWidth() - device.marginLeft() - device.marginRight(),
                        device.pageHeight() - device.marginTop() - device.marginBottom());
    // grab() gives device pixels; the window's own size in pixels is what the screen shows.
    QSizeF size = QSizeF(window.size()) * twips::perPixel;
    size = size.scaled(size.boundedTo(inside.size()), Qt::KeepAspectRatio);
    PrintJob job(device);
    job.painter().setRenderHint(QPainter::SmoothPixmapTransform);
    job.painter().drawPixmap(QRectF(inside.topLeft(), size), image, QRectF(image.rect()));
    job.commit();
}
