#pragma once
// One instrument of the database: serial number, data folder, location and whether the data folder is a
// sub-folder named after the serial number. The phone number is kept in memory only.
#include <QString>

class Instrument {
public:
    void Free() {}

    QString DataPath() const { return DataPath_; }
    void setDataPath(const QString& value) { DataPath_ = value; }
    // The data folder without its serial-number sub-folder when LeafFolder is "Yes".
    QString LessDataPath() const;
    QString LeafFolder() const { return LeafFolder_; }
    void setLeafFolder(const QString& value) { LeafFolder_ = value; }
    QString PhoneNumber() const { return PhoneNumber_; }
    void setPhoneNumber(const QString& value) { PhoneNumber_ = value; }
    QString Position() const { return Position_; }
    void setPosition(const QString& value) { Position_ = value; }
    QString SerialNumber() const { return SerialNumber_; }
    void setSerialNumber(const QString& value) { SerialNumber_ = value; }
    // The serial number is this text exactly (without a copy: the database looks through thousands).
    bool hasSerialNumber(const QString& text) const { return SerialNumber_ == text; }

private:
    QString SerialNumber_;
    QString DataPath_;
    QString Position_;
    QString LeafFolder_;
    QString PhoneNumber_;
};
