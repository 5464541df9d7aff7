/*
 * Puts a window's grabbed pixels on a print job as one scaled picture. The default-printer call
 * settles the destination first, a headless file or a listed printer, and only then draws. A
 * vb::Error on the way becomes a message box and a false result.
 */
#include "platform/printwindowimage.h"

#include "platform/printdevice.h"
#include "platform/printerdialog.h"
#include "platform/printjob.h"
#include "platform/twips.h"
#include "platform/ui.h"
#include "platform/vberror.h"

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
    // Shrinks but never enlarges: 12000 x 6000 twips in a 9000 x 9000 area is bounded to 9000 x
    // 6000, then scaled to 9000 x 4500.
    size = size.scaled(size.boundedTo(inside.size()), Qt::KeepAspectRatio);
    PrintJob job(device);
    job.painter().setRenderHint(QPainter::SmoothPixmapTransform);
    job.painter().drawPixmap(QRectF(inside.topLeft(), size), image, QRectF(image.rect()));
    job.commit();
}

bool printWindowOnDefaultPrinter(QWidget& window, const WindowPrintTexts& texts)
{
    PrintDevice device;
    if (!ui::useHeadlessPrintFile(device)) {
        // A printer the system does not list is no printer: without one the device would print to no file.
        const QString name = device.deviceName();
        bool listed = false;
        // An empty device name matches no entry, so it counts as not listed.
        for (int i = 0; i < device.deviceCount() && !listed; ++i)
            listed = !name.isEmpty() && device.deviceNameAt(i) == name;
        if (!listed) {
            ui::message(texts.noPrinter, {}, ui::Icon::Exclamation);
            return false;
        }
    }
    device.setPreview(false);
    try {
        printWindowImage(window, device);
    } catch (const vb::Error& e) {
        const QString where = device.deviceName().isEmpty() ? device.secondText() : device.deviceName();
        // One arg call fills all three places at once, so a "%1" inside a name or reason stays as
        // it is.
        ui::message(QStringLiteral("%1 \"%2\":\r\n%3").arg(texts.notPrinted, where, e.description()), {},
                    ui::Icon::Exclamation);
        return false;
    }
    return true;
}
