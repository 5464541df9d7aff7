#pragma once
// A scripted in-process serial port for tests: records what the program writes, delivers queued input,
// and can answer each write through a responder. Carrier and DTR are plain fields, so the modem-line
// cases a pseudo-terminal cannot carry are testable.
#include "platform/serialio.h"

#include <QList>
#include <deque>
#include <functional>

class FakeSerialIo : public SerialIo {
public:
    bool open(const QString& device, qint32 baudRate) override;
    void close() override;
    bool isOpen() const override { return open_; }
    QString portName() const override { return device_; }
    bool setBaudRate(qint32 baudRate) override;
    qint32 baudRate() const override { return baud_; }
    qint64 bytesAvailable() override;
    QByteArray readAll() override;
    bool write(const QByteArray& bytes) override;
    bool waitForReadyRead(int msecs) override;
    Line carrierDetect() override { return carrier; }
    Line setDtr(bool on) override;
    QString errorString() const override { return error; }

    // Queues bytes for the program to read; each call is one chunk (one readAll returns one chunk).
    void feed(const QByteArray& bytes) { input_.push_back(bytes); }
    void clearInput() { input_.clear(); }

    bool failOpen = false;  // open() fails with `error`
    QString error;
    Line carrier = Line::NotSupported;
    Line dtrSupport = Line::On;  // NotSupported makes setDtr report it
    bool dtr = false;
    QList<QByteArray> written;  // every write, in order
    QList<qint32> rates;        // every rate set (open and setBaudRate)
    int closeCount = 0;
    // Called with each write; what it returns is queued as one input chunk (empty = nothing).
    std::function<QByteArray(const QByteArray& written)> responder;
    // Called by waitForReadyRead in place of its sleep while no input is pending, with the milliseconds it would
    // sleep: a test that plays out time of its own lets it pass here, and may feed the input that arrives meanwhile.
    std::function<void(int msecs)> whileWaiting;

private:
    bool open_ = false;
    QString device_;
    qint32 baud_ = 9600;
    std::deque<QByteArray> input_;
};
