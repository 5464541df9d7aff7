// Sending, draining and collecting replies through the scripted port, with the debug-log lines.
#include "comm/link/debuglog.h"
#include "comm/link/linkclock.h"
#include "comm/link/prot.h"
#include "platform/serialio_fake.h"
#include "sim/simulator.h"
#include "common/testhome.h"

#include <QRegularExpression>
#include <deque>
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
        port.open("fake", 57600);
        prot::setPort(&port);
        ASSERT_TRUE(startOver());
        prot::state.TimeoutTime = 0.3;
    }
    // A new connection with the debug log on: nothing sent yet.
    bool startOver()
    {
        prot::resetLinkState();
        prot::state.Connected = true;
        prot::state.InstrAddress = "90011234";
        prot::state.DebugMode = true;
        return debuglog::open();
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

// A garbled frame in a backlog (one that lost a byte runs into the next frame's ":", one with a bad checksum, one cut
// off) is skipped for the intact frame behind it, without using the attempt. Alone it fails the attempt as before.
TEST_F(FrameLayer, AGarbledFrameInABacklogIsSkippedForTheIntactFrameBehindIt)
{
    auto frame = [](char seq, const QByteArray& payload) {
        return sim::Simulator::replyFrame("90011234", seq, 'O', payload);
    };
    const QByteArray answer = frame('5', "BLOCK-5");
    QByteArray lostAByte = frame('4', "BLOCK-4");
    lostAByte.remove(20, 1);
    QByteArray badSum = frame('4', "BLOCK-4");
    badSum[18] = 'x';
    const struct {
        const char* name;
        QByteArray bytes;
        bool ok;
    } cases[] = {
        {"a late frame that lost a byte", lostAByte + answer, true},
        {"a late frame with a bad checksum", badSum + answer, true},
        {"a late frame cut off", frame('4', "BLOCK-4").left(20) + answer, true},
        {"the answer's start behind a frame with a bad checksum", badSum + answer.left(12), false},
        {"a frame with a bad checksum alone", badSum, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        prot::state.FrameSeqNo = 5;
        prot::state.TxFrame = prot::buildFrame("BLOCK-5", "O");
        port.clearInput();
        port.feed(c.bytes);
        prot::state.TimeoutTime = c.ok ? 600 : 0.2;  // a reply taken must come without waiting the time-out out
        int count = 0;
        prot::receiveFrame(count);
        EXPECT_EQ(prot::state.ReplyOk, c.ok);
        if (c.ok) {
            EXPECT_EQ(bytevector::vectorToString(RXInput), answer);
            EXPECT_TRUE(log().contains("  Skipped: ")) << log().toStdString();
        } else if (c.bytes == badSum) {
            EXPECT_FALSE(prot::state.TimeoutPassed) << "a bad checksum alone fails at once";
            EXPECT_TRUE(log().contains("Error1"));
        }
    }
}

// An answer with the awaited digit and letter that may be a late one to an earlier request asking something else
// (the digits wrap after nine transactions) is held and never taken: any intact frame behind it shows that it was a
// late answer. A whole time-out with nothing after it shows nothing, so the frame is dropped, a marker is asked,
// and once its answer came (every request before it is answered or lost) the request is asked again: all without
// using an attempt.
TEST_F(FrameLayer, AnAnswerThatMayBeLateIsNeverTaken)
{
    struct LinkClockRate {
        ~LinkClockRate() { linkclock::setRate(1); }
    } restoreRate;
    auto frame = [](char seq, const QByteArray& payload) {
        return sim::Simulator::replyFrame("90011234", seq, 'O', payload);
    };
    // Nine transactions back a request with digit 5 asked for block A; the transaction, digit 5 too, asks for B.
    auto arrange = [&] {
        startOver();
        std::int16_t status = 0;
        prot::state.FrameSeqNo = 5;
        prot::sendFrame(prot::buildFrame("A", "O"), status);
        for (int k = 6; k <= 9; ++k)
            prot::sendFrame(prot::buildFrame("X", "O"), status);
        prot::state.FrameSeqNo = 5;
        port.clearInput();
        port.written.clear();
    };

    // Block A's answer, then the answer to a later request: it was late; block B's answer behind them is taken.
    arrange();
    int sends = 0;
    port.responder = [&](const QByteArray&) {
        return ++sends == 1 ? frame('5', "A") + frame('6', "X") + frame('5', "B") : QByteArray();
    };
    linkclock::setRate(0.001);  // no wait may time out
    prot::doCommand(2, "B");
    ASSERT_TRUE(prot::state.ReplyOk);
    EXPECT_EQ(bytevector::vectorToString(RXData), QByteArray("B"));
    EXPECT_EQ(sends, 1);
    EXPECT_TRUE(log().contains("  Held   : sequence digit 5 may answer an earlier request"));
    EXPECT_EQ(log().count("  Late   : "), 2);

    // The same answer with nothing after it: dropped after a whole time-out; the marker (identification, digit 6) is
    // asked, and then B again. The answer to that is certain: nothing asking something else is listed before it.
    arrange();
    QList<QByteArray> asked;
    port.responder = [&](const QByteArray& request) {
        asked << request;
        return sim::Simulator::replyFrame("90011234", request[9], request[10], request.mid(13, request.size() - 17));
    };
    linkclock::setRate(1000);  // the quiet time-out passes at once
    prot::doCommand(2, "B");
    ASSERT_TRUE(prot::state.ReplyOk);
    EXPECT_EQ(bytevector::vectorToString(RXData), QByteArray("B"));
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[1].mid(9, 4), "6K00") << "the marker";
    EXPECT_EQ(asked[2], asked[0]) << "then the request, as before";
    EXPECT_EQ(prot::state.AttemptsLeft, 6) << "asking again after the line was quiet uses no attempt";
    EXPECT_TRUE(log().contains("  Dropped: sequence digit 5, nothing intact after it; a marker asks"));
    EXPECT_TRUE(log().contains("  Marker : answered"));
    EXPECT_FALSE(log().contains("Error7")) << "no attempt timed out";
    EXPECT_EQ(prot::state.Unanswered.size(), 0);
    port.responder = nullptr;
}

// The line goes quiet behind a held frame while the instrument is still answering what it heard before (a cable
// pulled in the middle of a backlog): the answers that come after the quiet may carry the awaited digit and letter,
// yet none is taken. Nine transactions back blocks A and C were asked with digit 5, and Y with digit 6 between them;
// the transaction asks B with digit 5, so the marker gets digit 6. A's answer comes and is held; then the cable is out
// for longer than a time-out, and the marker sent meanwhile is lost; then Y's, C's and B's first answers come, still
// on their way from before. The marker is asked again, and B once its answer came.
TEST_F(FrameLayer, AnswersThatComeAfterAQuietTimeOutAreJudgedAgainstEveryRequestStillListed)
{
    double played = 0;
    linkclock::setRealTimeSource([&] { return played; });
    struct RealTime {
        ~RealTime() { linkclock::setRealTimeSource({}); }
    } restoreClock;
    auto answerTo = [](const QByteArray& request) {
        return sim::Simulator::replyFrame("90011234", request[9], request[10], request.mid(13, request.size() - 17));
    };
    std::int16_t status = 0;
    QList<QByteArray> earlier;
    for (const auto& [digit, block] : {std::pair{5, "A"}, {6, "Y"}, {5, "C"}}) {
        prot::state.FrameSeqNo = std::int16_t(digit);
        earlier << prot::buildFrame(block, "O");
        prot::sendFrame(earlier.last(), status);
    }
    prot::state.FrameSeqNo = 5;
    port.clearInput();
    // The instrument's answers on their way, in order, each with the time it reaches the program.
    constexpr double PulledFrom = 0.15, PulledUntil = 2.7;  // longer than a block's time-out of 2 s
    std::deque<std::pair<double, QByteArray>> onTheWay = {
        {0.1, answerTo(earlier[0])}, {2.8, answerTo(earlier[1])}, {2.9, answerTo(earlier[2])}};
    QList<QByteArray> asked;
    port.responder = [&](const QByteArray& request) {
        asked << request;
        if (played < PulledFrom || played >= PulledUntil)
            onTheWay.push_back(
                {std::max(played, onTheWay.empty() ? 0 : onTheWay.back().first) + 0.1, answerTo(request)});
        return QByteArray();
    };
    port.whileWaiting = [&](int) {
        played += 0.05;
        while (!onTheWay.empty() && onTheWay.front().first <= played) {
            port.feed(onTheWay.front().second);
            onTheWay.pop_front();
        }
    };
    prot::doCommand(2, "B");
    port.responder = nullptr;
    port.whileWaiting = nullptr;
    ASSERT_TRUE(prot::state.ReplyOk);
    EXPECT_EQ(bytevector::vectorToString(RXData), QByteArray("B")) << log().toStdString();
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked[1][10], 'K') << "the marker, lost";
    EXPECT_EQ(asked[2][10], 'K') << "the marker again";
    EXPECT_EQ(asked[3], asked[0]);
    EXPECT_EQ(prot::state.AttemptsLeft, 5) << "the lost marker cost the attempt";
    EXPECT_EQ(log().count("  Late   : "), 3);
}

