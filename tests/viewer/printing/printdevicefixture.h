#pragma once
// A print device test: its own program folder, no system printers, A4 paper.
#include "common/testhome.h"
#include "platform/qtprint.h"

#include "platform/printdevice.h"

#include <QPageSize>
#include <QPrinter>

class PrintDeviceTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        PrintDevice::setPrinterListForTests(&noPrinters_);
    }
    void TearDown() override
    {
        PrintDevice::setPrinterListForTests(nullptr);
        TestHome::TearDown();
    }
    static void a4(PrintDevice& device) { device.printer().setPageSize(QPageSize(QPageSize::A4)); }

private:
    const QStringList noPrinters_;
};
