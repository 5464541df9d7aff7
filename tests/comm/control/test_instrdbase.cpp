// The instrument database dialog, driven as a user does: adding, updating and deleting instruments with their
// folders, and what "Instruments.ini" holds afterwards.
#include "controlhome.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>

namespace {

// Clicks a check box on its box (the middle of a wide check box is no part of it).
void tick(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

class InstrumentDatabase : public ControlHome {
protected:
    void SetUp() override
    {
        ControlHome::SetUp();
        // Outside the program folder, which would bring the path warning.
        QDir(dataHome.path()).mkpath("Data");
        data = QDir(dataHome.filePath("Data")).canonicalPath();
    }
    QByteArray ini() const { return readFile(path("Instruments.ini")); }
    QStringList rows(InstrDBase& db) const
    {
        QStringList r;
        for (int i = 0; i < db.lstInstruments->count(); ++i)
            r << db.lstInstruments->item(i)->text();
        return r;
    }
    QTemporaryDir dataHome;
    QString data;
};

}  // namespace

TEST_F(InstrumentDatabase, AddUpdateDeleteKeepTheFileAndTheFolders)
{
    InstrDBase& db = InstrDBase::instance();
    db.show();
    ASSERT_EQ(db.lstInstruments->count(), 0);
    EXPECT_FALSE(db.btnDeleteInstr->isEnabled());

    // Letters are dropped while typing.
    QTest::keyClicks(db.txtSerialNo, "12a34");
    EXPECT_EQ(db.txtSerialNo->text(), "1234");
    EXPECT_TRUE(db.btnAddInstr->isEnabled());
    db.setDir1Path(data);
    EXPECT_EQ(db.txtDataPath->text(), data);
    tick(db.chkSubPathSerialNo);
    ASSERT_TRUE(db.chkSubPathSerialNo->isChecked());
    QTest::mouseClick(db.btnAddInstr, Qt::LeftButton);

    EXPECT_EQ(rows(db), QStringList{"1234"});
    EXPECT_EQ(db.txtSerialNo->text(), "");
    EXPECT_EQ(db.SerialNumber(), "1234");
    EXPECT_EQ(db.txtDataPath->text(), data + "/1234/");
    EXPECT_EQ(db.Dir1Path(), data) << "the folder tree shows the folder without the serial sub-folder";
    EXPECT_EQ(ini(), ("[1234]\r\nDatapath=" + data + "/1234/\r\nPosition=\r\nLeafFolder=Yes\r\n").toUtf8());
    EXPECT_FALSE(QFileInfo::exists(data + "/1234")) << "Add creates no folder";

    // A location typed in makes Update available; Update stores it and creates the folder.
    QTest::keyClicks(db.txtPosition, "Bridge east");
    ASSERT_TRUE(db.btnUpdateInstr->isEnabled());
    QTest::mouseClick(db.btnUpdateInstr, Qt::LeftButton);
    EXPECT_FALSE(db.btnUpdateInstr->isEnabled());
    EXPECT_TRUE(QFileInfo(data + "/1234").isDir());

    // A second instrument without the sub-folder. Unticking the box is an unsaved edit of 1234, which the
    // user discards when asked.
    tick(db.chkSubPathSerialNo);
    EXPECT_TRUE(db.btnUpdateInstr->isEnabled());
    QTest::keyClicks(db.txtSerialNo, "1000");
    script->answers << ui::Answer::No;
    QTest::mouseClick(db.btnAddInstr, Qt::LeftButton);
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages[0].title, "Save changes?");
    EXPECT_EQ(script->messages[0].text, "Changes have been made. Do you want to save the changes?");
    EXPECT_EQ(rows(db), QStringList({"1000", "1234"}));
    EXPECT_EQ(ini(), ("[1000]\r\nDatapath=" + data +
                      "\r\nPosition=\r\nLeafFolder=No\r\n\r\n"
                      "[1234]\r\nDatapath=" +
                      data + "/1234/\r\nPosition=Bridge east\r\nLeafFolder=Yes\r\n")
                         .toUtf8());

