#pragma once
// The serial port of a test program on the pty behind the simulated modem. Bytes go through the real port (the
// QSerialPort layer the program uses); carrier detect and DTR, which a pty cannot carry, come from the modem
// itself. Opening raises DTR and closing drops it, as on a real line. Every write and read is kept with the
// link-clock time it happened at, so a test can measure the program's waits in link seconds.
// Binaries that use it link comm/link and the simulator.
#include "comm/link/linkclock.h"
#include "platform/serialio.h"
#include "sim/modem.h"

#include <QList>
#include <memory>
#include <optional>

class ModemPtyPort : public SerialIo {
public:
    explicit ModemPtyPort(sim::Modem& modem) : modem_(modem), line_(makeSerialIo()) {}

    struct Seen {
        double at;  // link seconds
        QByteArray bytes;
    };
    QList<Seen> written;
    QList<Seen> read;
    QList<double> closedAt;
    QList<qint32> openRates;  // the rate of every open

    // The link time of the first write holding `text`, or of the first read from which the input holds it.
    std::optional<double> writeTime(const QByteArray& text) const
    {
        for (const Seen& s : written)
            if (s.bytes.contains(text))
                return s.at;
        return std::nullopt;
    }
    std::optional<double> readTime(const QByteArray& text) const
    {
        QByteArray input;
        for (const Seen& s : read) {
            input += s.bytes;
            if (input.contains(text))
                return s.at;
        }
        return std::nullopt;
    }

    bool open(const QString& device, qint32 baudRate) override
    {
        if (!line_->open(device, baudRate))
            return false;
        openRates.append(baudRate);
        modem_.setDtr(true);
        return true;
    }
    void close() override
    {
        if (!line_->isOpen())
            return;
        line_->close();
        modem_.setDtr(false);
        closedAt.append(linkclock::now());
    }
    bool isOpen() const override { return line_->isOpen(); }
    QString portName() const override { return line_->portName(); }
    bool setBaudRate(qint32 baudRate) override { return line_->setBaudRate(baudRate); }
    qint32 baudRate() const override { return line_->baudRate(); }
    qint64 bytesAvailable() override { return line_->bytesAvailable(); }
    QByteArray readAll() override
    {
        const QByteArray bytes = line_->readAll();
        if (!bytes.isEmpty())
            read.append({linkclock::now(), bytes});
        return bytes;
    }
    bool write(const QByteArray& bytes) override
    {
        written.append({linkclock::now(), bytes});
        return line_->write(bytes);
    }
    bool waitForReadyRead(int msecs) override { return line_->waitForReadyRead(msecs); }
    Line carrierDetect() override
    {
        if (!line_->isOpen())
            return Line::Off;
        return modem_.carrier() ? Line::On : Line::Off;
    }
    Line setDtr(bool on) override
    {
        if (!line_->isOpen())
            return Line::Off;
        modem_.setDtr(on);
        return on ? Line::On : Line::Off;
    }
    QString errorString() const override { return line_->errorString(); }
    QString failure() const override { return line_->failure(); }

private:
    sim::Modem& modem_;
    std::unique_ptr<SerialIo> line_;
};
