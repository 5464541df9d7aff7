// The registry store: keys and values survive the file, enumeration keeps creation order, names ignore case,
// and the calls answer with the result codes callers test for.
#include "platform/registry.h"
#include "testhome.h"

#include <QFile>

using namespace registry;

namespace {

class RegistryStore : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        setStorePath(path("registry.reg"));
    }
    void TearDown() override
    {
        setStorePath({});
        TestHome::TearDown();
    }
};

QString stringValue(Handle key, const QString& name)
{
    Type type = REG_NONE;
    QByteArray data;
    if (queryValue(key, name, &type, &data) != Success || type != REG_SZ)
        return QStringLiteral("<none>");
    data.chop(1);  // the terminating zero
    return QString::fromUtf8(data);
}

}  // namespace

TEST_F(RegistryStore, ValuesSurviveTheFileAndReadBackTyped)
{
    Handle key = 0;
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "SYSTEM\\Class\\Modem\\0000", &key), Success);
    EXPECT_EQ(setString(key, "Model", "Quote \" and back\\slash, ünïcode"), Success);
    EXPECT_EQ(setDword(key, "Speed", 57600), Success);
    EXPECT_EQ(setValue(key, "DeviceType", REG_BINARY, QByteArray("\x01", 1)), Success);
    EXPECT_EQ(setString(key, "", "default"), Success);
    closeKey(key);

    // A fresh read of the file gives the same tree.
    setStorePath(path("registry.reg"));
    ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "system\\CLASS\\modem\\0000", KEY_READ, &key), Success);
    EXPECT_EQ(stringValue(key, "model"), "Quote \" and back\\slash, ünïcode");
    EXPECT_EQ(stringValue(key, "@"), "default");
    Type type = REG_NONE;
    QByteArray data;
    ASSERT_EQ(queryValue(key, "Speed", &type, &data), Success);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, QByteArray("\x00\xE1\x00\x00", 4));
    ASSERT_EQ(queryValue(key, "DeviceType", &type, &data), Success);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(data, QByteArray("\x01", 1));
    EXPECT_EQ(queryValue(key, "Missing", &type, &data), FileNotFound);
    closeKey(key);
}

TEST_F(RegistryStore, EnumerationFollowsFileOrderAndEndsWithNoMoreItems)
{
    writeFile(path("registry.reg"), "; hand-written\r\n"
                                    "[HKEY_LOCAL_MACHINE\\Class\\0002]\r\n\"Class\"=\"Ports\"\r\n\r\n"
                                    "[HKLM\\Class\\0000]\r\n\"Class\"=\"Modem\"\r\n"
                                    "\"Broken line without value\r\n"
                                    "[HKEY_LOCAL_MACHINE\\Class\\0001]\r\n");
    Handle key = 0;
    ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "Class", KEY_READ, &key), Success);
    QStringList names;
    QString name;
    std::uint32_t i = 0;
    while (enumKey(key, i, &name) == Success) {
        names << name;
        ++i;
    }
    EXPECT_EQ(names, QStringList({"0002", "0000", "0001"}));
    EXPECT_EQ(enumKey(key, i, &name), NoMoreItems);
    closeKey(key);
}

TEST_F(RegistryStore, NamesAreFoundWithoutRegardToCaseThroughDeletesAndRereads)
{
    writeFile(path("registry.reg"), "[HKLM\\Class\\0000]\r\n\"A\"=\"1\"\r\n\"b\"=\"2\"\r\n\"C\"=\"3\"\r\n"
                                    "[HKLM\\CLASS\\0000]\r\n\"a\"=\"one\"\r\n"
                                    "[HKLM\\Class\\0001]\r\n[HKLM\\Class\\0002]\r\n");
    Handle key = 0;
    ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "class\\0000", KEY_READ, &key), Success);
    EXPECT_EQ(stringValue(key, "A"), "one");  // a later line of the same key and value replaces it
    EXPECT_EQ(deleteValue(key, "B"), Success);
    EXPECT_EQ(stringValue(key, "b"), "<none>");
    EXPECT_EQ(stringValue(key, "c"), "3");
    closeKey(key);
    EXPECT_EQ(deleteKey(HKEY_LOCAL_MACHINE, "CLASS\\0001"), Success);
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Class\\0001", &key), Success);
    closeKey(key);

    setStorePath(path("registry.reg"));  // the written file read afresh
    ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "CLASS", KEY_READ, &key), Success);
    QStringList names;
    QString name;
    for (std::uint32_t i = 0; enumKey(key, i, &name) == Success; ++i)
        names << name;
    EXPECT_EQ(names, QStringList({"0000", "0002", "0001"}));
    closeKey(key);
    ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "Class\\0000", KEY_READ, &key), Success);
    EXPECT_EQ(stringValue(key, "a"), "one");
    EXPECT_EQ(stringValue(key, "C"), "3");
    closeKey(key);
}

