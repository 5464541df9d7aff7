// The session's user information and notifications, and the hooks' answers without a main window: no widget.
#include <gtest/gtest.h>

#include "filebuilders.h"
#include "common/eventdatahome.h"
#include "viewer/eventdata/readdatafile.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/viewerhooks.h"

#include <QObject>
#include <memory>

namespace {

class SessionUserInfo : public EventDataHome {
protected:
    void TearDown() override
    {
        viewerSession().reset();
        EventDataHome::TearDown();
    }
};

// An event file read through the reader gives the session the user information its text block holds.
TEST_F(SessionUserInfo, TheTextBlockOfALoadedEventFile)
{
    const struct {
        const char* name;
        std::array<QByteArray, 8> block;  // the file's bytes, field by field
        UserInfo expected;
    } cases[] = {
        {"empty fields", {}, UserInfo{}},
        {"every field",
         {"Client AB", "Blast 7", "Quarry", "Eva", "Notes", "Company", "Supplement", "free"},
         UserInfo{"Client AB", "Blast 7", "Quarry", "Eva", "Notes", "Company", "Supplement", "free"}},
        {"Windows-1252 bytes",
         {"Malm\xf6", "", "", "", "N\xe9tes", "", "", "\x80 5"},
         UserInfo{QString::fromUtf8("Malm\u00f6"), "", "", "", QString::fromUtf8("N\u00e9tes"), "", "",
                  QString::fromUtf8("\u20ac 5")}},
        {"full widths",
         {QByteArray(30, 'c'), "", "", "", "", "", "", QByteArray(200, 'f')},
         UserInfo{QString(30, 'c'), "", "", "", "", "", "", QString(200, 'f')}},
        {"free text lines",
         {"", "", "", "", "", "", "", "one~two~~end"},
         UserInfo{"", "", "", "", "", "", "", "one\r\ntwo\r\n\r\nend"}},
        {"text after a NUL",
         {QByteArray("ABC\0XYZ", 7), "", "", "", "", "", "", ""},
         UserInfo{"ABC", "", "", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::EventFileSpec spec;
        spec.info = c.block;
        writeFile(path("event.tellurix"), fixtures::eventFile(spec));
        const graph::ReadResult read = graph::readDatafile(path("event.tellurix"));
        ASSERT_TRUE(read.loaded());
        ASSERT_TRUE(read.userInfo);
        viewerSession().userInfo() = userInfoFromEventFile(*read.userInfo);
        EXPECT_EQ(viewerSession().userInfo(), c.expected);
    }
    viewerSession().reset();
    EXPECT_EQ(viewerSession().userInfo(), UserInfo{});
}

// Each subscriber hears every change in the order the changes came, subscribers in the order they subscribed,
// and one that has gone hears nothing more.
TEST(SessionNotifications, ReachSubscribersInOrder)
{
    ViewerSession& session = viewerSession();
    QStringList heard;
    QObject first;
    auto second = std::make_unique<QObject>();
    const auto subscribe = [&](QObject* who, const QString& name) {
        QObject::connect(&session, &ViewerSession::samplesChanged, who, [&heard, name] { heard << name + " samples"; });
        QObject::connect(&session, &ViewerSession::lookChanged, who, [&heard, name] { heard << name + " look"; });
    };
    subscribe(&first, "1");
    subscribe(second.get(), "2");

    session.samplesHaveChanged();
    session.lookHasChanged();
    EXPECT_EQ(heard, QStringList({"1 samples", "2 samples", "1 look", "2 look"}));

    heard.clear();
    second.reset();
    session.samplesHaveChanged();
    EXPECT_EQ(heard, QStringList({"1 samples"}));
}

// What a window below the main window hears when it asks and no main window answers: nothing happens, nothing
// is enabled or visible, no markers, an empty view, no time axis and no texts.
TEST(ViewerHooksWithoutAMainWindow, GiveTheirOwnAnswers)
{
    ASSERT_EQ(viewerHooks(), nullptr);
    viewerhooks::setToolboxButtonText("Toolbox");
    viewerhooks::mPrint_Click();
    viewerhooks::spectrumPrint();
    EXPECT_FALSE(viewerhooks::printEnabled());
    EXPECT_FALSE(viewerhooks::toolboxVisible());
    EXPECT_FALSE(viewerhooks::spectrumMarkers());
    const PrintView view = viewerhooks::printView();
    EXPECT_EQ(view.zoomFactor, 1);
    EXPECT_TRUE(view.sampleText.isEmpty());
    EXPECT_FALSE(view.cursorShown || view.refShown || view.deltaShown);
    double step = 0;
    QString format, texts;
    viewerhooks::setTimeAxisFormat(step, format, true);
    viewerhooks::set_sample_texts(2, texts);
    EXPECT_EQ(step, 0);
    EXPECT_TRUE(format.isEmpty());
    EXPECT_TRUE(texts.isEmpty());
}

// Hooks installed for a scope answer there, those installed before answer again after it.
TEST(ViewerHooksWithoutAMainWindow, ScopedHooksAnswerForTheirScopeOnly)
{
    struct Answering : ViewerHooks {
        explicit Answering(double cursor) : cursor(cursor) {}
        std::optional<SpectrumMarkers> spectrumMarkers() override { return SpectrumMarkers{cursor, 0}; }
        bool printEnabled() override { return true; }
        double cursor;
    } outer(15), inner(30);
    {
        const ScopedViewerHooks outerScope(outer);
        {
            const ScopedViewerHooks innerScope(inner);
            EXPECT_EQ(viewerhooks::spectrumMarkers()->cursorTwips, 30);
        }
        EXPECT_EQ(viewerhooks::spectrumMarkers()->cursorTwips, 15);
        EXPECT_TRUE(viewerhooks::printEnabled());
        EXPECT_FALSE(viewerhooks::toolboxVisible());  // what the hooks leave alone keeps its own answer
    }
    EXPECT_EQ(viewerHooks(), nullptr);
    EXPECT_FALSE(viewerhooks::spectrumMarkers());
}

}  // namespace
