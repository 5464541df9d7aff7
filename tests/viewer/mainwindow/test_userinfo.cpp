// The user information on disk: fields cut to their widths, line breaks as "~", the text block rewritten in
// place inside an event file (never creating one, never outside the file) and the ".userinfo" file.
#include "common/testhome.h"
#include "filebuilders.h"

#include "viewer/mainwindow/userinfo.h"
#include "viewer/settings/ini.h"

#include <QFile>

namespace {

using userinfo::fieldBytes;
using userinfo::freeTextBytes;

// A text shorter than its field gets a closing NUL; one too long is cut to the width and has none,
// so code reading a field must stop at the width as well as at a NUL.
TEST(UserInfoFields, TextsAreStoredWithTheirNulCutToTheFieldWidth)
{
    const QString w35(35, 'a'), w29(29, 'b');
    EXPECT_EQ(fieldBytes(w35, 30), QByteArray(30, 'a'));  // no room for the NUL
    EXPECT_EQ(fieldBytes(w29, 30), QByteArray(29, 'b') + '\0');
    // The length 4 takes in the literal's own NUL, which the one-argument constructor would leave
    // out.
    EXPECT_EQ(fieldBytes("abc", 30), QByteArray("abc", 4));
    // Characters are stored one byte each as in Windows-1252, where the euro sign is 0x80: seven
    // characters and the NUL make 8 bytes. The literal is split after \xdf because the "e" that
    // follows is a hex digit and would join the escape.
    EXPECT_EQ(fieldBytes(QString::fromUtf8("Gr\u00fc\u00dfe \u20ac"), 30), QByteArray("Gr\xfc\xdf"
                                                                                      "e \x80",
                                                                                      8));
}

TEST(UserInfoFields, LineBreaksBecomeTildesBeforeTheFreeTextIsCut)
{
    // A CR LF pair counts as one break, so two pairs in a row give two tildes and the empty line
    // survives.
    const struct {
        QString text;
        QString tilde;
    } lines[] = {
        {"a\r\nb", "a~b"}, {"a\nb", "a~b"}, {"a\rb", "a~b"}, {"a\r\n\r\nb\n", "a~~b~"}, {"no break", "no break"},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(userinfo::linesToTilde(c.text), c.tilde);
    }
    EXPECT_EQ(userinfo::tildeToLines("two~lines~"), "two\r\nlines\r\n");

    // A text that fits comes out as before: its breaks as "~", then the NUL.
    EXPECT_EQ(freeTextBytes("first\r\nsecond"), QByteArray("first~second", 13));
    // 210 characters with a line break: the break shrinks to one "~" first, so only what really does not fit
    // is lost (99 of the 108 y's are kept, not 98).
    const QString longText = QString(100, 'x') + "\r\n" + QString(108, 'y');
    EXPECT_EQ(freeTextBytes(longText), QByteArray(100, 'x') + '~' + QByteArray(99, 'y'));
    // 199 characters and the NUL fill the 200 bytes exactly: the longest text that keeps its
    // terminator.
    EXPECT_EQ(freeTextBytes(QString(199, 'z')), QByteArray(199, 'z') + '\0');
}

// Events are written under one fixed name in the test's folder, so a loop over cases replaces the
// file of the case before.
class EventFileBlock : public TestHome {
protected:
    QString writeEvent(const QByteArray& bytes)
    {
        const QString file = path("e.tellurix");
        writeFile(file, bytes);
        return file;
    }
    static userinfo::Texts someTexts()
    {
        return {"Client", "Operation", "Location", "Operator", "Notes", "Company", "Supplement", "one\ntwo"};
    }
};

TEST_F(EventFileBlock, FieldsAreWrittenInPlaceAndTheRestOfEachFieldIsKept)
{
    fixtures::EventFileSpec spec;
    // The # filler makes untouched bytes visible: whatever lies behind a new text's NUL must still
    // be there after the write.
    spec.info[0] = QByteArray(30, '#');
    spec.info[7] = QByteArray(200, '#');
    const QByteArray before = fixtures::eventFile(spec);
    const QString file = writeEvent(before);
    ASSERT_FALSE(userinfo::writeEventFileBlock(file, someTexts()));
    const QByteArray after = readFile(file);
    ASSERT_EQ(after.size(), before.size());
    // The text block starts after 170 bytes plus 8 for each frame. Its 30-byte fields come first,
    // so the sixth, the company, is at t + 5 * 30 = t + 150, and the 200-byte free text follows
    // the seventh at t + 210.
    const int t = 170 + 8 * int(spec.frames.size());
    EXPECT_EQ(after.left(t), before.left(t));
    EXPECT_EQ(after.mid(t, 30), QByteArray("Client", 7) + QByteArray(23, '#'));
    EXPECT_EQ(after.mid(t + 150, 8), QByteArray("Company", 8));
    EXPECT_EQ(after.mid(t + 210, 200), QByteArray("one~two", 8) + QByteArray(192, '#'));
}

TEST_F(EventFileBlock, ABrokenOffsetOrAMissingFileIsRefusedAndNothingIsWritten)
{
    const QByteArray good = fixtures::eventFile({});
    const int t = 170 + 8 * 4;
    const struct {
        const char* name;
        std::int32_t offset;
        // The block is 7 * 30 + 200 = 410 bytes long and ends with the file, so an offset of t +
        // 1, or a file one byte shorter, overruns by a single byte. 0x7FFFFF00 + 410 no longer
        // fits in 32 signed bits, so a bounds check summed in that width would overflow.
        qsizetype size;
    } cases[] = {
        {"offset past the end", t + 1, good.size()}, {"offset far past the end", 0x7FFFFF00, good.size()},
        {"negative offset", -5, good.size()},        {"offset inside the header", 20, good.size()},
        {"file cut short", t, good.size() - 1},      {"no offset field", t, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = good.left(c.size);
        // The offset occupies bytes 162 to 165; the 100-byte case has no such field to patch.
        if (bytes.size() >= 166)
            fixtures::putI32(bytes, 162, c.offset);
        const QString file = writeEvent(bytes);
        const std::optional<vb::Error> e = userinfo::writeEventFileBlock(file, someTexts());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), vb::errInputPastEnd);
        // Comparing the whole file shows that the refusal comes before the first field is written.
        EXPECT_EQ(readFile(file), bytes);
    }
    const QString missing = path("gone.tellurix");
    const std::optional<vb::Error> e = userinfo::writeEventFileBlock(missing, someTexts());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), vb::errFileNotFound);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(EventFileBlock, SidecarKeepsEveryKeyAndTheFreeTextOnOneLine)
{
    const QString sidecar = userinfo::sidecarPath(path("ZEQ00001.005"));
    // The suffix is added to the full name, keeping ".005".
    EXPECT_EQ(sidecar, path("ZEQ00001.005.userinfo"));
    userinfo::Texts texts = someTexts();
    texts.client = QString(40, 'c');  // written as it is, without cutting
    texts.free = "two\r\nlines~x";
    userinfo::writeSidecar(sidecar, texts);
    EXPECT_EQ(ini::iniReadFrom(sidecar, "general", "free", ""), "two~lines~x");
    const userinfo::Texts back = userinfo::readSidecar(sidecar);
    EXPECT_EQ(back.client, texts.client);
    EXPECT_EQ(back.supplement, "Supplement");
    EXPECT_EQ(back.free, "two\r\nlines\r\nx");  // a typed "~" comes back as a line break
    // A missing sidecar reads as empty texts, not as an error.
    EXPECT_EQ(userinfo::readSidecar(path("none.userinfo")), userinfo::Texts{});
}

}  // namespace