// A held frame waits a whole time-out from its own arrival, not from the send: a frame that comes half a time-out
// after it, when the send's time-out has passed, still decides it late, and the reply behind it is taken with no
// second send. The clock is played out in steps of a fiftieth of the time-out.
TEST_F(FrameLayer, AHeldFrameWaitsAWholeTimeOutFromItsArrival)
{
    double played = 0;
    linkclock::setRealTimeSource([&] { return played; });
    struct RealTime {
        ~RealTime() { linkclock::setRealTimeSource({}); }
    } restoreClock;
    auto frame = [](char seq, const QByteArray& payload) {
        return sim::Simulator::replyFrame("90011234", seq, 'O', payload);
    };
    std::int16_t status = 0;
    prot::state.FrameSeqNo = 5;
    prot::sendFrame(prot::buildFrame("A", "O"), status);  // nine transactions back, the same digit
    prot::state.FrameSeqNo = 5;
    port.clearInput();
    int sends = 0;
    port.responder = [&](const QByteArray&) {
        ++sends;
        return QByteArray();
    };
    constexpr double T = 2;  // a memory block's time-out
    double sent = 0;
    bool heldFed = false, replyFed = false;
    port.whileWaiting = [&](int) {
        played += T / 50;
        if (!heldFed && played - sent >= 0.9 * T) {
            heldFed = true;
            port.feed(frame('5', "A"));  // held: block A's answer, or block B's
        } else if (heldFed && !replyFed && played - sent >= 1.4 * T) {
            replyFed = true;
            port.feed(frame('5', "B"));
        }
    };
    prot::doCommand(2, "B");
    port.responder = nullptr;
    port.whileWaiting = nullptr;
    ASSERT_EQ(prot::state.TimeoutTime, T);
    EXPECT_TRUE(prot::state.ReplyOk);
    EXPECT_EQ(bytevector::vectorToString(RXData), QByteArray("B"));
    EXPECT_EQ(sends, 1) << log().toStdString();
    EXPECT_TRUE(log().contains("  Held   : sequence digit 5"));
}

