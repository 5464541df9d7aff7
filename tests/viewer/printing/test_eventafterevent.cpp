// An event opened with File > Open after another shows and prints what it shows and prints when the program is
// started with it: the info panels' texts and the printed page's text, whichever event was open before. The
// panels hold the new event's texts from when they are built, before the strips are drawn again: already while
// a question of the load (copy the previous texts?) is open.
#include "eventprintfixture.h"
#include "printtools.h"

#include "platform/printerdialog.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/printing/preview.h"
#include "viewer/settings/mainglobals.h"

#include <QAction>
#include <QTimer>
#include <string>
#include <vector>

namespace {

class EventAfterEvent : public EventPrintTest {
protected:
    void SetUp() override
    {
        EventPrintTest::SetUp();
        // No to the copy questions: the texts stay the event's own, as at start-up.
        script->defaultAnswer = ui::Answer::No;
    }

    // Both panels as the window shows them: labels and values of the sample panel, then of each channel.
    static std::string panels(const zeq& main)
    {
        QStringList texts{main.sampleText->text(), main.sampleTextValue->text()};
        for (std::size_t ch = 0; ch < 4; ++ch)
            texts << main.channelText[ch]->text() << main.channelTextValue[ch]->text();
        return texts.join("\n|\n").toStdString();
    }

    struct Seen {
        std::string panels;
        std::string page;  // the printed page's text
    };

    // The panels, and the page File > Print prints with the choices the dialog starts with.
    Seen seen(zeq& main, const QString& pdf)
    {
        script->printerAnswers << ui::printToFile(path(pdf));
        QTimer::singleShot(0, [] { Form<preview>::get().print_Click(); });
        main.mPrint->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return {panels(main), pdfText(path(pdf)).toStdString()};
    }

    // The program started with `file` on its command line, its window at the size the printing tests use.
    zeq& startWith(const QString& file)
    {
        zeq::setCommandLine(file);
        zeq& main = showViewer();
        main.resize(900, 680);
        QTest::qWait(20);
        EXPECT_EQ(mainGlobals.eventFilePath, file);
        return main;
    }

    // The program closed as File > Exit closes it, and started again with nothing of the run before.
    void restartProgram()
    {
        closeViewer();
        TearDown();
        SetUp();
        script->messages.clear();
    }
};

// Channel 3 off: channels 1, 2 and 4 recorded, 20 s; the client's name, no company.
fixtures::EventFileSpec channel3Off()
{
    fixtures::EventFileSpec spec = MainWindowTest::event(20 * 200, 200, [](int ch, int i) -> std::int16_t {
        return std::int16_t(std::lround((300 + 200 * ch) * std::sin(i * (0.03 + 0.01 * ch))));
    });
    spec.seconds = 20;
    spec.pretrigSamples = 100;
    spec.kinds = {1, 1, 0, 1};
    spec.info[0] = "Quarry blast";
    return spec;
}

// V, L and T on, all in mm/s, and the microphone: 4 s; a company, no client.
fixtures::EventFileSpec allOn()
{
    fixtures::EventFileSpec spec = MainWindowTest::dampedSines();
    spec.seconds = 4;
    spec.serial = 4711;
    spec.info[5] = "Tellurix Vibration Services";
    return spec;
}

TEST_F(EventAfterEvent, PanelsAndPageAreTheOpenEventsWhateverWasOpenBefore)
{
    const QString off = writeEvent("channel3off.tellurix", channel3Off());
    const QString on = writeEvent("allon.tellurix", allOn());
    const struct {
        const char* what;
        QString before, after;
        bool question;  // the load asks whether to copy the texts of the event before
    } cases[] = {
        {"channel 3 off, then V, L and T on", off, on, true},
        {"V, L and T on, then channel 3 off", on, off, true},
        {"V, L and T on again", on, on, false},
        {"channel 3 off again", off, off, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen expected = seen(startWith(c.after), "expected.pdf");
        restartProgram();

        zeq& main = startWith(c.before);
        std::vector<std::string> duringQuestions;
        script->onShow = [&](const ui::Message& m) {
            if (m.buttons == ui::Buttons::YesNo)
                duringQuestions.push_back(panels(main));
        };
        script->files << c.after;
        main.mOpen->trigger();  // what File > Open and Ctrl+O run
        script->onShow = nullptr;
        ASSERT_EQ(mainGlobals.eventFilePath, c.after);
        QTest::qWait(20);

        const Seen opened = seen(main, "opened.pdf");
        EXPECT_EQ(opened.panels, expected.panels);
        EXPECT_EQ(opened.page, expected.page);
        EXPECT_EQ(duringQuestions.size(), c.question ? 1u : 0u);
        for (const std::string& during : duringQuestions)
            EXPECT_EQ(during, expected.panels) << "while the question is open";
        restartProgram();
    }
    // What the cases above stand on: only the event with V, L and T on has the vector line, on screen and paper.
    const Seen withVector = seen(startWith(on), "vector.pdf");
    EXPECT_NE(withVector.panels.find("Vector max"), std::string::npos);
    EXPECT_NE(withVector.page.find("Vector max"), std::string::npos);
    restartProgram();
    const Seen withoutVector = seen(startWith(off), "novector.pdf");
    EXPECT_EQ(withoutVector.panels.find("Vector max"), std::string::npos);
    EXPECT_EQ(withoutVector.page.find("Vector max"), std::string::npos);
}

}  // namespace