    // Delete removes the selected instrument and selects the one that took its place.
    db.lstInstruments->setCurrentRow(0);
    ASSERT_TRUE(db.btnDeleteInstr->isEnabled());
    QTest::mouseClick(db.btnDeleteInstr, Qt::LeftButton);
    EXPECT_EQ(rows(db), QStringList{"1234"});
    EXPECT_EQ(db.SerialNumber(), "1234");
    EXPECT_EQ(db.txtPosition->text(), "Bridge east");
    EXPECT_FALSE(ini().contains("[1000]"));
    EXPECT_TRUE(ini().startsWith("[1234]\r\n"));
    QTest::mouseClick(db.btnClose, Qt::LeftButton);
    EXPECT_FALSE(db.isVisible());
}

TEST_F(InstrumentDatabase, SerialNumbersThatCannotNameAFolderAreRefused)
{
    writeFile(path("Instruments.ini"), "[100]\r\nDatapath=/d\r\nPosition=\r\nLeafFolder=No\r\n");
    InstrDBase& db = InstrDBase::instance();
    db.show();

    // Pasting passes no key filter: the whole text is checked.
    QApplication::clipboard()->setText("../..");
    db.txtSerialNo->paste();
    EXPECT_EQ(db.txtSerialNo->text(), "");
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"../..", false},      {"12/34", false}, {"1.2.3", false}, {"12", false},
        {"4294967296", false}, {"0100", false},  {"100.0", false}, {"100", false},
        {"2147483647", true},  {"123.5", true},  {"0101", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        db.txtSerialNo->setText(c.text);  // bypasses the typing filter on purpose
        EXPECT_EQ(db.btnAddInstr->isEnabled(), c.accepted);
    }
    db.txtSerialNo->setText("../..");
    db.btnAddInstr_Click();  // even a forced click adds nothing
    EXPECT_EQ(db.lstInstruments->count(), 1);
}

TEST_F(InstrumentDatabase, DeleteWithoutASelectedRowRemovesNothing)
{
    // No remembered instrument: the collection's current one is the last read, but no row is selected.
    writeFile(path("Instruments.ini"), "[300]\r\nDatapath=/a\r\nPosition=\r\nLeafFolder=No\r\n\r\n"
                                       "[200]\r\nDatapath=/b\r\nPosition=\r\nLeafFolder=No\r\n");
    InstrDBase& db = InstrDBase::instance();
    db.show();
    EXPECT_EQ(ini(), "[200]\r\nDatapath=/b\r\nPosition=\r\nLeafFolder=No\r\n\r\n"
                     "[300]\r\nDatapath=/a\r\nPosition=\r\nLeafFolder=No\r\n")
        << "opening rewrites the file in list order";
    EXPECT_TRUE(db.lstInstruments->selectedItems().isEmpty());
    EXPECT_FALSE(db.btnDeleteInstr->isEnabled());
    db.btnDeleteInstr_Click();
    EXPECT_EQ(db.lstInstruments->count(), 2);
    EXPECT_EQ(db.collection().Count(), 2);

    // The remembered instrument is selected when the dialog opens again.
    db.hide();
    db.setCurrRec("300");
    db.show();
    ASSERT_EQ(db.lstInstruments->selectedItems().size(), 1);
    EXPECT_EQ(db.lstInstruments->selectedItems().first()->text(), "300");
    EXPECT_EQ(db.txtDataPath->text(), "/a") << "its fields show";
    for (const auto& m : script->messages)
        EXPECT_NE(m.title, "Save changes?") << "nothing was edited";
    EXPECT_EQ(db.IndexOfCurrent(), 2);
    EXPECT_EQ(db.ItemInfo(0), "(incorrect index)");
    EXPECT_EQ(db.ItemInfo(1), "200 - ");
}

TEST_F(InstrumentDatabase, SerialSubFolderIsAddedOnlyWhenMissing)
{
    InstrDBase& db = InstrDBase::instance();
    const struct {
        const char* serial;
        const char* folder;
        const char* result;
    } cases[] = {
        {"1234", "/Data/1234", "/Data/1234/"},
        {"1234", "/Data/1234/", "/Data/1234/"},
        {"1234", "/Data/12345", "/Data/12345/1234/"},
        {"1234", "/Data/", "/Data/1234/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.CheckAndAddSerialNoFolder(c.serial, c.folder), c.result) << c.folder;
}
