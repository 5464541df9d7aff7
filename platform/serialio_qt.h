#pragma once
// SerialIo over QSerialPort. QSerialPort writes only from the event loop, so every write is flushed and
// waited for at once; a close first waits for the bytes still queued.
#include "platform/serialio.h"

#include <QSerialPort>

class QtSerialIo : public SerialIo {
public:
    QtSerialIo();
    ~QtSerialIo() override;
    bool open(const QString& device, qint32 baudRate) override;
    void close() override;
    bool isOpen() const override;
    QString portName() const override;
    bool setBaudRate(qint32 baudRate) override;
    qint32 baudRate() const override;
    qint64 bytesAvailable() override;
    QByteArray readAll() override;
    bool write(const QByteArray& bytes) override;
    bool waitForReadyRead(int msecs) override;
    Line carrierDetect() override;
    Line setDtr(bool on) override;
    QString errorString() const override;

private:
    bool drainOutput(int msecs);
    QSerialPort port_;
    QString device_;
};
