/*
 * Encodes the picture completely in memory before the file is touched, then hands the finished
 * bytes to one atomic write, and brings a failure of either step to the same message.
 */
#include "viewer/analysis/bitmapsave.h"

#include "platform/atomicfile.h"
#include "platform/ui.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QBuffer>
#include <QDir>

namespace bitmapsave {

QString mollisPath()
{
    return QDir::homePath() + QStringLiteral("/mollis.bmp");
}

bool saveMollis(const QImage& picture)
{
    const QString path = mollisPath();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString reason;
    if (!picture.save(&buffer, "BMP"))
        reason = QStringLiteral("the picture could not be encoded");
    else if (atomicfile::write(path, bytes, &reason))
        return true;
    // Both failures arrive here, with reason set either by the encoding branch or by the write.
    ui::message(
        ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("frq"), QStringLiteral("notSaved")) +
            QStringLiteral("\r\n") + path + QStringLiteral(" - ") + reason,
        WithOrWithoutAnalysis::editionTitle());
    return false;
}

}  // namespace bitmapsave
