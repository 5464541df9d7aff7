#pragma once
// A runtime error as the programs report it: a number and its standard description
// ("53" -> "File not found"). Readers and writers return or throw these so messages can name them.
#include <QString>
#include <stdexcept>

namespace vb {

enum ErrorNumber : int {
    errInvalidCall = 5,
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscript = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileNameOrNumber = 52,
    errFileNotFound = 53,
    errDeviceIO = 57,
    errDiskFull = 61,
    errInputPastEnd = 62,
    errBadRecordLength = 59,
    errPermissionDenied = 70,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errInvalidProperty = 380,
    errPrinter = 482,
};

QString errorDescription(int number);  // the standard text, "Application-defined or object-defined error" else

class Error : public std::runtime_error {
public:
    explicit Error(int number, QString description = {});
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

}  // namespace vb
