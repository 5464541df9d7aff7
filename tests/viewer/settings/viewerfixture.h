#pragma once
// A viewer test works in its own program folder with the language files installed; every window, the ini
// layer's current names and the start-up tables start afresh, and the windows are gone after the test.
#include "common/testhome.h"

#include <QString>

class ViewerTest : public TestHome {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes <home>/language/<name> with the given ini text.
    void writeLanguage(const QString& name, const QByteArray& text) const;
    // The lines of a file, without empty ones.
    static QStringList fileLines(const QString& file);
    // Texts of the messages shown so far.
    QStringList messageTexts();
};
