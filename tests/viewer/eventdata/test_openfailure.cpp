// A file the reader cannot open at all: the failure carries the system's reason, so the loader can name it, and
// the previous event stays whole. A file that opens but does not read carries none ("file corrupt").
#include <gtest/gtest.h>

#include "filebuilders.h"
#include "common/eventdatahome.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/readdatafile.h"

#include <QDir>
#include <QFile>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class OpenFailure : public EventDataHome {
protected:
    void SetUp() override
    {
        EventDataHome::SetUp();
        fixtures::EventFileSpec s;
        s.frames = {{1, 2, 3, 4}, {5, 6, 7, 8}};
        writeFile(path("previous.tellurix"), fixtures::eventFile(s));
        ASSERT_TRUE(graph::readDatafile(path("previous.tellurix")).loaded());
        previous_ = eventData;
    }
    EventData previous_;
};

TEST_F(OpenFailure, FilesThatCannotBeOpenedCarryTheSystemsReason)
{
    QDir(home()).mkpath("folder.tellurix");
    const struct {
        QString file;
        const char* reason;
    } cases[] = {
        {path("folder.tellurix"), "directory"},
        {path("gone/ev.tellurix"), "No such file or directory"},
        {path("missing.tellurix"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const graph::ReadResult r = graph::readDatafile(c.file);
        EXPECT_EQ(r.outcome, graph::ReadOutcome::failed);
        EXPECT_FALSE(r.reported);
        EXPECT_TRUE(r.openError.contains(c.reason)) << r.openError.toStdString();
        EXPECT_TRUE(script->messages.isEmpty());
        EXPECT_EQ(eventData, previous_);
    }

    // A file that opens but breaks off is no open failure.
    writeFile(path("short.tellurix"), fixtures::eventFile({}).left(100));
    const graph::ReadResult r = graph::readDatafile(path("short.tellurix"));
    EXPECT_EQ(r.outcome, graph::ReadOutcome::failed);
    EXPECT_TRUE(r.openError.isEmpty());
}

// A file the user may not read. The tests run as root, who may read anything: the read runs in a child that
// has given up root first.
TEST_F(OpenFailure, AFileTheUserMayNotReadSaysPermissionDenied)
{
    const QString file = path("locked.tellurix");
    writeFile(file, fixtures::eventFile({}));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(2);
        const graph::ReadResult r = graph::readDatafile(file);
        const bool named = r.outcome == graph::ReadOutcome::failed && !r.reported &&
                           r.openError.contains(QStringLiteral("Permission denied")) && eventData == previous_;
        _exit(named ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
