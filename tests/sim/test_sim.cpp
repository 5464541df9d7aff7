// The simulated instrument seen from a plain terminal client: frame checks, replies to every command,
// registrations and memory images, rate, pacing and injected faults.
#include "sim/faultrule.h"
#include "sim/simulator.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using sim::Fault;

// Reads and writes the pty with plain POSIX calls and owns the descriptor. It has two ways to read
// an answer: receive() believes the length field in the bytes and so suits intact frames, while
// settledReply() goes by the simulator's own record and so also works for damaged, cut or missing
// answers.
class Client {
public:
    // The default speed is the one the fixture's simulator answers at. If the open fails, fd_
    // stays negative; a test learns of it through ok().
    explicit Client(const QString& device, speed_t speed = B57600)
    {
        // O_NOCTTY keeps the pty from becoming the controlling terminal of the test process. With
        // O_NONBLOCK a read never hangs, so all waiting is done in poll(), where it has a limit.
        fd_ = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        setSpeed(speed);
    }
    ~Client()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    void setSpeed(speed_t speed)
    {
        // Raw mode turns off echo, line buffering and the translation of CR and LF. Without it the
        // terminal layer would alter the "\r\n" of the frames and send replies back to the
        // simulator as if they were requests.
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        cfsetspeed(&t, speed);
        tcsetattr(fd_, TCSANOW, &t);
    }
    // A short write fails the test instead of leaving half a frame on the line. ASSERT_EQ returns
    // from the function it stands in, which is why this one must return void; the calling test
    // still carries on.
    void send(const QByteArray& bytes) { ASSERT_EQ(::write(fd_, bytes.constData(), bytes.size()), bytes.size()); }
    // Reads until a whole reply frame (length field honoured) or the time is up.
    QByteArray receive(int timeoutMs, QList<QByteArray>* chunks = nullptr)
    {
        QByteArray in;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            // The length field ends at byte 15: colon, eight address digits, sequence digit,
            // letter and four hex digits of length. Before that the size of the frame can't be
            // known.
            if (in.size() >= 15) {
                // The 19 bytes around the payload are those 15 plus two checksum digits and CR LF.
                // A battery reply with length "0006" is therefore complete at 6 + 19 = 25 bytes.
                const int total = in.mid(11, 4).toInt(nullptr, 16) + 19;
                if (in.size() >= total)
                    break;
            }
            // Polling in slices of 5 ms brings the loop back to its time check even when nothing
            // arrives.
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5) > 0) {
                char buf[4096];
                const ssize_t n = ::read(fd_, buf, sizeof buf);
                if (n > 0) {
                    in.append(buf, n);
                    if (chunks)
                        chunks->append(QByteArray(buf, n));
                }
            }
        }
        return in;
    }
    // What the simulator sent for its count-th request, read once the simulator has settled it: nothing for a
    // request it left unanswered, else every byte it wrote. No time window decides what counts as an answer;
    // the limits are reached only through a fault.
    QByteArray settledReply(const sim::Simulator& instrument, int count)
    {
        QElapsedTimer t;
        t.start();
        sim::RecordedFrame settled;
        for (;;) {
            // The marker is not empty, so a test that expects silence fails here instead of taking
            // a stuck simulator for an unanswered request.
            if (t.elapsed() > 120000)
                return "<request not settled>";
            const QList<sim::RecordedFrame> frames = instrument.frames();
            if (frames.size() >= count) {
                settled = frames[count - 1];
                // A request is settled when it is marked as unanswered or when replyDone holds the
                // time of the last byte written. A frame that is answered but still has replyDone
                // at 0 is in the middle of its reply.
                if (!settled.answered || settled.replyDone > 0)
                    break;
            }
            // The first wait is for the frame to be listed. The poll() without descriptors is a 1
            // ms sleep, which keeps the loop from spinning while a listed frame only lacks its
            // replyDone.
            instrument.waitForFrames(count, 5);
            ::poll(nullptr, 0, 1);
        }
        if (!settled.answered)
            return {};
        // The size comes from the bytes the simulator recorded, not from the length field, so a
        // damaged reply is read whole. lastReply() belongs to the latest answer: call this before
        // sending another request, or the size may be that of a different reply.
        return receiveBytes(instrument.lastReply().size(), 120000);
    }
    QByteArray receiveBytes(qsizetype count, int limitMs)
    {
        // Returns fewer bytes than asked for when the limit passes, and possibly more, since one
        // read takes up to 4096 bytes of whatever is waiting. Callers that need an exact size
        // check it themselves.
        QByteArray in;
        QElapsedTimer t;
        t.start();
        while (in.size() < count && t.elapsed() < limitMs) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5) > 0) {
                char buf[4096];
                const ssize_t n = ::read(fd_, buf, sizeof buf);
                if (n > 0)
                    in.append(buf, n);
            }
        }
        return in;
    }

private:
    int fd_ = -1;
};

QByteArray request(const QByteArray& address, char seq, char letter, const QByteArray& payload)
{
    // A request gives its length in two hex digits, a reply in four. With an empty payload the
    // frame has 17 bytes: colon, 8 of address, sequence digit, letter, "00", two checksum digits
    // and CR LF. A payload of "FFF04" makes the length "05" and the frame 22 bytes.
    QByteArray f = ":" + address + seq + letter +
                   QByteArray::number(payload.size(), 16).toUpper().rightJustified(2, '0') + payload;
    // The checksum covers everything before it, from the colon to the end of the payload, so it
    // must be computed before its own digits and the line end are appended.
    f += QByteArray::number(sim::checksum(f), 16).toUpper().rightJustified(2, '0') + "\r\n";
    return f;
}

