/*
 * Points the program's folder variables into a temporary home for one test and puts the old values
 * back afterwards, with helpers that fill that home and read from it. FileSizeLimit does likewise
 * with the process's file size limit and its SIGXFSZ handling. Both change state of the whole
 * process, so what is set must be undone in the same test.
 */
#include "testhome.h"

#include <QDir>
#include <QFile>

#include <csignal>

void TestHome::SetUp()
{
    // A fatal failure leaves only this function; a derived SetUp goes on unless it asks
    // HasFatalFailure().
    ASSERT_TRUE(home_.isValid());
    oldHome_ = qgetenv("TELLURIX_HOME");
    oldConfig_ = qgetenv("TELLURIX_CONFIG_HOME");
    qputenv("TELLURIX_HOME", home_.path().toLocal8Bit());
    QDir(home_.path()).mkpath("config");
    qputenv("TELLURIX_CONFIG_HOME", home_.filePath("config").toLocal8Bit());
}

void TestHome::TearDown()
{
    qputenv("TELLURIX_HOME", oldHome_);
    qputenv("TELLURIX_CONFIG_HOME", oldConfig_);
}

void TestHome::installLanguageFiles() const
{
    QDir source(QStringLiteral(TELLURIX_SOURCE_DIR "/language"));
    QDir(home_.path()).mkpath("language");
    for (const QString& name : source.entryList({"*.txt"}, QDir::Files))
        QFile::copy(source.filePath(name), home_.filePath("language/" + name));
}

QByteArray TestHome::readFile(const QString& file)
{
    QFile f(file);
    // A file that cannot be opened reads as empty, the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TestHome::writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    f.write(bytes);
}

QString screenshotFolder()
{
    const QString folder = qEnvironmentVariable("TELLURIX_SCREENSHOTS");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // Beyond the limit the kernel sends SIGXFSZ, which ends the process; ignored, the write fails with EFBIG.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    struct rlimit limit = old_;
    // Only the soft limit drops; with the hard limit kept, the destructor may raise it again
    // without special rights.
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes first, so the old handler never meets a write that is still limited.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}
