#pragma once
// SerialIo over QSerialPort. QSerialPort writes only from the event loop, so every write is flushed and
// waited for at once; a close first waits for the bytes still queued. A read, write or resource error is a
// failed port: the reason is kept and the port closed at once, without waiting for queued bytes.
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
    QString failure() const override;

private:
    bool drainOutput(int msecs);
    bool noteFailure();  // true when the port has failed (and is closed now)
    QSerialPort port_;
    QString device_;
    QString failure_;
};