// The payload of a well-formed reply, after checking its frame.
QByteArray payloadOf(const QByteArray& reply, const QByteArray& address, char seq, char letter)
{
    // ASSERT_GE can't be used in a function that returns a value. The check is therefore made
    // twice: once to record the failure, once to leave before the fixed offsets below are read.
    EXPECT_GE(reply.size(), 19);
    if (reply.size() < 19)
        return {};
    EXPECT_EQ(reply.left(9), ":" + address);
    EXPECT_EQ(reply[9], seq);
    EXPECT_EQ(reply[10], letter);
    // A wrong length can't make the lines below read outside the array, because mid() and left()
    // clip to what is there; the size check then reports the mismatch.
    const int len = reply.mid(11, 4).toInt(nullptr, 16);
    EXPECT_EQ(reply.size(), len + 19);
    EXPECT_EQ(reply.mid(15 + len, 2),
              QByteArray::number(sim::checksum(reply.left(15 + len)), 16).toUpper().rightJustified(2, '0'));
    EXPECT_TRUE(reply.endsWith("\r\n"));
    return reply.mid(15, len);
}

// Gives each test its own simulator with a client on its pty. The client is declared after the
// simulator and so destroyed before it: the terminal is closed while the simulator still exists.
class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The large event exists only in tests whose name contains "Large". Renaming such a test
        // takes registration 7 away from it, and putting the word into another test's name adds a
        // registration there, which would upset the list test that expects 6 as the newest index.
        config.withLargeEvent =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Large") !=
            std::string::npos;
        simulator = std::make_unique<sim::Simulator>(config);
        device = simulator->start();
        ASSERT_FALSE(device.isEmpty());
        client = std::make_unique<Client>(device);
        ASSERT_TRUE(client->ok());
    }
    // For requests that get an intact reply. expectLetter is given when the reply has another
    // letter than the request, as with 'E'; 0 means the same letter.
    QByteArray ask(char letter, const QByteArray& payload, char expectLetter = 0)
    {
        // The digit runs from 0 to 9 and starts again. Two requests in a row never share one, so a
        // late reply to the previous request fails the digit check in payloadOf().
        const char seq = static_cast<char>('0' + (next_++ % 10));
        client->send(request(simulator->address(), seq, letter, payload));
        return payloadOf(client->receive(120000), simulator->address(), seq, expectLetter ? expectLetter : letter);
    }
    // Sends a frame and returns what the simulator answered to it (nothing when it stayed silent).
    QByteArray exchange(const QByteArray& frame)
    {
        // The number of the coming frame must be taken before sending: afterwards the simulator
        // may already have recorded it, and the count would point one frame too far. This also
        // needs every earlier request to have been recorded, so requests go out one at a time.
        const int count = int(simulator->frames().size()) + 1;
        client->send(frame);
        return client->settledReply(*simulator, count);
    }

    sim::Config config;
    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<Client> client;
    QString device;
    int next_ = 0;
};

TEST_F(SimulatorTest, AnswersEveryCommand)
{
    simulator->setClock(QDateTime(QDate(2024, 3, 11), QTime(8, 5, 9)));
    simulator->setBattery(2900);
    // The values show up in the replies below. Battery 2900 is 0B54 in hex, the end of the 'G'
    // reply. Each threshold is a float written as hex bytes, lowest byte first: 37 is 0x42140000
    // and reads "00001442", 401 is 0x43C88000 and reads "0080C843".
    simulator->setThresholds({37, 132, 92, 401});
    struct Case {
        char letter;
        QByteArray payload;
        char replyLetter;
        QByteArray reply;  // "" with check = empty payload
    } cases[] = {
        {'G', "", 'G', "000B54"},
        {'a', "0", 'a', "20230517"},
        {'K', "", 'K', "  1_3_0"},
        {'s', "0", 's', "0A07D0"},
        {'t', "0", 't', "00001442000004430000B8420080C843"},
        {'C', "", 'E', ""},
        {'D', "", 'E', ""},
        {'S', "", 'E', ""},
        {'k', "", 'E', ""},
        {'m', "", 'E', ""},
        {'R', "", 'R', ""},
    };
    // Several commands are answered by 'E' with nothing in it, which elsewhere is also the form of
    // a refusal. The payload alone can't tell these apart, so ask() is given the reply letter as
    // well.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        EXPECT_EQ(ask(c.letter, c.payload, c.replyLetter), c.reply);
    }
    EXPECT_TRUE(ask('A', "0").startsWith("2024031108050"));
    // Old firmware reports kHz in two digits.
    simulator->setFirmware("1_2_5");
    // The same 2 kHz appears as "07D0" (2000) in the table above and as "02" here.
    EXPECT_EQ(ask('s', "0"), QByteArray("0A02"));
    // Writes are stored and read back.
    EXPECT_EQ(ask('t', "1" + QByteArray("0000803F") + "00000040" + "00004040" + "00008040"), QByteArray());
    // The four floats written above are 1, 2, 3 and 4, and they come back in the same order and
    // byte order.
    EXPECT_EQ(ask('t', "0"), QByteArray("0000803F000000400000404000008040"));
}

TEST_F(SimulatorTest, ClockSetAndRefusal)
{
    // The first character of the payload chooses the action: "0" reads the clock, "1" sets it to
    // the 14 digits that follow, here 2 January 2023, 03:04:05.
    EXPECT_EQ(ask('A', "120230102030405"), QByteArray());
    EXPECT_TRUE(ask('A', "0").startsWith("202301020304"));
    EXPECT_EQ(simulator->clock().date(), QDate(2023, 1, 2));
    // A locked clock shows in two places: the 'G' reply begins with 1, and a write is refused with
    // 'E' in place of 'A'. The date is compared again at the end because the refused write must
    // not have changed it.
    simulator->setClockLocked(true);
    EXPECT_TRUE(ask('G', "").startsWith("1"));
    EXPECT_EQ(ask('A', "120240102030405", 'E'), QByteArray());
    EXPECT_EQ(simulator->clock().date(), QDate(2023, 1, 2));
}