// An error reply carries no letter of the request, so it may answer any listed request with its digit: one that may be
// the answer to a refused request nine transactions back ends no transaction. Whole, it is held and then dropped
// after a quiet time-out, and the marker is asked before the request; garbled, it only fails the attempt.
TEST_F(FrameLayer, AnErrorReplyThatMayBeAnEarlierRequestsEndsNoTransaction)
{
    struct LinkClockRate {
        ~LinkClockRate() { linkclock::setRate(1); }
    } restoreRate;
    QByteArray garbled = sim::Simulator::replyFrame("90011234", '5', 'E', "");
    garbled[16] = 'x';
    const struct {
        const char* name;
        QByteArray first;  // what the first send of the status read gets
        const char* line;  // in the debug log
        int sends;
    } cases[] = {
        {"whole", sim::Simulator::replyFrame("90011234", '5', 'E', ""), "  Dropped: sequence digit 5", 3},
        {"garbled", garbled, "Error1", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        std::int16_t status = 0;
        prot::state.FrameSeqNo = 5;
        prot::sendFrame(prot::buildFrame("", "S"), status);  // a command the instrument refuses
        prot::state.FrameSeqNo = 5;
        int sends = 0;
        port.clearInput();
        port.responder = [&](const QByteArray& request) {
            return ++sends == 1 ? c.first : sim::Simulator::replyFrame("90011234", request[9], request[10], "000B54");
        };
        linkclock::setRate(1000);
        prot::doCommand(9, "");
        port.responder = nullptr;
        EXPECT_TRUE(prot::state.ReplyOk);
        EXPECT_EQ(bytevector::vectorToString(RXData), QByteArray("000B54"));
        EXPECT_EQ(sends, c.sends);
        EXPECT_TRUE(log().contains(c.line)) << log().toStdString();
    }
}

// A held frame names the request it may answer by identity: when the list changes while it is held (a nested
// transaction's answer took the oldest request off it), deciding the frame late takes off no other request.
TEST_F(FrameLayer, AHeldFrameTakesOffOnlyTheRequestsItNamed)
{
    auto frame = [](char seq, const QByteArray& payload) {
        return sim::Simulator::replyFrame("90011234", seq, 'O', payload);
    };
    // Digit 5 three times: blocks A and C, then the transaction asking B.
    std::int16_t status = 0;
    for (const char* block : {"A", "C"}) {
        prot::state.FrameSeqNo = 5;
        prot::sendFrame(prot::buildFrame(block, "O"), status);
    }
    prot::state.FrameSeqNo = 5;
    prot::state.TxFrame = prot::buildFrame("B", "O");
    prot::sendFrame(prot::state.TxFrame, status);
    const std::uint64_t requestA = prot::state.Unanswered.at(0).number;
    port.clearInput();
    port.feed(frame('5', "A"));  // held: A, C or B may be answered
    bool changed = false;
    port.whileWaiting = [&](int) {
        if (changed)
            return;
        changed = true;
        prot::state.Unanswered.answered(requestA);
        // C's answer may still be B's (it is held in turn) until B's own comes behind it.
        port.feed(frame('5', "C") + frame('5', "B"));
    };
    prot::state.TimeoutTime = 600;  // reached only by waiting it out
    int count = 0;
    prot::receiveFrame(count);
    port.whileWaiting = nullptr;
    ASSERT_TRUE(prot::state.ReplyOk);
    EXPECT_EQ(bytevector::vectorToString(RXInput), frame('5', "B"));
    EXPECT_EQ(log().count("  Held   : "), 2);
}

// The start of a late error reply, still in the buffer when the wait times out, is no error reply: the transaction
// goes on with its next attempt.
TEST_F(FrameLayer, ACutOffLateErrorReplyIsNoErrorReply)
{
    struct LinkClockRate {
        ~LinkClockRate() { linkclock::setRate(1); }
    } restoreRate;
    linkclock::setRate(1000);
    int sends = 0;
    port.responder = [&](const QByteArray& request) {
        ++sends;
        if (sends == 1)
            return sim::Simulator::replyFrame("90011234", '0', 'E', "").left(14);  // a late "E" cut off
        if (sends == 2)
            return sim::Simulator::replyFrame("90011234", request[9], 'E', "").left(14);  // its own, cut off
        return sim::Simulator::replyFrame("90011234", request[9], request[10], "000B54");
    };
    prot::state.FrameSeqNo = 1;
    prot::doCommand(14, "");  // identification: three attempts
    EXPECT_TRUE(prot::state.ReplyOk);
    EXPECT_EQ(sends, 3);
    EXPECT_EQ(prot::state.AttemptsLeft, 1) << "two attempts used by time-outs";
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
