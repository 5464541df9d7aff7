#pragma once
// A print device whose calls are logged and read back as the page renderer made them: name, text argument,
// numbers and flags, in order. Layout tests use it with fixed metrics, so positions follow from the formulas.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "platform/printdevice.h"

struct DeviceCall {
    QString name;                 // "TextBox", "DrawLine", "PenStyle", ...
    QString text;                 // the quoted text argument, if any
    std::vector<double> numbers;  // the numeric arguments (for a measure: the result)
    QStringList flags;            // "filled", "right"
    QString line;                 // the log line as written
};

class LoggedDevice {
public:
    LoggedDevice();
    PrintDevice& operator*() { return *device_; }
    PrintDevice* operator->() { return device_.get(); }

    // Everything since the device was made (or since clear), measures included.
    std::vector<DeviceCall> all() const;
    // Only what draws or sets the pen, brush and font: no measures.
    std::vector<DeviceCall> drawing() const;
    // The calls of one name, in order.
    std::vector<DeviceCall> named(const QString& name) const;
    // The text boxes whose text is `text`.
    std::vector<DeviceCall> textBoxes(const QString& text) const;
    void clear();

private:
    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<PrintDevice> device_;
};