TEST_F(SimulatorTest, RejectsBrokenRequestsSilently)
{
    const QByteArray good = request(simulator->address(), '1', 'G', "");
    QByteArray badSum = good;
    // The frame ends with two checksum digits and CR LF, so size - 3 is the second digit. A 0
    // becomes 1 and anything else becomes 0, which changes the digit in every case.
    badSum[good.size() - 3] = badSum[good.size() - 3] == '0' ? '1' : '0';
    // This frame is built with a matching checksum, so the address is the only thing wrong with
    // it.
    const QByteArray badAddress = request("90019999", '1', 'G', "");
    QByteArray badLength = good;
    // Claims one payload byte where there is none. The checksum is not renewed, yet the problem
    // recorded below is the length field.
    badLength.replace(11, 2, "01");
    for (const auto& f : {badSum, badAddress, badLength})
        EXPECT_TRUE(exchange(f).isEmpty());
    EXPECT_EQ(simulator->violations(), 3);
    // Bytes between frames (a line feed, wake-up characters) are ignored.
    EXPECT_FALSE(exchange("\nAAAA" + good).isEmpty());
    const auto frames = simulator->frames();
    // Rejected requests are recorded as well. exchange() depends on this: it waits for a frame
    // record even when the answer is silence.
    ASSERT_EQ(frames.size(), 4);
    EXPECT_EQ(frames[0].problem, QString("checksum"));
    EXPECT_EQ(frames[1].problem, QString("address"));
    EXPECT_EQ(frames[2].problem, QString("length field"));
    EXPECT_TRUE(frames[3].valid);
    // Commands are recorded by number, not by letter: 'G' is 9. Fault rules match on the same
    // numbers, with 2 for 'O' and 15 for 'o'.
    EXPECT_EQ(frames[3].command, 9);
}

TEST_F(SimulatorTest, AnswersOnlyAtItsRate)
{
    client->setSpeed(B9600);
    // A pty carries bytes intact whatever speed is set, so the request arrives readable and is
    // recorded with its rate. It is left unanswered because of that rate alone.
    EXPECT_TRUE(exchange(request(simulator->address(), '0', 'A', "0")).isEmpty());
    client->setSpeed(B57600);
    EXPECT_FALSE(exchange(request(simulator->address(), '0', 'A', "0")).isEmpty());
    const auto frames = simulator->frames();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].rate, 9600);
    EXPECT_FALSE(frames[0].answered);
    EXPECT_EQ(frames[1].rate, 57600);
}

TEST_F(SimulatorTest, RegistrationListPagesDownFromTheNewest)
{
    // Unpacks a list reply: records of 28 raw bytes, then their number in two hex digits, so four
    // records make 4 * 28 + 2 = 114 bytes. The index is the first two bytes of a record, low byte
    // first. The casts to unsigned keep a byte above 0x7F from spreading its sign into the high
    // byte.
    auto indexesOf = [](const QByteArray& payload) {
        QList<int> idx;
        const int n = payload.right(2).toInt(nullptr, 16);
        EXPECT_EQ(payload.size(), 28 * n + 2);
        for (int i = 0; i < n; ++i)
            idx << static_cast<std::int16_t>(static_cast<std::uint8_t>(payload[28 * i]) |
                                             (static_cast<std::uint8_t>(payload[28 * i + 1]) << 8));
        return idx;
    };
    // The request is a start index in three hex digits and the largest number of records in two.
    // The list begins below the start: "0030A" asks for up to ten records under 3 and gets 2 and
    // 1, and "0010A" finds none. FFF lies above every index here and so starts at the newest.
    EXPECT_EQ(indexesOf(ask('N', "FFF04")), (QList<int>{6, 5, 4, 3}));
    EXPECT_EQ(indexesOf(ask('N', "0030A")), (QList<int>{2, 1}));
    EXPECT_EQ(indexesOf(ask('N', "0010A")), QList<int>{});
    // A record: index, event number, date, status and the maxima of an event.
    const QByteArray rec = ask('N', "00302").left(28);
    auto u8 = [&](int i) { return static_cast<std::uint8_t>(rec[i]); };
    EXPECT_EQ(u8(2), 1);  // event number 1
    EXPECT_EQ(u8(4) | (u8(5) << 8), 2024);
    // Month, day, hour, minute and second take one byte each: 11 March, 08:05:09. The explicit
    // length keeps the literal a plain run of five bytes.
    EXPECT_EQ(QByteArray(rec.mid(6, 5)), QByteArray("\x03\x0b\x08\x05\x09", 5));
    EXPECT_EQ(rec[11], 0);  // an event
    float vmax = 0;
    // Copied because the float need not be aligned inside the record; reading it through a cast
    // pointer would be undefined behaviour.
    std::memcpy(&vmax, rec.constData() + 12, 4);
    EXPECT_GT(vmax, 0);
}

// Decodes the sample stream of a memory image: every page's first 192 bytes are header.
std::vector<std::int16_t> samplesOf(const QByteArray& memory, std::size_t codes)
{
    std::vector<std::int16_t> out;
    // Starts behind the first header and jumps over the next one at each page boundary. A page has
    // 8192 bytes, so it holds (8192 - 192) / 2 = 4000 codes, and code 4000 is found at 8192 + 192
    // = 8384. The image must hold at least the number of codes asked for, since the loop ends only
    // on that count.
    for (qsizetype pos = sim::PageHeaderSize; out.size() < codes; pos += 2) {
        if (pos % sim::PageSize == 0)
            pos += sim::PageHeaderSize;
        out.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(memory[pos]) |
                                                (static_cast<std::uint8_t>(memory[pos + 1]) << 8)));
    }
    return out;
}

