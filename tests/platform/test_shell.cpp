// The shell layer: a registered file type starts its program with the file, anything else goes to the desktop,
// and mail links keep their subject text.
#include "platform/registry.h"
#include "platform/shell.h"
#include "testhome.h"

namespace {

// Each test runs shell calls against a registry store file in the test's home and a launcher whose
// two callbacks record and start nothing. A program start lands in started as one list, program
// first and arguments after it, and a URL lands in urls, so the list that grew tells which way a
// call went. A test writes its registration with registerCommand before the call that is to find
// it.
class Shell : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        registry::setStorePath(path("registry.reg"));
        shell::setLauncher({[this](const QString& program, const QStringList& args) {
                                started << (QStringList{program} + args);
                                return true;
                            },
                            [this](const QUrl& url) {
                                urls << url;
                                return true;
                            }});
    }
    void TearDown() override
    {
        // The recording callbacks capture this, so they are taken out before the fixture object
        // goes away.
        shell::setLauncher({});
        registry::setStorePath({});
        TestHome::TearDown();
    }
    void registerCommand(const QString& command)
    {
        // The extension's default value names a type, and that type's open command holds the
        // program. The command is pasted between quotes as it is, so a caller escapes its own
        // quotes, as the first case below does.
        writeFile(path("registry.reg"), ("[HKEY_CLASSES_ROOT\\.tellurix]\r\n@=\"tellurix File\"\r\n"
                                         "[HKEY_CLASSES_ROOT\\tellurix File\\shell\\open\\command]\r\n@=\"" +
                                         command + "\"\r\n")
                                            .toUtf8());
    }
    QList<QStringList> started;
    QList<QUrl> urls;
};

}  // namespace

TEST_F(Shell, RegisteredTypeStartsItsProgramWithTheFile)
{
    writeFile(path("Tellurix Event"), "#!/bin/sh\n");  // a program path with a blank, registered unquoted
    const QString program = path("Tellurix Event");
    const struct {
        QString command;
        QStringList expected;
    } cases[] = {
        {"\\\"/opt/viewer\\\" \\\"%1\\\"", {"/opt/viewer", "/data/ev 1.tellurix"}},
        {"/opt/viewer %L", {"/opt/viewer", "/data/ev 1.tellurix"}},
        {"/opt/viewer --open", {"/opt/viewer", "--open", "/data/ev 1.tellurix"}},
        {program + " %L", {program, "/data/ev 1.tellurix"}},
    };
    // %1 and %L both become the file, and a command with neither gets it as its last argument. The
    // blank in "ev 1.tellurix" must not split the argument in two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        registerCommand(c.command);
        started.clear();
        EXPECT_TRUE(shell::openFile("/data/ev 1.tellurix"));
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started[0], c.expected);
        EXPECT_TRUE(urls.isEmpty());
    }
}

TEST_F(Shell, UnregisteredTypeGoesToTheDesktop)
{
    registerCommand("/opt/viewer %1");
    EXPECT_TRUE(shell::openFile(path("list.txt")));
    EXPECT_TRUE(started.isEmpty());
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls[0], QUrl::fromLocalFile(path("list.txt")));
}

TEST_F(Shell, MailLinkKeepsTheSubjectExactly)
{
    const QString subject = "Tellurix PC support, program version 2.1.0      2010-03-05";
    // The run of blanks before the date must survive the trip through the URL.
    EXPECT_TRUE(shell::openMail("support@example.com", subject));
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls[0].scheme(), "mailto");
    EXPECT_EQ(urls[0].path(), "support@example.com");
    EXPECT_EQ(urls[0].query(QUrl::FullyDecoded), "subject=" + subject);
}
