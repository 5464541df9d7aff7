#pragma once
// The messages of a window dump (printWindowOnDefaultPrinter) in the user's language, section "preview": the
// main window's dump item and the PPV/ZX window's print button.
#include "platform/printwindowimage.h"
#include "viewer/settings/ini.h"

inline WindowPrintTexts windowPrintTexts()
{
    const QString file = ini::state().languageFilePath;
    const QString section = QStringLiteral("preview");
    return {ini::languageTextFrom(file, section, QStringLiteral("eNoDefaultPrinter")),
            ini::languageTextFrom(file, section, QStringLiteral("eWindowNotPrinted"))};
}