TEST_F(SimulatorTest, MemoryImagesHoldHeadersAndKnownSignals)
{
    struct Case {
        int index;
        std::uint32_t samples;
        bool signature;
        std::uint8_t status;
        int seconds;  // the registration length the header gives: what the samples cover at 2 kHz, or an interval
    } cases[] = {{2, 1500, true, sim::StatusEvent, 1},
                 {3, 96, true, sim::StatusHistogram, 900},
                 {4, 2500, false, sim::StatusEvent, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const QByteArray memory = simulator->memoryImage(c.index);
        const auto codes = simulator->sampleCodes(c.index);
        // Each sample has one code for each of four channels. Registration 2 with 1500 samples
        // thus has 6000 codes and runs into a second page, while the 384 codes of registration 3
        // fit into one.
        ASSERT_EQ(codes.size(), 4 * c.samples);
        EXPECT_EQ(samplesOf(memory, codes.size()), codes);
        EXPECT_EQ(memory.startsWith(QByteArray("XPS\xAA", 4)), c.signature);
        // The two header forms keep the sample count in different places: 16 bits at byte 18
        // behind the signature, or 24 bits at byte 0 without one, both with the low byte first.
        const std::uint32_t n =
            c.signature ? (static_cast<std::uint8_t>(memory[18]) | (static_cast<std::uint8_t>(memory[19]) << 8))
                        : (static_cast<std::uint8_t>(memory[0]) | (static_cast<std::uint8_t>(memory[1]) << 8) |
                           (static_cast<std::uint8_t>(memory[2]) << 16));
        EXPECT_EQ(n, c.samples);
        // For events the length is rounded up to whole seconds: 1500 samples at 2 kHz last 0.75 s
        // and give 1, 2500 last 1.25 s and give 2.
        EXPECT_EQ(static_cast<std::uint8_t>(memory[114]) | (static_cast<std::uint8_t>(memory[115]) << 8), c.seconds);
        if (memory.size() > sim::PageSize) {
            EXPECT_EQ(static_cast<std::uint8_t>(memory[sim::PageSize]), 0xEE);
        }
        // Only the events must swing below zero. This makes the comparison of codes above cover
        // negative values too.
        if (c.status == sim::StatusEvent) {
            EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [](auto v) { return v < 0; }));
        }
        // The header request (192 bytes at 192) returns page 0's header; data requests return the image.
        const QByteArray reg = QByteArray::number(c.index, 16).toUpper().rightJustified(3, '0');
        // The payload is the registration, eight hex digits of position, three of count and a
        // closing 0: "000000C0", "0C0", "0" asks for 192 bytes at 192. The reply is the data
        // followed by its count in three hex digits.
        EXPECT_EQ(ask('O', reg + "000000C00C00"), memory.left(192) + "0C0");
        EXPECT_EQ(ask('O', reg + "000000C03200"), memory.mid(192, 800) + "320");
        // Position 20C0 is 8384, the first data byte of the second page. An image of one page has
        // nothing there, and the answer is then a count of "000" with no data, not a refusal.
        const QByteArray secondPage = memory.size() > sim::PageSize ? memory.mid(8384, 8) + "008" : QByteArray("000");
        EXPECT_EQ(ask('O', reg + "000020C00080"), secondPage);
    }
    EXPECT_EQ(ask('O', "001000000C00C00", 'E'), QByteArray());  // REG ON holds no memory
}

TEST_F(SimulatorTest, LargeEventIsServedWithLongAddresses)
{
    const QByteArray memory = simulator->memoryImage(7);
    ASSERT_FALSE(memory.isEmpty());
    EXPECT_EQ(QByteArray(memory.left(4)), QByteArray("\x00\x00\x02\x00", 4));  // 2^17 samples, no signature
    EXPECT_EQ(simulator->sampleCodes(7).size(), 4u << 17);
    // The last page's data through command 15 (11-digit position).
    const qint64 position = memory.size() - 800;
    // The position counts from the start of the image, page headers included, so the 800 bytes
    // asked for below are exactly its end.
    const QByteArray pos = QByteArray::number(position, 16).toUpper().rightJustified(11, '0');
    EXPECT_EQ(ask('o', "007" + pos + "3200"), memory.mid(position, 800) + "320");
    // Command 2 does not reach that far.
    EXPECT_EQ(ask('O', "007" + pos.right(8) + "3200", 'E'), QByteArray());
    // The header request re-sent with command 15 in the short layout is answered, not left to time out.
    EXPECT_EQ(ask('o', "007000000C00C00"), memory.left(192) + "0C0");
}

