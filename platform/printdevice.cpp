#include "platform/printdevice.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <optional>

namespace {

constexpr double twipsPerPoint = 20.0;

std::optional<QStringList>& testPrinters()
{
    static std::optional<QStringList> names;
    return names;
}

QStringList printerNames()
{
    if (testPrinters())
        return *testPrinters();
    return QPrinterInfo::availablePrinterNames();
}

int twipsOf(double points)
{
    return int(std::nearbyint(points * twipsPerPoint));
}

}  // namespace

PrintDevice::PrintDevice() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    printer_->setFullPage(false);
    if (!testPrinters()) {
        const QString name = QPrinterInfo::defaultPrinterName();
        if (!name.isEmpty())
            printer_->setPrinterName(name);
    }
}

PrintDevice::~PrintDevice() = default;

QString PrintDevice::deviceName() const
{
    return printer_->outputFormat() == QPrinter::NativeFormat ? printer_->printerName() : QString();
}

void PrintDevice::setDeviceName(const QString& name)
{
    if (!name.isEmpty() && printerNames().contains(name)) {
        printer_->setOutputFileName(QString());
        printer_->setPrinterName(name);
    } else {
        printer_->setOutputFormat(QPrinter::PdfFormat);
    }
}

QString PrintDevice::secondText() const
{
    return printer_->outputFileName();
}

void PrintDevice::setSecondText(const QString& text)
{
    // An empty text leaves the device as it is: a printer stays a printer.
    if (!text.isEmpty() || printer_->outputFormat() == QPrinter::PdfFormat)
        printer_->setOutputFileName(text);
}

int PrintDevice::deviceCount() const
{
    return int(printerNames().size());
}

QString PrintDevice::deviceNameAt(int i) const
{
    const QStringList names = printerNames();
    return i >= 0 && i < names.size() ? names.at(i) : QString();
}

int PrintDevice::orientation() const
{
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

void PrintDevice::setOrientation(int value)
{
    printer_->setPageOrientation(value == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int PrintDevice::pageWidth() const
{
    return twipsOf(printer_->pageLayout().fullRect(QPageLayout::Point).width());
}

int PrintDevice::pageHeight() const
{
    return twipsOf(printer_->pageLayout().fullRect(QPageLayout::Point).height());
}

int PrintDevice::marginLeft() const
{
    return twipsOf(printer_->pageLayout().margins(QPageLayout::Point).left());
}

int PrintDevice::marginRight() const
{
    return twipsOf(printer_->pageLayout().margins(QPageLayout::Point).right());
}

int PrintDevice::marginTop() const
{
    return twipsOf(printer_->pageLayout().margins(QPageLayout::Point).top());
}

int PrintDevice::marginBottom() const
{
    return twipsOf(printer_->pageLayout().margins(QPageLayout::Point).bottom());
}

int PrintDevice::twipsPerPixelX() const
{
    return std::max(1, int(std::nearbyint(1440.0 / printer_->resolution())));
}

int PrintDevice::twipsPerPixelY() const
{
    return twipsPerPixelX();
}

int PrintDevice::penUnit() const
{
    return 20;  // one point
}

int PrintDevice::gapUnit() const
{
    return 60;  // three points
}

void PrintDevice::setPrinterListForTests(const QStringList* names)
{
    if (names)
        testPrinters() = *names;
    else
        testPrinters().reset();
}
