// Sending, draining and collecting replies through the scripted port, with the debug-log lines.
#include "comm/link/debuglog.h"
#include "comm/link/linkclock.h"
#include "comm/link/prot.h"
#include "platform/serialio_fake.h"
#include "sim/simulator.h"
#include "common/testhome.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QByteArray reply(char letter, const QByteArray& payload)
{
    return sim::Simulator::replyFrame("90011234", '3', letter, payload);
}

class FrameLayer : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        prot::resetLinkState();
        port.open("fake", 57600);
        prot::setPort(&port);
        prot::state.Connected = true;
        prot::state.InstrAddress = "90011234";
        prot::state.DebugMode = true;
        ASSERT_TRUE(debuglog::open());
        prot::state.TimeoutTime = 0.3;
    }
    void TearDown() override
    {
        debuglog::close();
        prot::setPort(nullptr);
        prot::resetLinkState();
        TestHome::TearDown();
    }
    QByteArray log() const { return readFile(debuglog::fileName()); }

    FakeSerialIo port;
};

TEST_F(FrameLayer, CollectsAndChecksReplies)
{
    const QByteArray good = reply('G', "000B54");
    QByteArray badSum = good;
    const int sent = (sim::checksum(good.left(good.size() - 4)) + 1) % 256;
    badSum.replace(badSum.size() - 4, 2, QByteArray::number(sent, 16).toUpper().rightJustified(2, '0'));
    QByteArray badStart = good;
    badStart[0] = ';';
    QByteArray notLf = good;
    notLf[notLf.size() - 1] = 'x';

    struct Case {
        const char* name;
        QList<QByteArray> chunks;
        bool ok;
        int count;           // after the receive
        QByteArray logLine;  // a line the debug log must hold ("" = no error line)
        bool fast;           // fails without waiting for the time-out
    } cases[] = {
        {"whole", {good}, true, 25, "", true},
        {"three pieces", {good.left(5), good.mid(5, 12), good.mid(17)}, true, 25, "", true},
        {"length 0000", {reply('G', "")}, true, 19, "", true},
        {"bad checksum",
         {badSum},
         false,
         25,
         "Error1: msgChsum= " + QByteArray::number(sent) +
             "  frameChsum= " + QByteArray::number(sim::checksum(good.left(good.size() - 4))) + " ",
         true},
        {"bad start", {badStart}, false, 25, "Error2: " + badStart, true},
        {"extra bytes", {good + "XYZ"}, false, 25, "Error3: RXInput.length= 28  rxcheckLen= 25 ", true},
        {"last byte not LF, then more", {notLf, "\n"}, false, 25, "Error3: RXInput.length= 26  rxcheckLen= 25 ", true},
        {"silence", {}, false, prot::LengthUnknown, "Error7: TimeoutPassed=", false},
        {"part of a frame", {good.left(20)}, false, 25, "Error7: TimeoutPassed=", false},
        // A garbled or oversized length field is no frame start: the receive skips to the next ":".
        {"length not hexadecimal", {":900112343G00x0000B54\r\n"}, false, prot::LengthUnknown, "Error7", false},
        {"length beyond the buffer",
         {":900112343G2000" + QByteArray(100, '0')},
         false,
         prot::LengthUnknown,
         "Error7",
         false},
        {"the rest of a frame, then a whole one", {good.mid(10) + good.left(9), good.mid(9)}, true, 25, "", true},
        // More input than the buffer holds ends the attempt at once.
        {"input beyond the buffer", {":900112343G0010" + QByteArray(9000, '0')}, false, prot::LengthUnknown, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        debuglog::open();
        port.clearInput();
        for (const auto& chunk : c.chunks)
            port.feed(chunk);
        prot::state.ProtError = false;
        // A case that must end at once gets a time-out it could only reach by waiting it out.
        prot::state.TimeoutTime = c.fast ? 600 : 0.3;
        int count = 0;
        prot::receiveFrame(count);
        EXPECT_EQ(prot::state.ReplyOk, c.ok);
        EXPECT_EQ(prot::state.ProtError, !c.ok);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(prot::state.TimeoutPassed, !c.fast);
        const QByteArray text = log();
        if (c.logLine.isEmpty()) {
            EXPECT_FALSE(text.contains("Error")) << text.toStdString();
        } else {
            EXPECT_TRUE(text.contains(c.logLine)) << text.toStdString();
        }
        // Every receive ends with the receive line holding what came in.
        EXPECT_TRUE(text.contains("  Recieve: " + bytevector::vectorToString(RXInput).left(40)));
        if (c.ok) {
            EXPECT_EQ(bytevector::vectorToString(RXInput), good.size() == c.count ? good : c.chunks.join());
        }
    }
}

TEST_F(FrameLayer, TimeOutLineAndLeftTime)
{
    prot::state.TimeoutTime = 0.05;
    int count = 0;
    prot::receiveFrame(count);
    EXPECT_TRUE(prot::state.TimeoutPassed);
    EXPECT_LT(prot::state.TimeoutLeft, 0);
    EXPECT_EQ(prot::state.ProtStatusText, QByteArray("Error:"));
    const QByteArray line = log().split('\n').first();
    // The time that passed is at least the time-out; a busy machine may let more pass before the look.
    const QRegularExpressionMatch m =
        QRegularExpression(R"(^\d\d:\d\d:\d\dError7: TimeoutPassed= (\d*\.\d+)  TimeoutTime= 0\.05 \r$)")
            .match(QString::fromLatin1(line));
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    EXPECT_GE(m.captured(1).toDouble(), 0.05) << line.toStdString();
}

TEST_F(FrameLayer, FailedAttemptKeepsThePreviousPayload)
{
    port.feed(reply('G', "100B54"));
    int count = 0;
    prot::receiveFrame(count);
    QByteArray letter = "G";
    prot::checkReply(9, letter, count);
    ASSERT_EQ(bytevector::vectorToString(RXData), QByteArray("100B54"));
    prot::state.TimeoutTime = 0.02;
    prot::receiveFrame(count);
    EXPECT_TRUE(prot::state.ProtError);
    EXPECT_EQ(bytevector::vectorToString(RXData), QByteArray("100B54"));
}

TEST_F(FrameLayer, DisconnectRequestEndsTheWaitWithoutReceiveLine)
{
    prot::state.DisconnectRequest = true;
    prot::state.TimeoutTime = 600;  // reached only by waiting it out
    int count = 0;
    prot::receiveFrame(count);
    EXPECT_FALSE(prot::state.TimeoutPassed);
    EXPECT_TRUE(prot::state.ProtError);
    EXPECT_FALSE(log().contains("Recieve"));
}

TEST_F(FrameLayer, LateAnswersAreDroppedWithinTheSameWait)
{
    prot::state.FrameSeqNo = 5;
    prot::state.TxFrame = prot::buildFrame("", "G");  // the request in progress: digit 5
    auto frame = [](char seq, char letter, const QByteArray& payload) {
        return sim::Simulator::replyFrame("90011234", seq, letter, payload);
    };
    const QByteArray answer = frame('5', 'G', "000B54");
    // Answers to three earlier requests (one an error reply) come first, two of them in one read with the
    // start of the answer.
    port.feed(frame('3', 'G', "111111"));
    port.feed(frame('4', 'E', "") + frame('4', 'G', "222222") + answer.left(7));
    port.feed(answer.mid(7));
    prot::state.TimeoutTime = 600;  // reached only by waiting it out
    int count = 0;
    prot::receiveFrame(count);
    EXPECT_TRUE(prot::state.ReplyOk);
    EXPECT_FALSE(prot::state.ProtError);
    EXPECT_FALSE(prot::state.TimeoutPassed);
    EXPECT_EQ(bytevector::vectorToString(RXInput), answer);
    QByteArray letter = "G";
    prot::checkReply(9, letter, count);
    EXPECT_EQ(bytevector::vectorToString(RXData), QByteArray("000B54"));

    // Only late answers: the wait runs out as silence would.
    port.clearInput();
    port.feed(frame('4', 'G', "222222"));
    prot::state.TimeoutTime = 0.05;
    prot::receiveFrame(count);
    EXPECT_FALSE(prot::state.ReplyOk);
    EXPECT_TRUE(prot::state.TimeoutPassed);
}

TEST_F(FrameLayer, AReplyWithTheNextFramesStartBehindItIsTakenAndTheRestJudgedBeforeTheNextSend)
{
    prot::state.FrameSeqNo = 5;
    prot::state.TxFrame = prot::buildFrame("", "G");
    const QByteArray answer = sim::Simulator::replyFrame("90011234", '5', 'G', "000B54");
    const QByteArray late = sim::Simulator::replyFrame("90011234", '5', 'G', "000B55");  // a second send's answer
    port.feed(answer + late.left(10));
    prot::state.TimeoutTime = 600;  // reached only by waiting it out
    int count = 0;
    prot::receiveFrame(count);
    EXPECT_TRUE(prot::state.ReplyOk);
    EXPECT_FALSE(log().contains("Error3"));
    EXPECT_EQ(count, answer.size());
    EXPECT_EQ(bytevector::vectorToString(RXInput), answer);

    // Its rest comes before the next request goes out: one whole answer to an earlier request, dropped and logged.
    port.feed(late.mid(10));
    std::int16_t status = 0;
    prot::sendFrame(prot::buildFrame("", "G"), status);
    EXPECT_TRUE(prot::state.InputAfterReply.isEmpty());
    EXPECT_TRUE(log().contains("  Late   : sequence digit 5 dropped (" + late.left(15) + ")\r\n"))
        << log().toStdString();
}

// An instrument that stops reading collects the requests; when it goes on it answers every one of them, in order,
// each answer echoing the block asked for. The program asked for one block in ten transactions meanwhile, so the
// digits wrapped: the answer to the second transaction carries the eleventh's digit, and the third's the twelfth's.
TEST_F(FrameLayer, ABacklogThatWrapsTheDigitNeverAnswersALaterRequest)
{
    struct LinkClockRate {
        ~LinkClockRate() { linkclock::setRate(1); }
    } restoreRate;
    bool stopped = true;
    QList<QByteArray> piledUp;
    auto answerTo = [](const QByteArray& request) {
        const QByteArray block = request.mid(13, request.size() - 17);
        return sim::Simulator::replyFrame("90011234", request[9], request[10], block);
    };
    port.responder = [&](const QByteArray& request) {
        if (stopped) {
            piledUp << request;
            return QByteArray();
        }
        return answerTo(request);
    };
    linkclock::setRate(1000);  // silent attempts end fast
    for (int t = 0; t < 10; ++t) {
        prot::doCommand(2, "BLOCK-A");
        ASSERT_FALSE(prot::state.ReplyOk);
    }
    ASSERT_EQ(piledUp.size(), 60);

    // It goes on; from now on no wait can time out, so every dropped answer must have cost no attempt.
    linkclock::setRate(0.001);
    stopped = false;
    for (const QByteArray& request : piledUp)
        port.feed(answerTo(request));
    prot::doCommand(2, "BLOCK-A");
    ASSERT_TRUE(prot::state.ReplyOk);
    EXPECT_EQ(prot::state.AttemptsLeft, 6);
    prot::doCommand(2, "BLOCK-B");
    ASSERT_TRUE(prot::state.ReplyOk);
    EXPECT_EQ(bytevector::vectorToString(RXData), QByteArray("BLOCK-B"));
    EXPECT_EQ(prot::state.AttemptsLeft, 6);
    // Every piled-up answer was recognised as late, and the debug log names each with its digit.
    EXPECT_EQ(log().count("  Late   : sequence digit "), 60);
    EXPECT_EQ(prot::state.Unanswered.size(), 0);
}

TEST_F(FrameLayer, ClosedPortFailsAtOnce)
{
    port.close();
    prot::state.TimeoutTime = 600;  // reached only by waiting it out
    int count = 0;
    prot::receiveFrame(count);
    EXPECT_FALSE(prot::state.TimeoutPassed);
    EXPECT_TRUE(prot::state.ProtError);
}

TEST_F(FrameLayer, SendDrainsThenWritesAndLogs)
{
    QList<QByteArray> shown;
    prot::setHooks({[&](const QByteArray& f) { shown << f; }, {}, {}, {}, {}});
    port.feed("stale");
    std::int16_t status = 7;
    const QByteArray frame = prot::buildFrame("0", "A");
    prot::sendFrame(frame, status);
    prot::setHooks({});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(port.written, QList<QByteArray>{frame});
    EXPECT_EQ(port.bytesAvailable(), 0);
    EXPECT_EQ(prot::state.LastFrameSent, frame);
    EXPECT_EQ(shown, QList<QByteArray>{frame});
    const QByteArray text = log();
    EXPECT_LT(text.indexOf("  Recieve: stale\r\n"), text.indexOf("  Send   : " + frame + "\r\n"));
    EXPECT_GE(text.indexOf("  Send   : " + frame + "\r\n"), 0);
}

TEST_F(FrameLayer, NothingIsSentWhileNotConnected)
{
    prot::state.Connected = false;
    std::int16_t status = 7;
    prot::sendFrame(prot::buildFrame("", "G"), status);
    EXPECT_TRUE(port.written.isEmpty());
    EXPECT_EQ(status, 7);
    EXPECT_TRUE(prot::state.LastFrameSent.isEmpty());
}

TEST_F(FrameLayer, DebugLinesNeedDebugModeAndAnOpenLog)
{
    prot::state.DebugMode = false;
    std::int16_t status = 0;
    prot::sendFrame(prot::buildFrame("", "G"), status);
    EXPECT_FALSE(log().contains("Send"));
    // The drain line only asks for the open log.
    port.feed("noise");
    prot::readInput();
    EXPECT_TRUE(log().contains("  Recieve: noise\r\n"));
}

}  // namespace