TEST_F(SimulatorTest, InjectedFaults)
{
    const QByteArray addr = simulator->address();
    // The short rules are filled by position: fault, command, skip, times, param, delay. {Split,
    // 9, 0, 1, 3, 40} thus skips none, acts once and sends three pieces 40 ms apart. The intact
    // reply to 'G' has 25 bytes, the size the checks compare with.
    struct Case {
        const char* name;
        sim::FaultRule rule;
        std::function<void(const QByteArray& reply, const sim::RecordedFrame& request)> check;
    } cases[] = {
        {"bad checksum",
         {Fault::BadChecksum, 9},
         [](const QByteArray& r, auto&) {
             EXPECT_NE(r.mid(r.size() - 4, 2),
                       QByteArray::number(sim::checksum(r.left(r.size() - 4)), 16).toUpper().rightJustified(2, '0'));
         }},
        {"bad start",
         {Fault::BadStart, 9},
         [](const QByteArray& r, auto&) {
             EXPECT_EQ(r[0], ';');
             EXPECT_EQ(r.size(), 25);
         }},
        {"dropped bytes", {Fault::DropBytes, 9, 0, 1, 2}, [](const QByteArray& r, auto&) { EXPECT_EQ(r.size(), 23); }},
        {"wrong letter", {Fault::WrongLetter, 9}, [](const QByteArray& r, auto&) { EXPECT_EQ(r[10], 'g'); }},
        {"error reply",
         {Fault::ErrorReply, 9},
         [](const QByteArray& r, auto&) { EXPECT_EQ(r.mid(10, 5), QByteArray("E0000")); }},
        {"silence", {Fault::Silence, 9}, [](const QByteArray& r, auto&) { EXPECT_TRUE(r.isEmpty()); }},
        {"split",
         {Fault::Split, 9, 0, 1, 3, 40},
         [](const QByteArray& r, const sim::RecordedFrame& request) {
             // All bytes still arrive: splitting changes their timing only.
             EXPECT_EQ(r.size(), 25);
             // Three pieces 40 ms apart: the last one goes out two gaps after the first at the earliest.
             EXPECT_GE(request.replyDone - request.time, 0.079);
         }},
        {"corrupted byte",
         {.fault = Fault::CorruptByte, .command = 9},
         [](const QByteArray& r, auto&) {
             // ASSERT_EQ leaves just this lambda, which is enough to keep the offsets below within
             // the reply.
             ASSERT_EQ(r.size(), 25);
             EXPECT_NE(r.mid(15, 6), QByteArray("000B54"));
             // The checksum is still that of the undamaged payload, so the 21 bytes before it no
             // longer add up to it. This is how a receiver can notice the damage.
             EXPECT_NE(r.mid(21, 2),
                       QByteArray::number(sim::checksum(r.left(21)), 16).toUpper().rightJustified(2, '0'));
         }},
        {"own payload",
         {.fault = Fault::Payload, .command = 9, .payload = "1"},
         [](const QByteArray& r, auto&) { EXPECT_EQ(r.mid(10, 6), QByteArray("G00011")); }},
        {"answer lost on the way back",
         {Fault::LoseAnswer, 9},
         [](const QByteArray& r, auto&) { EXPECT_TRUE(r.isEmpty()); }},
        {"answer cut off on the way back",
         {.fault = Fault::LoseAnswer, .command = 9, .param = 10},
         [&](const QByteArray& r, auto&) { EXPECT_EQ(r, ":" + addr + "5"); }},
        {"garbage",
         {.fault = Fault::Garbage, .command = 9, .param = 5},
         [](const QByteArray& r, auto&) {
             EXPECT_EQ(r.size(), 5);
             EXPECT_FALSE(r.contains(':'));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rules stay in place until cleared. Without this, one that still applies could act on the
        // next case as well.
        simulator->clearFaults();
        simulator->addFault(c.rule);
        // exchange() and not ask(), because ask() would read by the length field and then fail the
        // test over the very damage that is wanted here.
        const QByteArray reply = exchange(request(addr, '5', 'G', ""));
        c.check(reply, simulator->frames().last());
    }
    // Extra bytes come in the same write, after the frame.
    simulator->clearFaults();
    simulator->addFault({Fault::ExtraBytes, 9});
    EXPECT_TRUE(exchange(request(addr, '6', 'G', "")).endsWith("\r\nXXX"));
    // A rule is scoped: skip the first matching request, affect the next two, leave the rest.
    simulator->clearFaults();
    simulator->addFault({Fault::Silence, 9, 1, 2});
    QByteArray answered;
    for (int i = 0; i < 5; ++i)
        answered += exchange(request(addr, '7', 'G', "")).isEmpty() ? '-' : '+';
    EXPECT_EQ(answered, QByteArray("+--++"));
    // The simulator records which reply it damaged.
    const auto frames = simulator->frames();
    // Five requests were sent last, so size - 4 is the second of them, the first one silenced.
    EXPECT_EQ(frames[frames.size() - 4].fault, Fault::Silence);
    EXPECT_FALSE(frames.last().fault.has_value());
}

TEST_F(SimulatorTest, AStallHoldsEveryRequestAndThenAnswersTheBacklogInOrder)
{
    const QByteArray addr = simulator->address();
    simulator->addFault({.fault = Fault::Stall, .command = 9, .delayMs = 300});
    client->send(request(addr, '1', 'G', ""));
    // The stall must have begun before the next two requests go out; otherwise they might be
    // answered as ordinary traffic.
    ASSERT_TRUE(simulator->waitForFrames(1, 120000));
    // While it stands still the line is quiet, whatever waits on it.
    client->send(request(addr, '2', 'G', ""));
    client->send(request(addr, '3', 'A', "0"));
    EXPECT_FALSE(simulator->lineBusy());
    // Then every request is answered, in order, each with its own digit.
    const QByteArray replies = client->receiveBytes(25 + 25 + 33, 120000);
    ASSERT_EQ(replies.size(), 83);
    EXPECT_EQ(replies.mid(9, 2), "1G");
    EXPECT_EQ(replies.mid(25 + 9, 2), "2G");
    EXPECT_EQ(replies.mid(50 + 9, 2), "3A");
    const auto frames = simulator->frames();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].fault, Fault::Stall);
    // The requests sent during the stall were read only once it was over.
    EXPECT_GE(frames[1].time - frames[0].time, 0.29);
    EXPECT_EQ(sim::parseFaultRule("stall,command=o,delay=2000")->fault, Fault::Stall);
}

