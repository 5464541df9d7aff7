/*
 * Registers a file extension so that opening such a file starts a given program. There are two
 * separate routes: CreateFileAssociation derives the class name from the extension, writes through
 * SetRegistryValue and reports success, while associate takes the class name from its caller,
 * writes through the shell helpers and reports nothing.
 */
#include "comm/transfer/fileassociation.h"

#include "platform/shell.h"

namespace fileassociation {

namespace {

// Blanks only, as the extension's own text is trimmed; a tab stays part of it.
QString trimBlanks(const QString& text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

}  // namespace

bool SetRegistryValue(registry::Handle root, const QString& subKey, const QString& valueName, const QString& value)
{
    registry::Handle key = 0;
    if (registry::createKey(root, subKey, &key) != registry::Success)
        return false;
    // The value's bytes, not its characters: a name with "ä" or "µ" is stored to its end.
    const bool written = registry::setValue(key, valueName, registry::REG_SZ, value.toUtf8()) == registry::Success;
    // Reached whether or not the value was written, so an opened key is closed on both outcomes.
    registry::closeKey(key);
    return written;
}

bool CreateFileAssociation(const QString& extension, const QString& commandLine)
{
    // Text made only of blanks becomes empty here and fails the test for the dot.
    const QString ext = trimBlanks(extension);
    if (!ext.startsWith(QLatin1Char('.')))
        return false;
    // ".tellurix" gives the class "tellurix File". The extension's key points to the class by this
    // text, so both writes must use the same one.
    const QString className = ext.mid(1) + QStringLiteral(" File");
    if (!SetRegistryValue(registry::HKEY_CLASSES_ROOT, ext, QString(), className))
        return false;
    // If this second write fails, the result is false although the extension already names the
    // class.
    return SetRegistryValue(registry::HKEY_CLASSES_ROOT, className + QStringLiteral("\\shell\\open\\command"),
                            QString(), commandLine);
}

// The extension must bring its leading dot, because it is joined to the key paths as given,
// without trimming or a check.
void associate(const QString& extension, const QString& className, const QString& programPath)
{
    const QString classes = QStringLiteral("HKCR\\");
    const QString fileExts =
        QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\") + extension;
    shell::regWrite(classes + extension + QLatin1Char('\\'), className);
    shell::regWrite(classes + className + QLatin1Char('\\'), QStringLiteral("MY file"));
    shell::regWrite(classes + className + QStringLiteral("\\DefaultIcon\\"), programPath);
    shell::regWrite(classes + className + QStringLiteral("\\shell\\open\\command\\"),
                    programPath + QStringLiteral(" %L"));
    shell::regDelete(fileExts + QStringLiteral("\\Application"));
    shell::regWrite(fileExts + QStringLiteral("\\Application"), programPath);
    shell::regDelete(fileExts + QStringLiteral("\\OpenWithList\\"));
    shell::regWrite(fileExts + QStringLiteral("\\OpenWithList\\a"), programPath);
    shell::registerDesktopFileType(extension, className, programPath);
}

}  // namespace fileassociation
