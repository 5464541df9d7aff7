// The instrument going away while connected, over a real pseudo-terminal: the simulator ended (its end of
// the line closed, as an unplugged USB adapter does) ends the link at once, with one message naming the port,
// its device and the reason, in the middle of a transfer, while idle and during the registration read; the
// program then sits idle. Silence (a stalled instrument, as a pulled cable) keeps the link and its retries.
#include "connectedhome.h"

#include "../transfer/saveasscript.h"
#include "comm/link/linkstate.h"
#include "comm/transfer/transfering_status.h"
#include "comm/transfer/transferstart.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <ctime>

namespace {

class LinkFailure : public ConnectedHome {
protected:
    void SetUp() override
    {
        ConnectedHome::SetUp();
        if (HasFatalFailure())
            return;
        device = simulator->devicePath();
        // Every frame the program puts on the line, seen through the window's own hook.
        prot::LinkHooks hooks = prot::hooks();
        auto shown = hooks.showLastFrame;
        hooks.showLastFrame = [this, shown](const QByteArray& frame) {
            sent.append(frame);
            if (shown)
                shown(frame);
        };
        prot::setHooks(hooks);
        script->onShow = [this](const ui::Message& m) {
            if (m.text.startsWith(QStringLiteral("ComPort ")))
                sentAtPortMessage = int(sent.size());
        };
    }

    // The instrument's end of the line goes away.
    void endSimulator()
    {
        sentAtEnd = int(sent.size());
        simulator->stop();
    }

    QStringList messageTexts()
    {
        QStringList texts;
        for (const ui::Message& m : script->messages)
            texts << m.text;
        return texts;
    }
    QStringList portMessages() { return messageTexts().filter(QRegularExpression(QStringLiteral("^ComPort "))); }

    // The link ended once, through the window: one message naming port, device and reason, the window not
    // connected, and no frame put on the line after the one that found the port gone.
    void expectLinkEnded()
    {
        ASSERT_EQ(portMessages().size(), 1) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(portMessages().first(),
                  "ComPort 1 (" + device + ") stopped working, the connection is ended.\n( The device hung up )");
        ASSERT_GE(sentAtPortMessage, 0);
        EXPECT_LE(sentAtPortMessage - sentAtEnd, 1) << "frames sent to a port that was gone";
        EXPECT_TRUE(waitFor([this] { return !main->session().ConnectedState && !main->busy(); }));
        EXPECT_FALSE(prot::state.Connected);
        EXPECT_FALSE(main->session().MSComm1->isOpen());
        EXPECT_EQ(main->windowTitle(), "Tellurix-PC: not connected");
        EXPECT_EQ(controls().contact_butt->text(), "Connect");
        EXPECT_FALSE(main->session().Timer2->isActive());
    }

    // The share of one core the window's thread (where every wait of the program runs) uses over three seconds
    // of its event loop. Idle it is a fraction (the test's own timers included); a wait that spins takes a
    // whole core when it gets one, and a loaded machine can only make the share smaller.
    static double loadWhileIdle()
    {
        auto cpuSeconds = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
        };
        const double cpu = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(3000);
        return (cpuSeconds() - cpu) / (double(wall.elapsed()) / 1000.0);
    }
    static constexpr double SpinningLoad = 0.8;

    QString device;
    QList<QByteArray> sent;
    int sentAtEnd = -1;
    int sentAtPortMessage = -1;
    SaveAsScript dialogs;
    static constexpr int OldEventRow = 4;
};

}  // namespace

TEST_F(LinkFailure, InstrumentGoneInTheMiddleOfATransferEndsTheLinkAtOnceWithoutAFile)
{
    ASSERT_TRUE(connectInstrument());
    onTick = [this] {
        if (sentAtEnd < 0 && frames('O').size() >= 6)  // a few blocks in
            endSimulator();
    };
    controls().inst_event_list->item(OldEventRow)->setSelected(true);
    QTest::mouseClick(controls().transfer_butt[2], Qt::LeftButton);
    onTick = nullptr;

    expectLinkEnded();
    // The transfer took its error path at once: no retry question, no file.
    EXPECT_EQ(messageTexts().filter("Data transfer error").size(), 0) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(messageTexts().last(), "Transfer error, no file created.");
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files), QStringList()) << "no partial file";
    EXPECT_LT(loadWhileIdle(), SpinningLoad);
    EXPECT_EQ(portMessages().size(), 1) << "said once";
}

TEST_F(LinkFailure, InstrumentGoneWhileIdleEndsTheLinkAtTheNextTick)
{
    ASSERT_TRUE(connectInstrument());
    endSimulator();
    ASSERT_TRUE(waitFor([this] { return !portMessages().isEmpty(); }));
    expectLinkEnded();
    EXPECT_LT(loadWhileIdle(), SpinningLoad);
    EXPECT_EQ(portMessages().size(), 1) << "said once";
}

TEST_F(LinkFailure, InstrumentGoneDuringTheRegistrationReadEndsTheReadAndTheLink)
{
    ASSERT_TRUE(connectInstrument());
    // The second block of the list is held back, and the line goes while the read waits for it.
    simulator->clearFrames();
    simulator->addFault({.fault = sim::Fault::Stall, .command = 1, .skip = 1, .delayMs = 600000});
    onTick = [this] {
        if (sentAtEnd < 0 && main->session().ReadingRegistrations && frames('N').size() >= 2)
            endSimulator();
    };
    main->refresh_inst_list_Click();
    onTick = nullptr;

    expectLinkEnded();
    EXPECT_EQ(messageTexts().filter("Error reading file list").size(), 0);
    EXPECT_LT(loadWhileIdle(), SpinningLoad);
}

TEST_F(LinkFailure, SilenceKeepsTheLinkAndAsksAfterFourFailedTransactions)
{
    ASSERT_TRUE(connectInstrument());
    // The instrument stops at the fourth block and stays silent.
    simulator->clearFrames();
    simulator->addFault({.fault = sim::Fault::Stall, .command = 2, .skip = 4, .delayMs = 600000});
    QList<QByteArray> sentAtQuestion;
    script->onShow = [&](const ui::Message& m) {
        if (m.text == "Data transfer error, try again ?")
            sentAtQuestion = sent;
    };
    script->answers = {ui::Answer::Cancel};
    controls().inst_event_list->item(OldEventRow)->setSelected(true);
    QTest::mouseClick(controls().transfer_butt[2], Qt::LeftButton);

    EXPECT_EQ(messageTexts(), QStringList({"Data transfer error, try again ?", "Transfer error, no file created."}));
    // Four transactions of six frames each for the silent block, each transaction with its own sequence digit
    // and every resend the same frame.
    ASSERT_GE(sentAtQuestion.size(), 25);
    const QList<QByteArray> last = sentAtQuestion.mid(sentAtQuestion.size() - 24);
    auto payload = [](const QByteArray& frame) { return frame.mid(13, frame.size() - 17); };
    EXPECT_NE(payload(sentAtQuestion[sentAtQuestion.size() - 25]), payload(last.first()));
    for (int t = 0; t < 4; ++t)
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(last[6 * t + k], last[6 * t]) << "transaction " << t << ", frame " << k;
    for (int t = 1; t < 4; ++t)
        EXPECT_NE(last[6 * t][9], last[6 * (t - 1)][9]) << "a new sequence digit per transaction";
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files), QStringList());
    // The null-modem link stays up through silence.
    EXPECT_TRUE(main->session().ConnectedState);
    EXPECT_TRUE(prot::state.Connected);
    EXPECT_TRUE(portMessages().isEmpty());
}