// A pulled cable: what the program sends meanwhile never reaches the instrument; once the cable is back the line
// works again.
TEST_F(SimulatorTest, APulledCableHearsNothingUntilItIsBack)
{
    const QByteArray addr = simulator->address();
    simulator->pullCable();
    client->send(request(addr, '2', 'G', ""));
    client->send(request(addr, '3', 'A', "0"));
    QElapsedTimer waited;
    waited.start();
    // The cable may go back only after both requests have been counted as lost. Plugged in
    // earlier, the simulator could still find them on the line and answer them.
    while (simulator->unheardRequests() < 2 && waited.elapsed() < 120000)
        QThread::msleep(1);
    simulator->plugCable();
    EXPECT_EQ(payloadOf(exchange(request(addr, '4', 'G', "")), addr, '4', 'G'), QByteArray("000B54"));
    EXPECT_EQ(simulator->unheardRequests(), 2);
    // Unheard requests are counted separately and leave no frame record; only the request sent
    // after plugging in has one.
    EXPECT_EQ(simulator->frames().size(), 1);

    // As a fault rule: pulled at the matching request (which is lost too) until put back.
    simulator->addFault({.fault = Fault::PullCable, .command = 9});
    // The request that sets off the rule is recorded, with its fault, and so exchange() can settle
    // on it. Those that follow while the cable is out are merely counted.
    EXPECT_TRUE(exchange(request(addr, '5', 'G', "")).isEmpty());
    EXPECT_EQ(simulator->frames().last().fault, Fault::PullCable);
    client->send(request(addr, '6', 'G', ""));
    // The count continues from the two lost earlier, so 3 means that this one request has gone
    // unheard.
    while (simulator->unheardRequests() < 3 && waited.elapsed() < 120000)
        QThread::msleep(1);
    simulator->plugCable();
    EXPECT_EQ(payloadOf(exchange(request(addr, '7', 'G', "")), addr, '7', 'G'), QByteArray("000B54"));
    const auto rule = sim::parseFaultRule("pull-cable,skip=60,delay=120000");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->fault, Fault::PullCable);
    EXPECT_EQ(rule->delayMs, 120000);
    EXPECT_EQ(sim::parseFaultRule("lose-answer,param=10")->fault, Fault::LoseAnswer);
}

// The cable pulled as an answer starts out, in the middle of a backlog: the instrument has heard the requests behind
// it and goes on answering them into the pulled cable; once the cable is back it answers what it hears.
TEST_F(SimulatorTest, ACablePulledAtAnAnswerLosesItButNotWhatTheInstrumentHeard)
{
    const QByteArray addr = simulator->address();
    // An hour is far longer than the test waits for anything, so the stall ends through
    // endStall(). Both further requests are then sure to be waiting when the answers begin.
    simulator->addFault({.fault = Fault::Stall, .command = 9, .delayMs = 3'600'000});
    // The first request sets off the stall and also uses up the skip of this rule. Its answer gets
    // through, and the cable is pulled at the second one.
    simulator->addFault({.fault = Fault::PullAtAnswer, .command = 9, .skip = 1});  // until plugged in
    client->send(request(addr, '1', 'G', ""));
    ASSERT_TRUE(simulator->waitForFrames(1, 120000));
    client->send(request(addr, '2', 'G', ""));
    client->send(request(addr, '3', 'G', ""));
    simulator->endStall();
    const QByteArray first = client->receiveBytes(25, 120000);
    EXPECT_EQ(first.mid(9, 2), "1G");
    QElapsedTimer waited;
    waited.start();
    while (!simulator->cablePulled() && waited.elapsed() < 120000)
        QThread::msleep(1);
    ASSERT_TRUE(simulator->cablePulled());
    // Three frames are recorded although the cable is out: the third request had already reached
    // the instrument before the pull.
    ASSERT_TRUE(simulator->waitForFrames(3, 120000)) << "the requests behind the pulled answer were heard";
    EXPECT_EQ(simulator->frames()[1].fault, Fault::PullAtAnswer);
    simulator->plugCable();
    client->send(request(addr, '4', 'G', ""));
    const QByteArray fourth = sim::Simulator::replyFrame(addr, '4', 'G', "000B54");
    QByteArray rest;
    // What precedes the fourth reply is not fixed, so the loop takes whatever comes in short reads
    // until that exact frame stands at the end. The only thing ruled out is the second answer.
    while (!rest.endsWith(fourth) && waited.elapsed() < 120000)
        rest += client->receiveBytes(1, 5);
    EXPECT_TRUE(rest.endsWith(fourth)) << rest.toStdString();
    EXPECT_FALSE(rest.contains(addr + "2G")) << "the answer the cable was pulled at";
    EXPECT_EQ(simulator->unheardRequests(), 0);
    EXPECT_EQ(sim::parseFaultRule("pull-at-answer,command=2,skip=20,delay=2500")->fault, Fault::PullAtAnswer);
}

// The program's help names every fault the text form accepts.
TEST(SimulatorProgram, HelpListsEveryFault)
{
    QProcess program;
    program.start(QStringLiteral(TELLURIX_BIN_DIR "/tellurix-sim"), {"--help"});
    ASSERT_TRUE(program.waitForFinished(120000));
    const QString help = QString::fromLocal8Bit(program.readAllStandardOutput());
    // Each name is also parsed on its own, so a kind must be valid without any option, on default
    // values alone.
    for (const QString& kind : sim::faultKindNames()) {
        EXPECT_TRUE(help.contains(kind)) << kind.toStdString();
        EXPECT_TRUE(sim::parseFaultRule(kind)) << kind.toStdString();
    }
}

TEST_F(SimulatorTest, ShortMemoryBlocks)
{
    const QByteArray memory = simulator->memoryImage(2);
    // Both rules watch the same command. The first cuts the first block to 100 bytes, whose count
    // reads "064"; the second lets that request pass and empties the next one. Each acts once, so
    // the third request is served in full.
    simulator->addFault({.fault = Fault::ShortBlock, .command = 2, .param = 100});
    simulator->addFault({.fault = Fault::ShortBlock, .command = 2, .skip = 1, .param = 0});
    EXPECT_EQ(ask('O', "002000000C03200"), memory.mid(192, 100) + "064");
    EXPECT_EQ(ask('O', "002000001263200"), QByteArray("000"));  // nothing: the same block must be asked again
    EXPECT_EQ(ask('O', "002000001263200"), memory.mid(0x126, 800) + "320");
}

