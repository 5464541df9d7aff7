/*
 * Finds the device path behind a COM number, stores the user's choice of one, and lists the ports
 * Qt reports. The lookup goes from the environment to the stored setting to a numbered default, so
 * a device stored here has no effect while the environment variable is set.
 */
#include "platform/serialio.h"

#include "platform/settingsstore.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <QtGlobal>

QString serialDeviceForPort(int portNumber)
{
    const QByteArray env = qgetenv(QByteArray("TELLURIX_COM") + QByteArray::number(portNumber));
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    const QString key = QStringLiteral("ComDevice%1").arg(portNumber);
    SettingsStore settings;
    const QString configured = settings.get(key, QString()).trimmed();
    if (!configured.isEmpty())
        return configured;
    // COM numbers start at 1 and ttyS numbers at 0: port 1 gives /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

bool setSerialDeviceForPort(int portNumber, const QString& device)
{
    SettingsStore settings;
    settings.set(QStringLiteral("ComDevice%1").arg(portNumber), device.trimmed());
    return settings.sync();
}

std::vector<SerialDevice> systemSerialDevices()
{
    std::vector<SerialDevice> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices.push_back({info.systemLocation(), info.description()});
    // Sorted as text, so /dev/ttyUSB10 comes before /dev/ttyUSB2.
    std::sort(devices.begin(), devices.end(),
              [](const SerialDevice& a, const SerialDevice& b) { return a.device < b.device; });
    return devices;
}
