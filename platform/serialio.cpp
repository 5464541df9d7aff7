#include "platform/serialio.h"

#include "platform/settingsstore.h"

#include <QtGlobal>

QString serialDeviceForPort(int portNumber) {
    const QByteArray env = qgetenv(QByteArray("TELLURIX_COM") + QByteArray::number(portNumber));
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    const QString key = QStringLiteral("ComDevice%1").arg(portNumber);
    SettingsStore settings;
    const QString configured = settings.get(key, QString()).trimmed();
    if (!configured.isEmpty()) return configured;
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}