TEST_F(SimulatorTest, FaultsByChanceRepeatWithTheSeed)
{
    auto pattern = [&](sim::Simulator& instrument, Client& line) {
        // A times value of -1 sets no limit, so chance alone decides for each request. The
        // instrument must be a fresh one: the loop takes request i + 1 to be frame i + 1 of its
        // record.
        instrument.addFault({.fault = Fault::CorruptByte, .command = 9, .times = -1, .probability = 0.25});
        QByteArray hits;
        for (int i = 0; i < 40; ++i) {
            line.send(request(instrument.address(), '1', 'G', ""));
            const QByteArray r = line.settledReply(instrument, i + 1);
            const bool intact = r.mid(15, 6) == "000B54";
            hits += intact ? '.' : 'x';
        }
        QByteArray recorded;
        for (const auto& f : instrument.frames())
            recorded += f.fault ? 'x' : '.';
        // The damage seen on the line and the faults the simulator noted must agree request by
        // request.
        EXPECT_EQ(recorded, hits);
        return hits;
    };
    const QByteArray first = pattern(*simulator, *client);
    // With a chance of 0.25, 40 requests give ten hits on average. The bounds are wide and only
    // rule out a rule that hardly ever or nearly always acts.
    EXPECT_GT(first.count('x'), 2);
    EXPECT_LT(first.count('x'), 20);
    // The seed is left at its default, as in the fixture's simulator, so the second run must
    // damage the same requests.
    sim::Config config;
    config.withLargeEvent = false;
    sim::Simulator again(config);
    Client line(again.start());
    EXPECT_EQ(pattern(again, line), first);
}

TEST_F(SimulatorTest, NoiseAtOtherRatesWhenAsked)
{
    sim::Config noisy;
    noisy.withLargeEvent = false;
    noisy.noiseAtOtherRates = true;
    sim::Simulator instrument(noisy);
    Client line(instrument.start(), B19200);
    line.send(request(instrument.address(), '0', 'A', "0"));
    // Noise has no length field to go by, so the reply is read by its recorded size.
    const QByteArray r = line.settledReply(instrument, 1);
    EXPECT_FALSE(r.isEmpty());
    // A colon would look like the start of a frame; without one, a receiver finds no frame in the
    // noise.
    EXPECT_FALSE(r.contains(':'));
    ASSERT_EQ(instrument.frames().size(), 1);
    EXPECT_TRUE(instrument.frames().first().valid);
}

TEST(SimulatorRequests, MemoryRequestsReadFromTheRight)
{
    // The fields are cut off from the right: a closing 0, three digits of count, then eight of
    // position, or eleven in the long layout. What remains is the registration, so it may have
    // three or four digits: "1234000000C03200" is 1234, 000000C0, 320, 0. Command 15 with 15
    // characters is too short for the long layout and is read as the short one.
    struct Case {
        int command;
        QByteArray payload;
        std::optional<sim::MemoryRequest> expected;
    } cases[] = {
        {2, "005000000C00C00", sim::MemoryRequest{5, 192, 192, false}},
        {2, "01A000020C03200", sim::MemoryRequest{26, 8384, 800, false}},
        {2, "1234000000C03200", sim::MemoryRequest{0x1234, 192, 800, false}},
        {15, "10070000001FFC03200", sim::MemoryRequest{0x1007, 0x1FFC0, 800, true}},
        {15, "0070000001FFC03200", sim::MemoryRequest{7, 0x1FFC0, 800, true}},
        {15, "007000000C00C00", sim::MemoryRequest{7, 192, 192, false}},  // the header request re-sent
        {2, "00500000c00C00", std::nullopt},                              // lower case is not what the program sends
        {2, "0C03200", std::nullopt},
        {9, "005000000C00C00", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        const auto got = sim::parseMemoryRequest(c.command, c.payload);
        // Compared before the values, so that a refused payload ends its case here without reading
        // an empty optional.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got)
            continue;
        EXPECT_EQ(got->registration, c.expected->registration);
        EXPECT_EQ(got->position, c.expected->position);
        EXPECT_EQ(got->count, c.expected->count);
        EXPECT_EQ(got->longPosition, c.expected->longPosition);
    }
}

TEST(SimulatorRequests, FaultRulesFromText)
{
    auto rule = sim::parseFaultRule("corrupt-byte,command=2,times=-1,percent=2");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->fault, Fault::CorruptByte);
    EXPECT_EQ(rule->command, 2);
    EXPECT_EQ(rule->times, -1);
    // The text gives per cent, the rule holds a fraction: 2 becomes 0.02.
    EXPECT_DOUBLE_EQ(rule->probability, 0.02);
    // Spaces after the commas are accepted, and a command may be given by its letter as well as by
    // its number.
    rule = sim::parseFaultRule("split, command=o, param=4, delay=15");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->command, 15);
    EXPECT_EQ(rule->param, 4);
    EXPECT_EQ(rule->delayMs, 15);
    rule = sim::parseFaultRule("payload,command=A,payload=20241399000000");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->payload, QByteArray("20241399000000"));
    // One example for each kind of mistake: an unknown fault, a command number or letter that
    // doesn't exist, a negative delay, more than 100 per cent, an unknown key and a letter of two
    // characters. Each must also produce a message.
    for (const char* bad : {"fog", "silence,command=16", "silence,command=x", "delay,delay=-5", "silence,percent=200",
                            "silence,colour=red", "wrong-letter,letter=ab"}) {
        QString error;
        EXPECT_FALSE(sim::parseFaultRule(bad, &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}

TEST_F(SimulatorTest, ThresholdsInBothOrders)
{
    // Page headers hold V, L, T, A; command 8 answers V, T, L, Mic.
    const QByteArray header = simulator->memoryImage(2).left(192);
    auto floatAt = [&](int at) {
        float f = 0;
        std::memcpy(&f, header.constData() + at, 4);
        return f;
    };
    const auto& t = simulator->headerInfo().thresholds;
    // Exact comparison is right here, because the floats are copied bit for bit and not computed.
    EXPECT_EQ((std::array<float, 4>{floatAt(94), floatAt(98), floatAt(102), floatAt(106)}), t);
    const QByteArray read = ask('t', "0");
    ASSERT_EQ(read.size(), 32);
    // Puts a float together from eight hex digits, two for each byte with the lowest byte first:
    // "0000803F" becomes 0x3F800000, which is 1.0. The bits are assembled as an integer and then
    // copied.
    auto hexFloat = [&](int channel) {
        std::uint32_t v = 0;
        for (int j = 0; j < 4; ++j)
            v |= static_cast<std::uint32_t>(read.mid(8 * channel + 2 * j, 2).toUInt(nullptr, 16)) << (8 * j);
        float f = 0;
        std::memcpy(&f, &v, 4);
        return f;
    };
    EXPECT_EQ((std::array<float, 4>{hexFloat(0), hexFloat(1), hexFloat(2), hexFloat(3)}),
              (std::array<float, 4>{t[0], t[2], t[1], t[3]}));
}

TEST_F(SimulatorTest, OwnRegistrationsGetTheirMemory)
{
    sim::Registration event;
    event.index = 0x20;
    event.eventNumber = 77;
    event.when = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5));
    event.status = sim::StatusEvent;
    // One sample is 4 channels of 2 bytes, 8 bytes in all, yet the image still takes a whole page.
    // The request below asks for just those 8 bytes.
    event.samplesPerChannel = 1;
    simulator->setRegistrations({event});
    const QByteArray memory = simulator->memoryImage(0x20);
    ASSERT_EQ(memory.size(), sim::PageSize);
    EXPECT_EQ(ask('O', "020000000C00080"), memory.mid(192, 8) + "008");
    // The count is 1 because setRegistrations() replaces the built-in list instead of adding to
    // it.
    EXPECT_EQ(ask('N', "FFF04").right(2), QByteArray("01"));
}

