#pragma once
// The serial port as the programs use it: open with a rate and "n,8,1", change the rate on an open port,
// bytes pending, read all, write (handed to the line at once), carrier detect and DTR.
// A pseudo-terminal has no modem lines: those calls answer NotSupported, which is not a port failure.
// A port whose device goes away (an unplugged USB adapter, the other end of a pty closed) fails: the layer
// keeps the reason, closes the port and says so through failure(); waiting for input never spins on it.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class SerialIo {
public:
    enum class Line { Off, On, NotSupported };

    virtual ~SerialIo() = default;
    virtual bool open(const QString& device, qint32 baudRate) = 0;  // 8 data bits, no parity, 1 stop bit
    virtual void close() = 0;                                       // pending output reaches the line first
    virtual bool isOpen() const = 0;
    virtual QString portName() const = 0;
    virtual bool setBaudRate(qint32 baudRate) = 0;
    virtual qint32 baudRate() const = 0;
    virtual qint64 bytesAvailable() = 0;  // looks at the device, not only at what was read before
    virtual QByteArray readAll() = 0;
    virtual bool write(const QByteArray& bytes) = 0;  // on the line (or in the driver) when this returns
    // Sleeps until input is pending or msecs have passed; true when input is pending.
    virtual bool waitForReadyRead(int msecs) = 0;
    virtual Line carrierDetect() = 0;
    virtual Line setDtr(bool on) = 0;  // Off/On = done; NotSupported = the device has no DTR
    virtual QString errorString() const = 0;
    // Why the port failed (a read, write or resource error; a time-out is none): the port is closed then.
    // Empty while it works, after a close on purpose and from the next open on.
    virtual QString failure() const { return {}; }
};

// The device of "COM<N>": the environment variable TELLURIX_COM<N>, else the setting "ComDevice<N>" of the
// program settings, else /dev/ttyS<N-1>.
QString serialDeviceForPort(int portNumber);
// Stores device as the setting "ComDevice<N>" (an empty device removes the choice: COM<N> is /dev/ttyS<N-1>
// again). False when the settings could not be written.
bool setSerialDeviceForPort(int portNumber, const QString& device);

// A serial device the system reports (USB adapters, built-in ports), by its path.
struct SerialDevice {
    QString device;       // "/dev/ttyUSB0"
    QString description;  // "FT232R USB UART"; may be empty
};
std::vector<SerialDevice> systemSerialDevices();

// The real port over QSerialPort.
std::unique_ptr<SerialIo> makeSerialIo();