TEST_F(RegistryStore, MissingStoreAndBadHandlesAnswerWithCodes)
{
    Handle key = 0;
    EXPECT_EQ(openKey(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet", KEY_READ, &key), FileNotFound);
    EXPECT_FALSE(QFile::exists(path("registry.reg"))) << "reading must not create the store";
    QString name;
    EXPECT_EQ(enumKey(HKEY_LOCAL_MACHINE, 0, &name), NoMoreItems);
    EXPECT_EQ(enumKey(12345, 0, &name), InvalidHandle);
    EXPECT_EQ(closeKey(12345), InvalidHandle);

    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "A\\B", &key), Success);
    EXPECT_EQ(deleteKey(HKEY_CURRENT_USER, "A"), AccessDenied) << "a key with subkeys stays";
    EXPECT_EQ(deleteKey(HKEY_CURRENT_USER, "A\\B"), Success);
    EXPECT_EQ(setString(key, "x", "y"), FileNotFound) << "the handle's key is gone";
    closeKey(key);
}

TEST_F(RegistryStore, ChangesMadeOnDiskAreSeenAndAFailedWriteIsReported)
{
    Handle key = 0;
    ASSERT_EQ(createKey(HKEY_CLASSES_ROOT, ".tellurix", &key), Success);
    ASSERT_EQ(setString(key, "", "tellurix File"), Success);
    closeKey(key);
    writeFile(path("registry.reg"), "[HKEY_CLASSES_ROOT\\.tellurix]\r\n@=\"edited by hand, longer\"\r\n");
    ASSERT_EQ(openKey(HKEY_CLASSES_ROOT, ".tellurix", KEY_READ, &key), Success);
    EXPECT_EQ(stringValue(key, ""), "edited by hand, longer");
    closeKey(key);

    // A store whose path is a folder cannot be written: the call says so.
    QDir(home()).mkpath("folder.reg");
    setStorePath(path("folder.reg"));
    EXPECT_EQ(createKey(HKEY_CLASSES_ROOT, ".x", &key), WriteFault);
}

// A fresh account has no config folder: the first write makes it instead of failing every write.
TEST_F(RegistryStore, FirstWriteMakesTheStoresFolder)
{
    setStorePath(path("config/Tellurix/registry.reg"));
    Handle key = 0;
    ASSERT_EQ(createKey(HKEY_CLASSES_ROOT, ".tellurix", &key), Success);
    EXPECT_EQ(setString(key, "", "tellurix File"), Success);
    closeKey(key);
    EXPECT_TRUE(QFile::exists(path("config/Tellurix/registry.reg")));
}

// Keys nest at most 512 levels. A file with keys nested tens of thousands deep (hand-made or damaged) must not
// take the program down: those keys are left out with one message, the rest of the store reads as before, and
// no change is written over the file while it holds them.
TEST_F(RegistryStore, KeysNestedTooDeepAreRefusedWithAMessageAndTheFileIsKept)
{
    QString deep = QStringLiteral("HKEY_CURRENT_USER");
    for (int i = 0; i < 50000; ++i)
        deep += QStringLiteral("\\k");
    QString atLimit = QStringLiteral("HKEY_LOCAL_MACHINE");
    for (int i = 0; i < MaxKeyDepth; ++i)
        atLimit += QStringLiteral("\\m");
    const QByteArray file = "[HKEY_CLASSES_ROOT\\.tellurix]\r\n@=\"Tellurix.Event\"\r\n\r\n[" + deep.toUtf8() +
                            "]\r\n\"v\"=\"lost\"\r\n\r\n[" + atLimit.toUtf8() + "]\r\n\"v\"=\"kept\"\r\n";
    writeFile(path("registry.reg"), file);
    script->messages.clear();

    Handle key = 0;
    ASSERT_EQ(openKey(HKEY_CLASSES_ROOT, ".tellurix", KEY_READ, &key), Success);
    EXPECT_EQ(stringValue(key, ""), "Tellurix.Event");
    closeKey(key);
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_TRUE(script->messages[0].text.contains("nested deeper than 512 levels"))
        << qPrintable(script->messages[0].text);
    ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, atLimit.mid(int(qstrlen("HKEY_LOCAL_MACHINE\\"))), KEY_READ, &key), Success);
    EXPECT_EQ(stringValue(key, "v"), "kept");
    closeKey(key);
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, "k", KEY_READ, &key), FileNotFound);

    EXPECT_EQ(setString(HKEY_CLASSES_ROOT, "x", "y"), WriteFault);
    EXPECT_EQ(createKey(HKEY_CURRENT_USER, "new", &key), WriteFault);
    EXPECT_EQ(readFile(path("registry.reg")), file);
    EXPECT_EQ(script->messages.size(), 1) << "the refusal is said once";
    EXPECT_EQ(queryValue(HKEY_CLASSES_ROOT, "x", nullptr, nullptr), FileNotFound) << "the refused change is not kept";

    // Once the file is repaired the store is written again; a key deeper than the limit is never made.
    writeFile(path("registry.reg"), "[HKEY_CURRENT_USER\\a]\r\n");
    EXPECT_EQ(createKey(HKEY_CURRENT_USER, "a\\b", &key), Success);
    closeKey(key);
    EXPECT_EQ(createKey(HKEY_LOCAL_MACHINE, atLimit.mid(int(qstrlen("HKEY_LOCAL_MACHINE\\"))) + "\\one", &key),
              InvalidParameter);
    EXPECT_TRUE(readFile(path("registry.reg")).contains("[HKEY_CURRENT_USER\\a\\b]"));
}
