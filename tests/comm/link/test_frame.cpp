// Request frames, the sequence digit, the command table and the reply check: pure codec, no port.
#include "comm/link/prot.h"
#include "platform/hexfield.h"
#include "sim/simulator.h"

#include <gtest/gtest.h>

namespace {

// The codec reads the address and the sequence number from the global link state, so each test
// starts from a reset one and leaves a reset one behind.
class FrameCodec : public ::testing::Test {
protected:
    void SetUp() override { prot::resetLinkState(); }
    void TearDown() override { prot::resetLinkState(); }
};

// A request is ":", eight address digits, the sequence digit, the letter, two hexadecimal length
// digits, the payload, two checksum digits and CR LF. The checksum brings the byte sum up to a
// multiple of 256: in the first row the bytes before it add up to 720, which leaves 208 modulo
// 256, and 256 - 208 = 48 is hex 30.
TEST_F(FrameCodec, BuildsExactRequestFrames)
{
    struct Case {
        const char* address;
        std::int16_t seqNo;
        const char* letter;
        QByteArray payload;
        QByteArray frame;
    } cases[] = {
        {"90011234", 0, "A", "0", ":900112340A01030\r\n"},
        {"90011234", 1, "G", "", ":900112341G005A\r\n"},  // empty payload: "00"
        {"90010000", 3, "N", "FFF04", ":900100003N05FFF0420\r\n"},
        {"90011234", 5, "O", "01A000000C03200", ":900112345O0F01A000000C032003E\r\n"},
        {"90011234", 2, "t", "10000000000000000", ":900112342t1110000000000000000F9\r\n"},  // 17 characters: "11"
        {"90011234", 6, "k", "0", ":900112346k01000\r\n"},  // byte sum a multiple of 256: "00"
        {"90011234", 6, "a", "FFF04", ":900112346a05FFF0400\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.toStdString());
        prot::state.InstrAddress = c.address;
        prot::state.FrameSeqNo = c.seqNo;
        EXPECT_EQ(prot::buildFrame(c.payload, c.letter), c.frame);
        // The 17 characters are the frame without its payload: 1 + 8 + 1 + 1 + 2 + 2 + 2.
        EXPECT_EQ(c.frame.size(), 17 + c.payload.size());
    }
}

// Digit 0 belongs to the first frame after a reset. After 9 the count goes back to 1, so a digit
// comes round again after nine frames, not ten.
TEST_F(FrameCodec, SequenceDigitRunsZeroThenOneToNine)
{
    QByteArray digits;
    for (int i = 0; i < 12; ++i)
        digits += prot::buildFrame("", "G").at(9);
    EXPECT_EQ(digits, QByteArray("012345678912"));
}

// Just commands 2 and 15 change with LongBlockTimeout, from 2 s to 10 s; command 5 has 6 s either
// way, and the others have T.
TEST_F(FrameCodec, CommandTable)
{
    struct Row {
        std::int16_t cmd;
        const char* letter;
        std::int16_t attempts;
        double timeout;      // T = 5
        double longTimeout;  // while LongBlockTimeout is set
    } rows[] = {
        {1, "N", 5, 5, 5},  {2, "O", 6, 2, 10}, {3, "A", 2, 5, 5},  {4, "a", 5, 5, 5},  {5, "C", 3, 6, 6},
        {6, "D", 3, 5, 5},  {7, "s", 3, 5, 5},  {8, "t", 2, 5, 5},  {9, "G", 2, 5, 5},  {10, "S", 2, 5, 5},
        {11, "k", 1, 5, 5}, {12, "m", 2, 5, 5}, {13, "R", 1, 5, 5}, {14, "K", 3, 5, 5}, {15, "o", 6, 2, 10},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cmd);
        for (bool longBlocks : {false, true}) {
            prot::state.LongBlockTimeout = longBlocks;
            // Set beforehand so that the check below proves the call clears it.
            prot::state.ProtError = true;
            QByteArray letter;
            std::int16_t attempts = 0, overhead = 0;
            double timeout = 0;
            prot::getCommandParams(r.cmd, letter, attempts, overhead, timeout);
            EXPECT_EQ(letter, QByteArray(r.letter));
            EXPECT_EQ(attempts, r.attempts);
            // A reply without payload has 19 characters, two more than a request, because its
            // length field has four digits instead of two.
            EXPECT_EQ(overhead, 19);
            EXPECT_EQ(timeout, longBlocks ? r.longTimeout : r.timeout);
            EXPECT_FALSE(prot::state.ProtError);
        }
    }
    // A number outside the table leaves the outputs as they were.
    QByteArray letter = "x";
    // Values no row of the table gives, so an output that was touched would show. Numbers 16 and 0
    // lie just outside the table's 1 to 15.
    std::int16_t attempts = 9, overhead = 9;
    double timeout = 9;
    prot::getCommandParams(16, letter, attempts, overhead, timeout);
    prot::getCommandParams(0, letter, attempts, overhead, timeout);
    EXPECT_EQ(letter, QByteArray("x"));
    EXPECT_EQ(attempts, 9);
    EXPECT_EQ(timeout, 9);
}

// The reply check reads the frame from the global RXInput, leaves the payload in the global
// RXData, and reports through ReplyOk and the letter it is handed, which comes back empty when the
// reply is accepted.
TEST_F(FrameCodec, ReplyCheckAcceptsOnlyTheCommandsLetter)
{
    struct Case {
        std::int16_t cmd;
        char replyLetter;
        QByteArray payload;
        bool accepted;
    } cases[] = {
        {3, 'A', "20240311080509", true},
        {3, 'a', "20240311", false},                      // intact, other letter (case matters)
        {13, 'Q', "", true},                              // the disconnect accepts any letter
        {9, 'G', "", true},                               // LEN 0000: an empty payload
        {1, 'N', QByteArray("\r\n\0:", 4) + "01", true},  // binary payload bytes pass untouched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.replyLetter));
        const QByteArray frame = sim::Simulator::replyFrame("90011234", '4', c.replyLetter, c.payload);
        // Appending adds behind what is there, so the frame of the case before must go first.
        bytevector::clearVector(RXInput);
        bytevector::appendByteArray(RXInput, static_cast<int>(frame.size()), frame);
        // Cleared so that a true afterwards can come from this call alone.
        prot::state.ReplyOk = false;
        QByteArray letter = "?";
        prot::checkReply(c.cmd, letter, static_cast<int>(frame.size()));
        EXPECT_EQ(prot::state.ReplyOk, c.accepted);
        EXPECT_EQ(letter.isEmpty(), c.accepted);
        // The payload is delivered even when the letter is refused: the second case leaves
        // "20240311" in RXData with ReplyOk false. A caller must look at ReplyOk before using the
        // data.
        EXPECT_EQ(RXData.length, c.payload.size());
        EXPECT_EQ(bytevector::vectorToString(RXData), c.payload);
    }
}

// The checksum is judged before the digit, so a garbled frame counts as garbled even when its
// digit is another one. The digit is judged before what follows the frame, so stray bytes make the
// awaited reply TooLong but leave a late answer a LateAnswer.
TEST_F(FrameCodec, OnlyAReplyEchoingTheRequestsSequenceDigitCounts)
{
    using prot::ReplyState;
    prot::state.InstrAddress = "90011234";
    // buildFrame uses the number as it stands and then moves it on, so the request carries 5.
    prot::state.FrameSeqNo = 5;
    const QByteArray request = prot::buildFrame("0", "A");
    ASSERT_EQ(prot::requestSequence(request), '5');
    auto reply = [](char seq, char letter = 'A', const QByteArray& payload = "20240311080509") {
        return sim::Simulator::replyFrame("90011234", seq, letter, payload);
    };
    QByteArray lateGarbled = reply('4');
    // Index 20 lies in the payload, which starts at index 15 behind the header. The length field
    // stays intact, so the frame still measures 33 and fails on its checksum alone.
    lateGarbled[20] = 'x';
    struct Case {
        const char* name;
        QByteArray bytes;
        char sequence;  // the request's digit; 0 = not compared
        ReplyState state;
        int length;
    } cases[] = {
        {"the request's digit", reply('5'), '5', ReplyState::Complete, 33},
        {"the digit before", reply('4'), '5', ReplyState::LateAnswer, 33},
        {"a digit far back", reply('9'), '5', ReplyState::LateAnswer, 33},
        {"the first frame's 0", reply('0'), '1', ReplyState::LateAnswer, 33},
        {"an error reply of another digit", reply('4', 'E', ""), '5', ReplyState::LateAnswer, 19},
        {"a late answer with the reply behind it", reply('4') + reply('5'), '5', ReplyState::LateAnswer, 33},
        {"a late answer not yet whole", reply('4').left(30), '5', ReplyState::Incomplete, 33},
        {"a garbled frame of another digit fails", lateGarbled, '5', ReplyState::BadChecksum, 33},
        {"the reply with the next frame's start behind it", reply('5') + reply('6').left(5), '5', ReplyState::Complete,
         33},
        {"the reply with stray bytes behind it", reply('5') + "XYZ", '5', ReplyState::TooLong, 33},
        {"a late answer with stray bytes behind it", reply('4') + "XYZ", '5', ReplyState::LateAnswer, 33},
        {"no request: the digit is not compared", reply('4'), 0, ReplyState::Complete, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The digit is passed in with the call, so each case can await another one without
        // building a new request.
        const prot::ParsedReply r = prot::parseReply(c.bytes, {.sequence = c.sequence});
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.length, c.length);
        if (c.state == ReplyState::LateAnswer || c.state == ReplyState::Complete) {
            EXPECT_EQ(r.sequence, c.bytes[9]);
        }
    }
}

// After a long silence the instrument answers every request that piled up, in order. The digits wrap after nine
// transactions, so the digit alone would take an answer nine transactions late for the awaited reply: the requests
// still in flight tell whose answer it may be, and whether that one asks what the awaited request asks.
TEST_F(FrameCodec, ABacklogThatWrapsTheDigitIsToldApartByTheRequestsInFlight)
{
    using prot::ReplyState;
    auto reply = [](char seq, char letter = 'O') {
        return sim::Simulator::replyFrame("90011234", seq, letter, "0102030405");
    };
    // The question has the form of a request from its letter up to its checksum: the letter, the
    // length (0E for 14 characters) and the block number as payload. Two requests ask the same
    // when these texts are equal.
    auto block = [](std::uint64_t n) { return "O0E" + QByteArray::number(qulonglong(n)).rightJustified(14, '0'); };
    // Transactions 1 to 9 get digits 1 to 9, the tenth gets 1 and the eleventh 2, the same digit
    // as the second.
    auto digit = [](std::uint64_t t) { return char('0' + (t - 1) % 9 + 1); };
    // Transactions 1..11 ask for blocks 1..11, each sent twice, digits 1..9, 1, 2; the eleventh is awaited.
    prot::RequestsInFlight backlog;
    // The same, but the second transaction asked for the awaited block too: a Retry of it, nine transactions back.
    prot::RequestsInFlight retried;
    for (std::uint64_t t = 1; t <= 11; ++t)
        for (int send = 0; send < 2; ++send) {
            // With two sends each, transaction t holds the numbers 2t - 1 and 2t: the second has 3
            // and 4, the seventh 13 and 14, the awaited eleventh 21 and 22.
            backlog.sent({digit(t), 'O', block(t)});
            retried.sent({digit(t), 'O', block(t == 2 ? 11 : t)});
        }
    // Both sends belong to the awaited request, so whichever one is answered, the answer is the
    // right one.
    prot::RequestsInFlight ownSendsOnly;
    ownSendsOnly.sent({'2', 'O', block(11)});
    ownSendsOnly.sent({'2', 'O', block(11)});
    // The same digit but different letters: a normal reply can be told apart by its letter, an
    // error reply cannot.
    prot::RequestsInFlight olderOfOtherLetter;
    olderOfOtherLetter.sent({'2', 'G', "G00"});
    olderOfOtherLetter.sent({'2', 'O', block(11)});
    // The same question under two digits. An answer with the older digit stays late although its
    // content would fit.
    prot::RequestsInFlight retryOfTheAwaited;
    retryOfTheAwaited.sent({'1', 'O', block(11)});
    retryOfTheAwaited.sent({'2', 'O', block(11)});
    const prot::RequestsInFlight none;

    struct Case {
        const char* name;
        const prot::RequestsInFlight* inFlight;
        QByteArray bytes;
        ReplyState state;
        std::uint64_t answers;  // the oldest request it may answer, by its number (each list numbers its sends from 1)
    } cases[] = {
        {"the oldest request's answer", &backlog, reply('1'), ReplyState::LateAnswer, 1},
        {"the awaited digit: another block's nine transactions late, or the awaited one", &backlog, reply('2'),
         ReplyState::Uncertain, 3},
        {"an error reply with the awaited digit", &backlog, reply('2', 'E'), ReplyState::Uncertain, 3},
        {"a digit between", &backlog, reply('7'), ReplyState::LateAnswer, 13},
        {"the awaited digit, where nine transactions back asked the same", &retried, reply('2'), ReplyState::Complete,
         3},
        {"the awaited request's own answer", &ownSendsOnly, reply('2'), ReplyState::Complete, 1},
        {"its own answer with another letter (judged by the letter check)", &ownSendsOnly, reply('2', 'o'),
         ReplyState::Complete, 1},
        {"its own error reply", &ownSendsOnly, reply('2', 'E'), ReplyState::Complete, 1},
        {"a digit no request in flight carries", &ownSendsOnly, reply('7'), ReplyState::LateAnswer, 0},
        {"an older request of another letter keeps its answer", &olderOfOtherLetter, reply('2', 'G'),
         ReplyState::LateAnswer, 1},
        {"the letter tells the awaited one behind it", &olderOfOtherLetter, reply('2'), ReplyState::Complete, 2},
        {"an error reply may answer either, whatever their letters", &olderOfOtherLetter, reply('2', 'E'),
         ReplyState::Uncertain, 1},
        {"another digit is late, though its request asked the same", &retryOfTheAwaited, reply('1'),
         ReplyState::LateAnswer, 1},
        {"nothing listed: the digit decides", &none, reply('2'), ReplyState::Complete, 0},
        {"nothing listed, another digit", &none, reply('1'), ReplyState::LateAnswer, 0},
        {"a late answer not yet whole", &backlog, reply('2').left(20), ReplyState::Incomplete, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The awaited request is the same in all cases, digit 2 asking for block 11. What differs
        // is the list of requests in flight and the bytes that come in.
        const prot::ParsedReply r =
            prot::parseReply(c.bytes, {.sequence = '2', .question = block(11), .inFlight = c.inFlight});
        EXPECT_EQ(r.state, c.state);
        // Sends are numbered from 1, so 0 can stand for a frame that names no listed request.
        EXPECT_EQ(r.judgement.answers.value_or(0), c.answers);
    }

    // The backlog drained in order: each answer takes its request and every older one off the list, so the
    // second send of transaction 2 answers the next "2", and only then is the awaited transaction's turn.
    auto oldestFor = [](const prot::RequestsInFlight& list, char seq) {
        // The candidates come oldest first, since the instrument answers in the order it was
        // asked.
        return list.mayBeAnsweredBy(seq, 'O').front();
    };
    // Number 3 is the first send of transaction 2. It leaves with numbers 1 and 2 before it, so 22
    // sends become 19.
    backlog.answered(3);
    ASSERT_EQ(backlog.size(), 19);
    EXPECT_EQ(oldestFor(backlog, '2')->number, 4u);
    backlog.answered(4);
    // With number 4 gone, the next request of digit 2 is number 21, the first send of the awaited
    // transaction.
    EXPECT_EQ(oldestFor(backlog, '2')->question, block(11));
    // A request is named by its number, whatever left the list before it: one already gone takes nothing more.
    backlog.answered(2);
    // Taking off by position instead of by number would have removed two live requests here.
    EXPECT_EQ(backlog.size(), 18);
}

// The marker is a read-only question whose digit and letter no listed request carries, so that only its own answer
// can be taken for it.
TEST_F(FrameCodec, TheMarkerIsAQuestionNoListedRequestCarries)
{
    const struct {
        const char* name;
        std::vector<prot::SentRequest> listed;
        std::int16_t cmd;  // the marker asked with digit 6
    } cases[] = {
        {"nothing listed: identification", {}, 14},
        {"identification listed with another digit", {{'5', 'K', "K00"}}, 14},
        {"identification listed with the digit: status", {{'6', 'K', "K00"}}, 9},
        {"both: the calibration date", {{'6', 'G', "G00"}, {'6', 'K', "K00"}}, 4},
        {"all three: identification, whose answer takes off only what it may answer",
         {{'6', 'G', "G00"}, {'6', 'K', "K00"}, {'6', 'a', "a010"}},
         14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prot::RequestsInFlight inFlight;
        for (const prot::SentRequest& r : c.listed)
            inFlight.sent(r);
        // The list already holds what was sent, and the digit is the one the marker itself will
        // carry. In the second case K is listed with digit 5, which does not stand in the way of a
        // marker with digit 6.
        const prot::Marker m = prot::chooseMarker(inFlight, '6');
        EXPECT_EQ(m.cmd, c.cmd);
        // The calibration date is asked with payload "0", which makes the question "a010" of the
        // last case. The other two markers have no payload.
        EXPECT_EQ(m.data, c.cmd == 4 ? "0" : "");
    }
}

// The parser is given everything received so far and must tell "wait for more" from "this can
// never become a frame". The length is judged once 16 bytes are in, one more than the header, so a
// bad length field is still Incomplete at 15 bytes.
TEST_F(FrameCodec, ReplyBytesAreJudgedAsTheyArrive)
{
    using prot::ReplyState;
    const QByteArray good = sim::Simulator::replyFrame("90011234", '3', 'G', "000B54");
    // The checksum covers the frame without its last four bytes: the two checksum digits, CR and
    // LF.
    const int goodSum = sim::checksum(good.left(good.size() - 4));
    QByteArray badSum = good;
    // The remainder keeps the wrong sum within two digits: 255 becomes 0, not 256.
    badSum.replace(badSum.size() - 4, 2, hexfield::upperDigits((goodSum + 1) % 256, 2));
    QByteArray badStart = good;
    badStart[0] = ';';
    QByteArray notLf = good;
    notLf[notLf.size() - 1] = 'x';
    // CR, LF, a zero byte and ":" inside a payload must not end the frame or start a new one; the
    // length field alone decides where it ends. The explicit 4 keeps the zero byte.
    const QByteArray binary = QByteArray("\r\n\0:", 4) + "01";
    struct Case {
        const char* name;
        QByteArray bytes;
        ReplyState state;
        int length;
        QByteArray payload;  // Complete only
    } cases[] = {
        {"nothing yet", "", ReplyState::Incomplete, prot::LengthUnknown, ""},
        {"before the length field", good.left(15), ReplyState::Incomplete, prot::LengthUnknown, ""},
        {"length field in", good.left(16), ReplyState::Incomplete, 25, ""},
        {"whole", good, ReplyState::Complete, 25, "000B54"},
        {"empty payload", sim::Simulator::replyFrame("90011234", '3', 'G', ""), ReplyState::Complete, 19, ""},
        {"binary payload", sim::Simulator::replyFrame("90011234", '3', 'N', binary), ReplyState::Complete, 25, binary},
        {"bad start", badStart, ReplyState::BadStart, 25, ""},
        {"bad checksum", badSum, ReplyState::BadChecksum, 25, ""},
        {"bytes after the frame", good + "XYZ", ReplyState::TooLong, 25, ""},
        {"last byte not LF", notLf, ReplyState::Incomplete, 25, ""},
        {"last byte not LF, then more", notLf + "\n", ReplyState::TooLong, 25, ""},
        {"length in lower case", ":900112343G00b5", ReplyState::Incomplete, prot::LengthUnknown, ""},
        {"length in lower case, in", ":900112343G00b50", ReplyState::BadLength, prot::LengthUnknown, ""},
        {"length beyond the buffer", ":900112343G1FEE" + QByteArray(10, '0'), ReplyState::BadLength,
         prot::LengthUnknown, ""},
        {"length at the buffer's end", ":900112343G1FED" + QByteArray(10, '0'), ReplyState::Incomplete, 8192, ""},
    };
    // The two longest cases stand on both sides of the buffer's end: 1FED is 8173, and with the 19
    // characters around the payload it makes exactly 8192, while 1FEE makes 8193 and is refused. A
    // frame that has its full length but no LF at the end stays Incomplete until another byte
    // makes it TooLong.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without options no digit is compared and no request list is asked, so the frame is
        // judged by its form alone.
        const prot::ParsedReply r = prot::parseReply(c.bytes);
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.length, c.length);
        if (c.state == ReplyState::Complete) {
            // The letter stands at index 10, behind ":", the eight address digits and the sequence
            // digit.
            EXPECT_EQ(r.letter, c.bytes[10]);
            EXPECT_EQ(r.payload, c.payload);
        }
    }
    // The two checksums a bad one is reported with.
    const prot::ParsedReply r = prot::parseReply(badSum);
    // The checksum read from the frame, one above the one computed from its bytes.
    EXPECT_EQ(r.sentChecksum, (goodSum + 1) % 256);
    EXPECT_EQ(r.computedChecksum, goodSum);
}

}  // namespace
