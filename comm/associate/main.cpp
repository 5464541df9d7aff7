// tellurix-associate [VIEWER]: the installer step that registers the event file type, so that a saved event
// file opens in the viewer from TellurixPC's saved-file list and from a file manager. VIEWER is the viewer's
// program; without it, the TellurixEvent beside this program.
#include "comm/transfer/fileassociation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() > 2 || (arguments.size() == 2 && arguments[1].startsWith(QLatin1Char('-')))) {
        std::fprintf(stderr, "usage: tellurix-associate [VIEWER]\n");
        return 2;
    }
    const QString viewer =
        QFileInfo(arguments.size() == 2 ? arguments[1]
                                        : QCoreApplication::applicationDirPath() + QStringLiteral("/TellurixEvent"))
            .absoluteFilePath();
    if (!QFileInfo(viewer).isExecutable()) {
        std::fprintf(stderr, "tellurix-associate: %s is not a program\n", qPrintable(QDir::toNativeSeparators(viewer)));
        return 1;
    }
    fileassociation::associate(QStringLiteral(".tellurix"), QStringLiteral("tellurix File"), viewer);
    std::printf("tellurix-associate: event files (.tellurix) open in %s\n", qPrintable(viewer));
    return 0;
}
