// What reaches the screen, not what the widgets hold: an event opened with File > Open is the one the window
// shows, as if it had been opened at start-up, also after its "Large data set" box. The window system's image of
// the window is QScreen::grabWindow of its id. On the offscreen platform that is the window's backing store as
// last painted (the first test checks this on the Qt in use). QWidget::grab would render the widgets afresh and
// so miss a window that was never painted.
#include "mainwindowfixture.h"

#include "viewer/eventdata/eventdata.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/textpanel.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <memory>

namespace {

// What the window system shows of a top-level window: on the offscreen platform, the image last painted for it.
QImage onScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage();
}

// Lets the queued events run, as the program's event loop does once a handler has returned.
void settle()
{
    QTest::qWait(30);
}

// The desktop's dialogs as a user meets them: each a window of its own over the main window, with the event
// loop running while it is open, as under exec(); the answers come from the script.
class WindowedDialogs : public ui::ScriptedBackend {
public:
    ui::Answer show(const ui::Message& m) override
    {
        QMessageBox box(QMessageBox::Warning, m.title, m.text, QMessageBox::Ok, QApplication::activeWindow());
        whileOpen(box);
        return ScriptedBackend::show(m);
    }

    QString chooseFile(const ui::FileDialog& d) override
    {
        QDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(d.caption);
        dialog.resize(400, 300);
        whileOpen(dialog);
        return ScriptedBackend::chooseFile(d);
    }

private:
    static void whileOpen(QWidget& dialog)
    {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(20);
        dialog.close();
    }
};

class OnScreenTest : public MainWindowTest {
protected:
    // Installed for the test in place of the fixture's script.
    const std::shared_ptr<WindowedDialogs> dialogs = std::make_shared<WindowedDialogs>();
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ui::setBackend(dialogs);
    }

    // The program started with `file` on its command line: the file is opened before the window shows.
    zeq& startWith(const QString& file)
    {
        mainGlobals = MainWindowGlobals{};
        eventData = EventData{};
        zeq::setCommandLine(file);
        zeq& main = showViewer();
        setStripAreaHeight(main, 300);
        settle();
        return main;
    }

    // The program closed as File > Exit closes it, and everything it held gone with its process.
    void closeProgram()
    {
        closeViewer();
        TearDown();
        SetUp();
        dialogs->messages.clear();
    }

    struct Shown {
        QImage samplePanel, channelPanels, strips;
    };

    // The panels and the strips as the screen shows them.
    static Shown shown(zeq& main)
    {
        const QImage image = onScreen(main);
        EXPECT_EQ(image.size(), main.size());
        const auto part = [&](std::initializer_list<const QWidget*> widgets) {
            QRect r;
            for (const QWidget* w : widgets)
                r |= QRect(w->mapTo(&main, QPoint(0, 0)), w->size());
            EXPECT_FALSE(r.isEmpty());
            return image.copy(r);
        };
        return {part({main.sampleText, main.sampleTextValue}), part({main.channelTxtBg}), part({main.Win})};
    }

    static void expectSame(const Shown& seen, const Shown& expected)
    {
        EXPECT_TRUE(seen.samplePanel == expected.samplePanel) << "the sample panel";
        EXPECT_TRUE(seen.channelPanels == expected.channelPanels) << "the channel panels";
        EXPECT_TRUE(seen.strips == expected.strips) << "the strips";
    }
};

// The ground the other tests stand on: the grab gives what was painted, not what the widgets would paint now.
TEST_F(OnScreenTest, TheWindowsImageIsWhatWasLastPainted)
{
    class Plain : public QWidget {
    public:
        QColor colour = Qt::red;

    protected:
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
    };
    QWidget window;
    window.resize(60, 40);
    auto* plain = new Plain;
    plain->setParent(&window);
    plain->setGeometry(0, 0, 60, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    EXPECT_EQ(onScreen(window).pixelColor(30, 20), QColor(Qt::red));

    plain->colour = Qt::green;  // changed, not painted
    settle();
    EXPECT_EQ(onScreen(window).pixelColor(30, 20), QColor(Qt::red));
    EXPECT_EQ(window.grab().toImage().pixelColor(30, 20), QColor(Qt::green));  // what a widget grab would say

    plain->update();
    settle();
    EXPECT_EQ(onScreen(window).pixelColor(30, 20), QColor(Qt::green));
}

TEST_F(OnScreenTest, AnEventOpenedWithFileOpenIsShownAsIfOpenedAtStartUp)
{
    const QString first = writeEvent("first.tellurix", dampedSines());
    // Another instrument's event of another length and rate, with other peaks.
    fixtures::EventFileSpec spec = event(6000, 1000, [](int ch, int i) {
        return std::int16_t(std::lround((400 + 300 * ch) * std::sin(i * (0.05 + 0.02 * ch))));
    });
    spec.serial = 4711;
    spec.eventId = 99;
    spec.seconds = 6;
    const QString second = writeEvent("second.tellurix", spec);

    const Shown expected = shown(startWith(second));
    closeProgram();

    zeq& main = startWith(first);
    const Shown before = shown(main);
    EXPECT_FALSE(before.samplePanel == expected.samplePanel);
    EXPECT_FALSE(before.strips == expected.strips);

    const auto open = [&](const QString& file) {
        dialogs->files << file;
        main.mOpen->trigger();  // what File > Open and Ctrl+O run
        ASSERT_EQ(mainGlobals.eventFilePath, file);
        settle();
    };
    open(second);
    expectSame(shown(main), expected);
    open(first);
    expectSame(shown(main), before);

    // Measured on: the time cursor and a reference mark, which opening another event takes away.
    QTest::mouseClick(main.graph[0], Qt::LeftButton, {}, QPoint(10, 100));
    QTest::keyClick(main.graph[0], Qt::Key_Insert);
    ASSERT_TRUE(main.mRemoveRef->isEnabled());
    settle();
    open(second);
    expectSame(shown(main), expected);
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(OnScreenTest, ALargeEventIsShownAfterItsBoxAsIfOpenedAtStartUp)
{
    const QString first = writeEvent("first.tellurix", dampedSines());
    const QString large =
        writeEvent("large.tellurix",
                   event(150001, 2000, [](int ch, int i) { return std::int16_t((i * (ch + 3)) % 2001 - 1000); }));

    const Shown expected = shown(startWith(large));
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->messages[0].title, "Large data set");
    closeProgram();

    zeq& main = startWith(first);
    EXPECT_TRUE(dialogs->messages.isEmpty());
    dialogs->files << large;
    main.mOpen->trigger();
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->messages[0].title, "Large data set");
    settle();
    expectSame(shown(main), expected);
}

}  // namespace
