// Every write lands whole or not at all: the old file stays byte-identical and no temporary file is left.
#include "qtprint.h"
#include "platform/atomicfile.h"
#include "testhome.h"

#include <QDir>

#include <optional>

#include <sys/stat.h>

namespace {

// Adds to the test home a check of the folder's exact contents and the removal of the failure
// injector.
class AtomicFileTest : public TestHome {
protected:
    void TearDown() override
    {
        // The injector outlives the test body, and one of them refers to a loop variable there.
        // Clearing it here also covers a test that stopped at a failed ASSERT.
        atomicfile::setFailureInjector({});
        TestHome::TearDown();
    }
    // Hidden entries are listed so that a temporary file with a dot name is seen, and system
    // entries because Qt counts pipes among them. Sorting by name allows comparison with a fixed
    // list.
    QStringList entries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
};

TEST_F(AtomicFileTest, WritesAndReplaces)
{
    const QString file = path("a.bin");
    QString error;
    // The length 7 takes in the NUL and the x behind it; without it the text would end after
    // "first".
    ASSERT_TRUE(atomicfile::write(file, QByteArray("first\0x", 7), &error)) << error.toStdString();
    EXPECT_EQ(readFile(file), QByteArray("first\0x", 7));
    ASSERT_TRUE(atomicfile::write(file, "second"));
    EXPECT_EQ(readFile(file), "second");
    // No bytes are valid contents: the file becomes empty and stays in place.
    ASSERT_TRUE(atomicfile::write(file, QByteArray()));
    EXPECT_EQ(readFile(file), QByteArray());
    // The config folder comes from TestHome::SetUp, so it is in every list.
    EXPECT_EQ(entries(home()), QStringList({"a.bin", "config"}));
}

TEST_F(AtomicFileTest, FailuresLeaveTheOldFileAndNoTemporary)
{
    const QByteArray old = "old contents\r\n";
    writeFile(path("keep.dat"), old);
    QDir(home()).mkpath("folder.dat");
    writeFile(path("regular"), "x");
    // 256 KiB is four times the 64 KiB limit used below, so the write cannot fit.
    const QByteArray big(256 * 1024, 'n');
    // What makes a case fail: the target itself, the injector or the size limit.
    enum class How { AsGiven, Injected, DiskFull };
    struct Case {
        const char* name;
        QString target;
        How how;
    };
    const Case cases[] = {
        {"injected failure", path("keep.dat"), How::Injected},
        {"target is an existing folder", path("folder.dat"), How::AsGiven},
        {"folder is a regular file", path("regular/keep.dat"), How::AsGiven},
        {"folder missing", path("nowhere/keep.dat"), How::AsGiven},
        {"disk refuses the data", path("keep.dat"), How::DiskFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case because it refers to the current c; it fails only the injected
        // one.
        atomicfile::setFailureInjector([&](const QString& p) { return c.how == How::Injected && p == c.target; });
        QString error;
        {
            // The optional sets the limit for one case only, and the braces lift it before the
            // results are checked.
            std::optional<FileSizeLimit> limit;
            if (c.how == How::DiskFull)
                limit.emplace(64 * 1024);
            EXPECT_FALSE(atomicfile::write(c.target, big, &error));
        }
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readFile(path("keep.dat")), old);
        EXPECT_EQ(entries(home()), QStringList({"config", "folder.dat", "keep.dat", "regular"}));
    }

    // The streaming writer meets the full disk on a write or at the commit; either way nothing replaces the file.
    {
        atomicfile::Writer writer(path("keep.dat"));
        // Declared after the writer and so destroyed before it: the writer's own clean-up runs
        // without the limit.
        FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(writer.open());
        // Together 512 KiB. A writer may hold data back, so success here proves nothing yet;
        // commit is tried only when both writes were accepted.
        const bool written = writer.write(big) && writer.write(big);
        EXPECT_FALSE(written && writer.commit());
        EXPECT_FALSE(writer.errorString().isEmpty());
    }
    EXPECT_EQ(readFile(path("keep.dat")), old);
    EXPECT_EQ(entries(home()), QStringList({"config", "folder.dat", "keep.dat", "regular"}));
}

TEST_F(AtomicFileTest, StreamingWriterShowsNothingBeforeCommit)
{
    const QString file = path("events.tellurix");
    writeFile(file, "previous");
    {
        atomicfile::Writer writer(file);
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.write("part one, "));
        EXPECT_EQ(readFile(file), "previous");
        // Destroyed without commit: the temporary file goes, the old file stays.
    }
    EXPECT_EQ(readFile(file), "previous");
    EXPECT_EQ(entries(home()), QStringList({"config", "events.tellurix"}));

    // A second writer for the same file must start empty: the result holds "part one, " once, with
    // nothing from the abandoned attempt.
    atomicfile::Writer writer(file);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write("part one, "));
    ASSERT_TRUE(writer.write("part two", 8));
    ASSERT_TRUE(writer.commit()) << writer.errorString().toStdString();
    EXPECT_EQ(readFile(file), "part one, part two");
}

TEST_F(AtomicFileTest, StreamingWriterReportsAFailedCommit)
{
    const QString file = path("events.tellurix");
    writeFile(file, "previous");
    // This injector refuses every path, yet open and write succeed: the failure strikes at the
    // commit.
    atomicfile::setFailureInjector([](const QString&) { return true; });
    atomicfile::Writer writer(file);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write("lots of data"));
    EXPECT_FALSE(writer.commit());
    EXPECT_FALSE(writer.errorString().isEmpty());
    EXPECT_FALSE(writer.write("more"));  // a failed writer stays failed
    EXPECT_EQ(readFile(file), "previous");
    // The writer is still alive here, so the failed commit itself has removed the temporary file,
    // not the destructor.
    EXPECT_EQ(entries(home()), QStringList({"config", "events.tellurix"}));
}

TEST_F(AtomicFileTest, SpecialFilesAreNeverReplaced)
{
    // Renaming over a pipe or a device would silently destroy it; such a target is refused.
    const QString fifo = path("pipe");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QString error;
    // No one reads from this pipe, so a plain blocking open for writing would hang; the refusal
    // has to come without one.
    EXPECT_FALSE(atomicfile::write(fifo, "data", &error));
    EXPECT_FALSE(error.isEmpty());
    struct stat st {};
    // The target must still be a pipe, not a regular file under the same name.
    ASSERT_EQ(stat(fifo.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entries(home()), QStringList({"config", "pipe"}));
}

}  // namespace