TEST_F(SimulatorTest, PacesRequestAndReplyAtTheWireSpeed)
{
    simulator->setPacing(true);
    client->setSpeed(B9600);
    // The answered rate must follow the client's speed, or the simulator would stay silent at
    // 9600.
    simulator->setAnsweredRate(9600);
    const QByteArray frame = request(simulator->address(), '1', 'N', "FFF04");
    QElapsedTimer t;
    t.start();
    client->send(frame);
    const QByteArray reply = client->receive(120000);
    const qint64 elapsed = t.elapsed();
    ASSERT_EQ(reply.size(), 4 * 28 + 2 + 19);
    // 22 + 133 bytes of 10 bits at 9600 bit/s: the reply's last byte comes after about 161 ms at the earliest
    // (a busy machine only makes it later), and the reply itself takes its own wire time to write: it comes a
    // byte at a time, not at once after a pause.
    const double wireMs = (frame.size() + reply.size()) * 10 * 1000.0 / 9600;
    // The 2 ms allow for rounding, as elapsed() counts whole milliseconds.
    EXPECT_GE(elapsed, wireMs - 2);
    // The simulator notes the last byte's time just after writing it: wait for the note.
    QList<sim::RecordedFrame> frames = simulator->frames();
    // The timer is started in the first pass and not in the loop header, so isValid() is what
    // tells the first pass from the later ones.
    for (QElapsedTimer limit; frames.size() == 1 && frames[0].replyDone == 0;) {
        if (!limit.isValid())
            limit.start();
        ASSERT_LT(limit.elapsed(), 120000);
        ::poll(nullptr, 0, 1);
        frames = simulator->frames();
    }
    ASSERT_EQ(frames.size(), 1);
    // Measured on the simulator's own clock, from the request's time to the last byte of the
    // reply: 133 bytes take about 138.5 ms.
    EXPECT_GE(1000 * (frames[0].replyDone - frames[0].time), reply.size() * 10 * 1000.0 / 9600 - 2);
}

TEST_F(SimulatorTest, CountAtTheEndOfABlockCanLie)
{
    const QByteArray memory = simulator->memoryImage(2);
    // The parameter is added to the true count while the data stay as they are: 16 + 5 = 21 is
    // sent as "015". In the second rule 16 - 801 is below zero, and the count is sent as "000".
    simulator->addFault({.fault = Fault::CountOff, .command = 2, .param = 5});
    simulator->addFault({.fault = Fault::CountOff, .command = 2, .skip = 1, .param = -801});
    EXPECT_EQ(ask('O', "002000000C00100"), memory.mid(192, 16) + "015");
    EXPECT_EQ(ask('O', "002000000C00100"), memory.mid(192, 16) + "000");
}

TEST(SimulatorLink, PlacesAndRemovesTheSymlink)
{
    QTemporaryDir dir;
    sim::Config config;
    config.withLargeEvent = false;
    config.symlink = dir.filePath("ttyTLX");
    ASSERT_TRUE(QFile::link("/dev/null", config.symlink));  // left by an earlier run: replaced
    {
        // The inner block ends the simulator's life, and its destructor must take the link away.
        sim::Simulator simulator(config);
        const QString device = simulator.start();
        EXPECT_EQ(QFileInfo(config.symlink).symLinkTarget(), device);
    }
    EXPECT_FALSE(QFileInfo::exists(config.symlink));
    // exists() follows a link and is also false for one whose target has gone. Only isSymLink()
    // shows that the link itself was removed.
    EXPECT_FALSE(QFileInfo(config.symlink).isSymLink());
}

TEST(SimulatorLink, NeverReplacesAFile)
{
    QTemporaryDir dir;
    sim::Config config;
    config.withLargeEvent = false;
    config.symlink = dir.filePath("notes.txt");
    QFile file(config.symlink);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    sim::Simulator simulator(config);
    // An empty device name is how start() reports failure.
    EXPECT_TRUE(simulator.start().isEmpty());
    // stop() is called after the failed start because clearing up must not remove a file that the
    // simulator didn't place.
    simulator.stop();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
}

}  // namespace
