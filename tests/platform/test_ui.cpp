// The ui seam: scripted answers, the absolute busy pointer, event waits that sleep instead of spinning.
#include "qtprint.h"
#include "platform/ui.h"
#include "testhome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <ctime>

namespace {

// Most of these tests run against script, the fixture's backend, which hands out queued answers
// and records what was shown. Others call setBackend(nullptr) to get the real Qt dialogs and put
// script back at their end. A real dialog does not return until it is closed, so a timer started
// beforehand finds it from inside its event loop, checks it and closes it. The busy state is a
// plain on or off and not a count, and a BusyPointer restores the state it found.
class UiTest : public TestHome {};

TEST_F(UiTest, ScriptedBackendRecordsAndAnswers)
{
    // Answers are used up in this order. The third question finds none left and gets the default,
    // Yes until the test changes it.
    script->answers = {ui::Answer::No, ui::Answer::Cancel};
    ui::message("Saved", "Title", ui::Icon::Information);
    EXPECT_EQ(ui::ask("Overwrite?"), ui::Answer::No);
    EXPECT_EQ(ui::ask("Again?", {}, ui::Buttons::YesNoCancel), ui::Answer::Cancel);
    EXPECT_EQ(ui::ask("Default?"), ui::Answer::Yes);
    script->defaultAnswer = ui::Answer::No;
    EXPECT_EQ(ui::ask("Now?"), ui::Answer::No);
    // A default that is not one of the box's buttons gives its first button.
    EXPECT_EQ(ui::ask("Retry?", {}, ui::Buttons::RetryCancel), ui::Answer::Retry);
    // One plain message and five questions, all recorded in the order shown.
    ASSERT_EQ(script->messages.size(), 6);
    EXPECT_EQ(script->messages[0].text, "Saved");
    EXPECT_EQ(script->messages[0].title, "Title");
    EXPECT_EQ(script->messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(script->messages[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(script->messages[1].icon, ui::Icon::Question);
    EXPECT_EQ(script->messages[1].buttons, ui::Buttons::YesNo);
}

TEST_F(UiTest, PlainMessagesDoNotConsumeScriptedAnswers)
{
    script->answers = {ui::Answer::No};
    // Had the message taken the queued No, the question below would get the default Yes.
    ui::message("info");
    EXPECT_EQ(ui::ask("q"), ui::Answer::No);
}

TEST_F(UiTest, FileDialogsAndOnShow)
{
    script->files = {"/tmp/a.tellurix"};
    EXPECT_EQ(ui::getOpenFileName("Open", "/tmp", "Event files (*.tellurix)"), "/tmp/a.tellurix");
    // The open dialog has used up the only queued file.
    EXPECT_EQ(ui::getSaveFileName("Save", "/tmp", "*.txt"), "");  // script empty = cancelled
    ASSERT_EQ(script->fileDialogs.size(), 2);
    EXPECT_FALSE(script->fileDialogs[0].save);
    EXPECT_TRUE(script->fileDialogs[1].save);
    EXPECT_EQ(script->fileDialogs[0].filter, "Event files (*.tellurix)");

    int seen = 0;
    // The callback runs while the message is being shown; the condition adds 1 only for this text
    // under a busy pointer.
    script->onShow = [&](const ui::Message& m) { seen += m.text == "busy?" && ui::isBusy(); };
    ui::BusyPointer busy;
    ui::message("busy?");
    EXPECT_EQ(seen, 1);
}

TEST_F(UiTest, TextPromptsAreScriptedAndShownAsTheDesktopsInputBox)
{
    script->typed = {"Bridge A"};
    EXPECT_EQ(ui::prompt("Name?", "Save", "Macro1"), "Bridge A");
    EXPECT_EQ(ui::prompt("Name?", "Save", "Macro1"), "");  // nothing scripted: cancelled
    ASSERT_EQ(script->prompts.size(), 2);
    EXPECT_EQ(script->prompts[0].text, "Name?");
    EXPECT_EQ(script->prompts[0].title, "Save");
    EXPECT_EQ(script->prompts[0].proposed, "Macro1");

    // Without a backend of the test's own, the calls below open the desktop's real dialogs.
    ui::setBackend(nullptr);
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        bool checked = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The timer can fire before the box is up, so a tick that finds no input dialog leaves
            // and the next one tries again.
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the box closes, so that no later tick looks for another one.
            poll.stop();
            // The result is kept in checked and tested after the prompt returns. No override
            // cursor means that the arrow is shown while the box is open.
            checked = box->labelText() == "Name?" && box->windowTitle() == "Save" && box->textValue() == "Macro1" &&
                      QApplication::overrideCursor() == nullptr;
            box->setTextValue("Quay 4");
            accept ? box->accept() : box->reject();
        });
        poll.start();
        ui::BusyPointer busy;  // the prompt asks under the arrow and leaves the hourglass as it found it
        // "Quay 4" is typed in both rounds, but a rejected box must give an empty text.
        EXPECT_EQ(ui::prompt("Name?", "Save", "Macro1"), accept ? "Quay 4" : "");
        EXPECT_TRUE(checked);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    // The override cursor belongs to the application, so the busy state is cleared while the
    // desktop backend is still the one in use.
    ui::setBusy(false);
    // The shared pointer gets a deleter that does nothing, because script still holds the object
    // and goes on using it.
    ui::setBackend(std::shared_ptr<ui::Backend>(&*script, [](ui::Backend*) {}));
}

TEST_F(UiTest, TerminateThrowsInTests)
{
    try {
        ui::terminate(3);
        // Reached only if terminate returns when it should throw.
        FAIL() << "terminate returned";
    } catch (const ui::Terminated& t) {
        EXPECT_EQ(t.exitCode, 3);
    }
}

TEST_F(UiTest, BusyPointerIsAbsoluteAndRestores)
{
    EXPECT_FALSE(ui::isBusy());
    {
        ui::BusyPointer outer;
        EXPECT_TRUE(ui::isBusy());
        EXPECT_TRUE(script->busy());
        {
            ui::BusyPointer inner;
            // One call switches the pointer off although two BusyPointers are alive. The inner one
            // found it on, so its end switches it on again.
            ui::setBusy(false);  // a handler clears it on its own path
            EXPECT_FALSE(script->busy());
        }
        EXPECT_TRUE(ui::isBusy());  // inner restores what it found
    }
    EXPECT_FALSE(ui::isBusy());
    EXPECT_FALSE(script->busy());
}

TEST_F(UiTest, ScopedScriptsNestAndRestore)
{
    ui::Backend* outer = &ui::backend();
    {
        ui::ScopedScript inner;
        EXPECT_EQ(&ui::backend(), &*inner);
        ui::message("inner");
        EXPECT_EQ(inner->messages.size(), 1);
    }
    EXPECT_EQ(&ui::backend(), outer);
    // The message went to the inner script only, and the outer one must not have seen it.
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(UiTest, DesktopBusyCursorIsSetAndClearedOnce)
{
    ui::setBackend(nullptr);
    ui::setBusy(true);
    // Qt keeps override cursors on a stack, so a second push would need a second restore. The
    // single "off" below shows that only one was pushed.
    ui::setBusy(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui::setBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // one "off" undoes any number of "on"
    ui::setBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ui::setBackend(std::shared_ptr<ui::Backend>(&*script, [](ui::Backend*) {}));
}

TEST_F(UiTest, DesktopMessageBoxShowsIconButtonsAndReturnsTheClick)
{
    ui::setBackend(nullptr);
    // Each case holds what the caller asks for, what the Qt box must then show, the button to
    // click and the answer that click must give.
    struct Case {
        ui::Icon icon;
        ui::Buttons buttons;
        QMessageBox::Icon shownIcon;
        QMessageBox::StandardButtons shownButtons;
        QMessageBox::StandardButton click;
        ui::Answer answer;
    };
    const Case cases[] = {
        {ui::Icon::Question, ui::Buttons::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::No, ui::Answer::No},
        {ui::Icon::Critical, ui::Buttons::Ok, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, ui::Answer::Ok},
        {ui::Icon::Exclamation, ui::Buttons::RetryCancel, QMessageBox::Warning,
         QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, ui::Answer::Retry},
        {ui::Icon::Information, ui::Buttons::YesNoCancel, QMessageBox::Information,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel, ui::Answer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        bool checked = false;
        // Clicks the box once it is up; the poll never lets the test block on it.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            checked = box->icon() == c.shownIcon && box->standardButtons() == c.shownButtons &&
                      box->text() == "Continue anyway?" && box->windowTitle() == "Caption";
            // The click ends the box as a user's would, and ask returns the matching answer.
            box->button(c.click)->click();
        });
        poll.start();
        EXPECT_EQ(ui::ask("Continue anyway?", "Caption", c.buttons, c.icon), c.answer);
        // Stays false when the icon, the buttons, the text or the title differ from the case.
        EXPECT_TRUE(checked);
    }
    ui::setBackend(std::shared_ptr<ui::Backend>(&*script, [](ui::Backend*) {}));
}

TEST_F(UiTest, DoEventsRunsPendingEventsAndSleepsWhileWaiting)
{
    bool ran = false;
    // Even a timer of zero length fires only when events are processed, so ran stays false until
    // doEvents is called.
    QTimer::singleShot(0, [&] { ran = true; });
    ui::doEvents();
    EXPECT_TRUE(ran);

    // A wait with nothing happening lasts about its time and uses little CPU.
    QElapsedTimer wall;
    wall.start();
    // clock() counts processor time, which hardly grows while the process sleeps.
    const std::clock_t cpu0 = std::clock();
    for (int i = 0; i < 10; ++i)
        ui::doEvents(20);
    const double cpuMs = 1000.0 * double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    // Ten waits of 20 ms make 200 ms; the limit of 180 leaves room for waits that end slightly
    // early.
    EXPECT_GE(wall.elapsed(), 180);
    EXPECT_LT(cpuMs, 0.5 * double(wall.elapsed()));

    // An event that arrives ends the wait early: a wait that slept on would outlast the test's time limit.
    bool early = false;
    QTimer::singleShot(10, [&] { early = true; });
    // The limit is one hour, so only the timer after 10 ms can bring this call back in time.
    ui::doEvents(60 * 60 * 1000);
    EXPECT_TRUE(early);
}

}  // namespace
