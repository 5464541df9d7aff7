/*
 * Finds the folder that holds an instrument's data folder, by cutting a last path component equal
 * to the serial number in any letter case.
 */
#include "comm/instruments/instrument.h"

#include "comm/instruments/errorhandler.h"

QString Instrument::LessDataPath() const
{
    QString result;
    try {
        if (LeafFolder_ != QLatin1String("Yes")) {  // the flag is exact: "yes" is no leaf folder
            result = DataPath_;
            return result;
        }
        QString path = DataPath_;
        const bool endsInSeparator = path.endsWith(u'/');
        // Without this cut the last component would be empty: "/data/0100/" with serial number
        // "0100" becomes "/data/0100", then "/data", and returns as "/data/".
        if (endsInSeparator)
            path.chop(1);
        const qsizetype last = path.lastIndexOf(u'/');
        const QString lastFolder = path.mid(last + 1);
        if (last >= 0 && lastFolder.toUpper() == SerialNumber_.toUpper())
            path.truncate(last);
        if (endsInSeparator)
            path += u'/';
        result = path;
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instrument.GetLessDataPath"));
    }
    return result;
}
