#pragma once
// Each test works in its own temporary program folder: TELLURIX_HOME and TELLURIX_CONFIG_HOME point there,
// and a scripted ui backend answers every dialog.
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "platform/ui.h"

class TestHome : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString& name) const { return home_.filePath(name); }
    QString home() const { return home_.path(); }
    // Copies the project's language files into <home>/language.
    void installLanguageFiles() const;
    static QByteArray readFile(const QString& file);
    static void writeFile(const QString& file, const QByteArray& bytes);

    QTemporaryDir home_;
    ui::ScopedScript script;

private:
    QByteArray oldHome_, oldConfig_;
};

// The folder TELLURIX_SCREENSHOTS names, made when missing, for pictures to look at by eye; empty when the
// variable is unset, and the picture test skips:
//     const QString folder = screenshotFolder();
//     if (folder.isEmpty())
//         GTEST_SKIP() << "TELLURIX_SCREENSHOTS not set";
QString screenshotFolder();

// While it lives, every write that would make a file larger than `bytes` fails with "File too large", as a
// full disk would. Tests and CI run as root, who writes into read-only folders; this limit holds for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit old_ {};
    void (*oldHandler_)(int) = nullptr;
};
