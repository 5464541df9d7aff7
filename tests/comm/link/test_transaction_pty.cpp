// Whole transactions over a real pseudo-terminal against the simulated instrument, with injected faults.
#include "linkfixture.h"

#include <QTimer>
#include <optional>
#include <gtest/gtest.h>

namespace {

using sim::Fault;
using sim::FaultRule;

// Each row arms its faults, runs one doCommand and compares the shared prot::state, the frames the
// instrument received and the log. ReplyOk, ProtError and an empty CmdLetter must agree: a success
// clears the letter, while a failure leaves it set and raises ProtError.
TEST_F(LinkOverPty, TransactionsUnderInjectedFaults)
{
    const QByteArray memoryBlock = "002000000C00C00";
    struct Case {
        const char* name;
        // The numbers after the command are how many of its frames pass before the rule applies,
        // then how many it hits, with -1 for no end. So {Silence, 3, 10, 1} swallows only the
        // eleventh frame of command 3.
        std::vector<FaultRule> faults;
        std::int16_t cmd;
        QByteArray data;
        bool ok;
        // Resends count too. In the row where a failed attempt splits two runs of wrong letters,
        // 10 wrong replies, 1 silence, 10 more wrong replies and the good one make 22.
        int sends;               // frames that reached the instrument, all the same text
        QByteArray logMark;      // "" = no error line
        // A good reply costs no attempt and a failed one costs one: command 9 ends with 2 left
        // when answered at once, and with 1 after a bad checksum.
        int attemptsLeft = 999;  // 999 = not checked
    } cases[] = {
        {"good reply", {}, 9, "", true, 1, "", 2},
        {"bad checksum, then a good one", {{Fault::BadChecksum, 9}}, 9, "", true, 2, "Error1: msgChsum=", 1},
        {"bad frame start, then a good one", {{Fault::BadStart, 9}}, 9, "", true, 2, "Error2: ;", 1},
        {"extra bytes, then a good one", {{Fault::ExtraBytes, 9}}, 9, "", true, 2, "Error3: RXInput.length=", 1},
        {"silence, then a reply", {{Fault::Silence, 9}}, 9, "", true, 2, "Error7: TimeoutPassed=", 1},
        {"dropped bytes, then a reply", {{Fault::DropBytes, 9, 0, 1, 2}}, 9, "", true, 2, "Error7: TimeoutPassed=", 1},
        {"reply split in pieces", {{Fault::Split, 9, 0, 1, 4, 10}}, 9, "", true, 1, "", 2},
        {"wrong letter three times: resent, no attempt used", {{Fault::WrongLetter, 3, 0, 3}}, 3, "0", true, 4, "", 2},
        {"wrong letter forever: bounded",
         {{Fault::WrongLetter, 3, 0, -1}},
         3,
         "0",
         false,
         prot::WrongLetterBound + 2,
         "",
         0},
        {"a failed attempt ends a run of wrong letters",
         {{Fault::WrongLetter, 3, 0, 10}, {Fault::Silence, 3, 10, 1}, {Fault::WrongLetter, 3, 11, 10}},
         3,
         "0",
         true,
         22,
         "Error7",
         1},
        {"E reply ends a memory read at once", {{Fault::ErrorReply, 2}}, 2, memoryBlock, false, 1, "", -1},
        {"no reply at all: every attempt used", {{Fault::Silence, 4, 0, -1}}, 4, "0", false, 5, "Error7", 0},
        {"a reply at the wire speed", {}, 1, "FFF04", true, 1, "", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        simulator->clearFaults();
        for (const auto& f : c.faults)
            simulator->addFault(f);
        // Pacing is switched by the text of the case name, so renaming the "wire speed" row
        // without changing this search would run it unpaced.
        simulator->setPacing(std::string(c.name).find("wire speed") != std::string::npos);
        simulator->clearFrames();
        // Rows that expect no "Error" follow rows that log one, so the log read below must hold
        // the lines of this case alone.
        ASSERT_TRUE(debuglog::open());

        prot::doCommand(c.cmd, c.data);

        EXPECT_EQ(prot::state.ReplyOk, c.ok);
        EXPECT_EQ(prot::state.ProtError, !c.ok);
        EXPECT_EQ(prot::state.CmdLetter.isEmpty(), c.ok);
        if (c.attemptsLeft != 999) {
            EXPECT_EQ(prot::state.AttemptsLeft, c.attemptsLeft);
        }
        const auto frames = requests(c.sends);
        ASSERT_EQ(frames.size(), c.sends);
        for (const auto& f : frames) {
            EXPECT_TRUE(f.valid) << f.problem.toStdString();
            EXPECT_EQ(f.bytes, prot::state.TxFrame);  // a resend repeats the text, sequence digit included
        }
        const QByteArray text = log();
        if (c.logMark.isEmpty()) {
            EXPECT_FALSE(text.contains("Error")) << text.toStdString();
        } else {
            EXPECT_TRUE(text.contains(c.logMark)) << text.toStdString();
        }
        if (c.ok) {
            // The expected payload comes from the simulator's own answer to the same command, not
            // from a literal, so it follows whatever the simulated instrument holds.
            const auto expected = simulator->answer(c.cmd, sim::letterForCommand(c.cmd), c.data).payload;
            if (c.cmd == 3) {
                EXPECT_EQ(RXData.length, 14);  // the clock moves on between the reply and this check
            } else {
                EXPECT_EQ(bytevector::vectorToString(RXData), expected);
            }
            EXPECT_EQ(prot::state.ProtStatusText, bytevector::vectorToString(RXInput));
        }
    }
    // The last row leaves pacing switched on.
    simulator->setPacing(false);
    EXPECT_EQ(simulator->violations(), 0);
}

// Bad checksums on every attempt end as NoReply, just like silence; only an E reply and a missing
// connection have failures of their own.
TEST_F(LinkOverPty, TransactionGivesThePayloadOrHowItFailed)
{
    using prot::CommandFailure;
    const struct {
        const char* name;
        std::vector<FaultRule> faults;
        bool connected;
        std::optional<CommandFailure> failure;  // nullopt: the status payload
    } cases[] = {
        {"answered", {}, true, std::nullopt},
        {"answered after a resend", {{Fault::Silence, 9}}, true, std::nullopt},
        {"E reply", {{Fault::ErrorReply, 9}}, true, CommandFailure::ErrorReply},
        {"no reply", {{Fault::Silence, 9, 0, -1}}, true, CommandFailure::NoReply},
        {"garbled replies", {{Fault::BadChecksum, 9, 0, -1}}, true, CommandFailure::NoReply},
        {"not connected", {}, false, CommandFailure::Disconnected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        simulator->clearFaults();
        for (const auto& f : c.faults)
            simulator->addFault(f);
        // Set in every round because the flag lives in the shared state. The port itself stays
        // open in the "not connected" row, so the flag alone must be enough to refuse the
        // transaction.
        prot::state.Connected = c.connected;
        const prot::CommandResult result = prot::transact(9, "");
        // A result is either a payload or a failure, never both, and it may be dereferenced only
        // when it tests true.
        EXPECT_EQ(bool(result), !c.failure);
        EXPECT_EQ(result.failure(), c.failure);
        if (result) {
            EXPECT_EQ(*result, simulator->answer(9, 'G', "").payload);
            EXPECT_EQ(*result, bytevector::vectorToString(RXData));  // the shared buffer holds it as well
        }
        // The count of running transactions must return to zero on the failing ways out as well as
        // on success.
        EXPECT_EQ(prot::transactionsRunning(), 0);
    }
}

TEST_F(LinkOverPty, EachTransactionTakesTheNextSequenceDigit)
{
    simulator->addFault({Fault::Silence, 9, 1, 1});  // the second transaction needs a resend
    for (int i = 0; i < 11; ++i)
        prot::doCommand(9, "");
    QByteArray digits;
    for (const auto& f : requests(12))
        digits += f.sequence;
    // Eleven transactions give twelve frames: 0, then 1 twice because the resend keeps its digit,
    // then 2 to 9, then 1. After 9 the count goes back to 1, so 0 appears only at the start.
    EXPECT_EQ(digits, QByteArray("011234567891"));
    // The instrument echoes the digit of the request it answers.
    EXPECT_EQ(simulator->lastReply().at(9), '1');
}

// A failure here is quiet: no message is shown, the connection stays up and RXData still holds the
// payload of the last good reply. Code that reads RXData must therefore check ReplyOk first, or it
// may take old data for new.
TEST_F(LinkOverPty, FailedTransactionKeepsTheLinkAndTheLastPayload)
{
    prot::doCommand(9, "");
    ASSERT_TRUE(prot::state.ReplyOk);
    const QByteArray before = bytevector::vectorToString(RXData);
    // With no end to the bad checksums every attempt fails, so no resend can rescue the second
    // transaction.
    simulator->addFault({Fault::BadChecksum, 9, 0, -1});
    script->messages.clear();
    prot::doCommand(9, "");
    EXPECT_FALSE(prot::state.ReplyOk);
    EXPECT_EQ(bytevector::vectorToString(RXData), before);
    EXPECT_EQ(prot::state.CmdLetter, QByteArray("G"));
    EXPECT_TRUE(prot::state.Connected);
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(LinkOverPty, CommandAndDataAreLeftAlone)
{
    const std::int16_t cmd = 1;
    const QByteArray data = "FFF04";
    prot::doCommand(cmd, data);
    EXPECT_EQ(cmd, 1);
    EXPECT_EQ(data, QByteArray("FFF04"));
    EXPECT_EQ(prot::state.TimeoutTime, 1.0);
}

TEST_F(LinkOverPty, DisconnectRequestEndsTheWaitAtOnce)
{
    linkclock::setRate(1);
    prot::state.ProtTimeoutSecs = 600;  // a time-out reached only by waiting it out
    simulator->addFault({Fault::Silence, 1, 0, -1});
    // The timer fires only if events are processed while doCommand waits, so this also shows that
    // the wait keeps the window's events running.
    QTimer::singleShot(100, [] {
        prot::state.DisconnectRequest = true;  // what the Connect button does
        prot::state.ProtError = true;
    });
    prot::doCommand(1, "FFF04");
    // TimeoutPassed staying false shows that the request ended the wait, not the clock.
    EXPECT_FALSE(prot::state.TimeoutPassed);
    EXPECT_FALSE(prot::state.ReplyOk);
    EXPECT_TRUE(prot::state.ProtError);
    EXPECT_EQ(requests(5).size(), 5);  // the remaining attempts fail without waiting
}

TEST_F(LinkOverPty, AnsweredOnlyAtTheConfiguredRate)
{
    ASSERT_TRUE(port->setBaudRate(9600));
    prot::doCommand(3, "0");
    EXPECT_FALSE(prot::state.ReplyOk);
    ASSERT_TRUE(port->setBaudRate(57600));
    prot::doCommand(3, "0");
    EXPECT_TRUE(prot::state.ReplyOk);
    // Command 3 is sent twice at 9600, using up both its attempts, and once at 57600, which makes
    // three frames; index 2 is therefore the answered one.
    const auto frames = requests(3);
    // This has to stop the test on a mismatch, since the lines below index up to frames[2].
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].rate, 9600);
    EXPECT_FALSE(frames[0].answered);
    EXPECT_EQ(frames[2].rate, 57600);
    EXPECT_TRUE(frames[2].answered);
}

}  // namespace

namespace {

// A dead port differs from a silent instrument: the remaining attempts are dropped, the failure is
// Disconnected instead of NoReply, and the reason is handed to the window through a hook.
TEST_F(LinkOverPty, AFailedPortEndsTheTransactionAtOnceAndTellsTheWindowOnce)
{
    QStringList reasons;
    int sent = 0;
    // Hooks are given by position: the first is called with each frame sent, the last with the
    // reason when the port fails. The empty ones between them keep the last in its place.
    prot::setHooks({[&](const QByteArray&) { ++sent; },
                    {},
                    {},
                    {},
                    [&](const QString& reason) {
                        reasons << reason;
                        prot::state.Connected = false;  // as the window ends the connection
                    }});
    // A good transaction first proves that the link worked, so the failure below can only come
    // from stopping the simulator. Its frame was counted too, hence the reset of sent.
    ASSERT_TRUE(prot::transact(9, ""));
    simulator->stop();
    sent = 0;

    // Command 1 has five attempts; on a port that is gone it needs none of them.
    const prot::CommandResult result = prot::transact(1, "FFF04");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.failure(), prot::CommandFailure::Disconnected);
    EXPECT_TRUE(prot::state.ProtError);
    // AttemptsLeft is brought to 0 even though the attempts were not made.
    EXPECT_EQ(prot::state.AttemptsLeft, 0);
    // Zero or one, because the dead line may be noticed before the first write or only after it.
    EXPECT_LE(sent, 1) << "no attempt repeated";
    EXPECT_FALSE(log().contains("Error7")) << "no time-out waited for";
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_FALSE(reasons.first().isEmpty());
    // The port closes itself on failure but keeps its reason, so both texts can still be compared
    // here.
    EXPECT_EQ(reasons.first(), port->failure());
    EXPECT_FALSE(port->isOpen());

    // The link is down now: later transactions fail at once and say nothing more.
    EXPECT_EQ(prot::transact(9, "").failure(), prot::CommandFailure::Disconnected);
    EXPECT_EQ(reasons.size(), 1);
    // The hooks hold references to reasons and sent, so they must be dropped before these locals
    // go out of scope.
    prot::setHooks({});
}

}  // namespace
