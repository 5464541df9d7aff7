// What a redraw leaves on screen when it reuses what the window already holds: a text panel whose lines are
// replaced in place, and a strip drawn over its previous picture, must look as if made anew.
#include "mainwindowfixture.h"

#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/graphdraw.h"
#include "viewer/mainwindow/textpanel.h"

#include <QTextCursor>
#include <memory>

namespace {

using RedrawTest = MainWindowTest;

std::unique_ptr<TextPanel> panelShowing(const QString& text)
{
    auto panel = std::make_unique<TextPanel>();
    panel->resize(160, 120);
    panel->setText(text);
    return panel;
}

TEST_F(RedrawTest, ATextPanelShowsANewTextAsAFreshPanelWould)
{
    struct Case {
        const char* what;
        QString before, after;
        bool selected;  // a part of the old text selected by the user
    };
    const Case cases[] = {
        {"one line of three changed", "1\r\nGeo\r\n0.5", "1\r\nGeo\r\n12.75", false},
        {"a line grown wider than any before", "a\r\nb", "a\r\nbbbbbbbbbbbbbbbb", false},
        {"a line emptied", "Peak\r\n10\r\ndB", "Peak\r\n\r\ndB", false},
        {"more lines", "a\r\nb", "a\r\nb\r\nc", false},
        {"fewer lines", "a\r\nb\r\nc", "a\r\nc", false},
        {"a trailing line break", "x\r\ny\r\n", "x\r\nz\r\n", false},
        {"the same text", "a\r\nb", "a\r\nb", false},
        {"a selection over the old text", "first\r\nsecond", "first\r\nother", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TextPanel> reused = panelShowing(c.before);
        if (c.selected) {
            QTextCursor cursor = reused->textCursor();
            cursor.select(QTextCursor::Document);
            reused->setTextCursor(cursor);
        }
        reused->setText(c.after);
        const std::unique_ptr<TextPanel> fresh = panelShowing(c.after);
        EXPECT_EQ(reused->text(), c.after);
        EXPECT_EQ(reused->toPlainText(), fresh->toPlainText());
        EXPECT_FALSE(reused->textCursor().hasSelection());
        EXPECT_EQ(reused->grab().toImage(), fresh->grab().toImage());
    }
}

TEST_F(RedrawTest, AStripDrawnOverItsPictureShowsTheNewEventAndLeavesAKeptCopyAlone)
{
    zeq& main = showViewer();
    setStripAreaHeight(main, 300);
    main.loadEventFile(writeEvent("sines.tellurix", dampedSines()));
    const QImage kept = main.graph[0]->picture();  // a picture someone holds, as a copy to the clipboard does
    const QImage keptPixels = kept.copy();
    ASSERT_FALSE(kept.isNull());

    // Another event of the same length: the strips keep their sizes, and every sample differs.
    fixtures::EventFileSpec other = dampedSines();
    for (auto& frame : other.frames)
        for (std::int16_t& sample : frame)
            sample = std::int16_t(-sample / 2);
    const auto stripsShowTheEvent = [&main] {
        for (int ch = 0; ch < 4; ++ch) {
            SCOPED_TRACE(ch);
            EXPECT_EQ(main.graph[std::size_t(ch)]->picture(), graph::stripPicture(ch));
        }
    };
    main.loadEventFile(writeEvent("other.tellurix", other));
    stripsShowTheEvent();
    EXPECT_NE(main.graph[0]->picture(), keptPixels);
    EXPECT_EQ(kept, keptPixels);

    // Held by no one else, the pictures are drawn over in place.
    const uchar* memory = main.graph[0]->picture().constBits();
    main.loadEventFile(writeEvent("sines.tellurix", dampedSines()));
    ASSERT_EQ(main.graph[0]->picture().constBits(), memory);
    stripsShowTheEvent();
    EXPECT_EQ(main.graph[0]->picture(), keptPixels);
}

}  // namespace
