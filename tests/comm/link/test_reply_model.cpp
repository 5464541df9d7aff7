// The reply check against a model of the line and the instrument, over many random sequences: requests lost on the
// way out (a pulled cable, noise), answers lost, cut off, garbled or short of a byte on the way back, an instrument
// that stops and later answers its backlog frame after frame (in some sequences with answers as long as memory
// blocks, so that a backlog takes longer than a time-out to come), a cable pulled or a burst of noise in the middle
// of such a backlog, resends within a transaction and Retries of a failed request, and mixtures of them. The real
// transaction runs against the model on a played-out clock, so no wait takes real time and nothing depends on the
// machine's speed.
//
// The model knows which request every frame answers. Three properties hold in every sequence:
// - an answer is taken only for a request that asks what it answers;
// - the link gives up on an attempt no sooner than a whole time-out after the last intact frame, unless a damaged
//   frame came since: a frame held back is decided after a whole time-out with nothing after it, not before;
// - once the line is good, every transaction is answered within its attempts, whatever came before, and all of them
//   together lose at most one time-out and ask at most one marker.
#include "comm/link/debuglog.h"
#include "comm/link/linkclock.h"
#include "comm/link/prot.h"
#include "platform/serialio_fake.h"
#include "sim/simulator.h"
#include "common/testhome.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <gtest/gtest.h>
#include <random>

namespace {

// Link seconds per second of the played-out time: one step of a wait covers up to ten link seconds, and a step is
// cut short at the next frame the instrument sends, so a wait takes a few steps however long its time-out.
constexpr double Rate = 1000;
constexpr double WireSecondsPerByte = 10.0 / 57600;
constexpr int BlockAnswerBytes = 800;  // the payload of a memory block's answer, in sequences with long answers
double g_playedOut = 0;                // the real seconds the link clock reads

double linkNow()
{
    return linkclock::now();
}

void playOutTo(double linkTime)
{
    const double now = linkNow();
    if (linkTime > now)
        g_playedOut += (linkTime - now) / Rate;
}

// What the line does to the frames crossing it, and how often the instrument stops.
struct LineState {
    double loseRequest = 0;   // a request lost on its way out
    double loseAnswer = 0;    // an answer lost on its way back
    double cutAnswer = 0;     // an answer cut off after some bytes (the cable pulled while it was on its way)
    double garbleAnswer = 0;  // a payload byte changed on the way: its checksum no longer fits
    double dropByte = 0;      // a payload byte lost on the way: the frame runs into the next one
    double stop = 0;          // the instrument stops at a request it hears, for stopSeconds
    double stopSeconds = 0;
    double pullInBacklog = 0;  // when it goes on, the cable is pulled at a moment of its backlog, for pullSeconds
    double pullSeconds = 0;
    double noiseInBacklog =
        0;  // when it goes on, every answer is garbled for noiseSeconds from a moment of its backlog
    double noiseSeconds = 0;
};

struct Delivery {
    double at = 0;
    int answers = 0;  // the send it answers
    QByteArray bytes;
    bool intact = false;
};

// The instrument: it answers the requests it hears in the order it heard them, once for each time it heard one,
// frame after frame at the line's speed. Stopped, it hears and holds them, and answers them all when it goes on.
class Instrument {
public:
    explicit Instrument(std::mt19937& random) : random_(random) {}

    LineState line;
    bool longAnswers = false;        // memory blocks are answered with as many bytes as the instrument's
    int transaction = 0;             // the program's current transaction, as the test counts them
    std::vector<QByteArray> asked;   // what every request the program wrote asks, as the link compares it, by send
    std::vector<bool> marker;        // by send: a marker, asked in a transaction for something else
    std::vector<int> transactionOf;  // by send
    std::vector<Delivery> delivered;
    QStringList earlyResends;  // a send of a transaction before a whole time-out after the last intact frame

    // A request frame written by the program.
    QByteArray heard(const QByteArray& frame)
    {
        const int id = int(asked.size());
        asked.push_back(prot::requestQuestion(frame));
        marker.push_back(asked.back() != prot::requestQuestion(prot::state.TxFrame));
        transactionOf.push_back(transaction);
        const bool again = transaction == lastTransaction_;  // not the transaction's first send
        lastTransaction_ = transaction;
        // Once the answer to the transaction's marker came, its request goes out at once.
        const std::size_t last = std::size_t(lastIntactAnswered_);
        const bool afterMarker =
            !marker.back() && lastIntactAnswered_ >= 0 && marker[last] && transactionOf[last] == transaction;
        const double sinceIntact = linkNow() - lastIntactAt_;
        if (again && !afterMarker && !damagedSinceIntact_ && sinceIntact < prot::state.TimeoutTime * 0.999)
            earlyResends << QStringLiteral("send %1 of transaction %2 went out %3 s after an intact frame")
                                .arg(id)
                                .arg(transaction)
                                .arg(sinceIntact);
        const bool lost = chance(line.loseRequest) || pulled(linkNow());
        if (debuglog::enabled())
            debuglog::writeLine(QByteArray("  MODEL send ") + QByteArray::number(id) + " of transaction " +
                                QByteArray::number(transaction) +
                                (lost       ? " lost"
                                 : stopped_ ? " held"
                                            : " heard") +
                                " at " + QByteArray::number(linkNow()));
        if (lost)
            return {};
        const double arrived = linkNow() + frame.size() * WireSecondsPerByte;
        if (!stopped_ && chance(line.stop)) {
            stopped_ = true;
            resumeAt_ = arrived + line.stopSeconds * std::uniform_real_distribution<double>(0.2, 1.0)(random_);
        }
        if (stopped_)
            held_.push_back({id, frame});
        else
            answer(id, frame, arrived);
        return {};
    }

    // The played-out time passes while the program waits; it stops early at the next frame that reaches it.
    void wait(int msecs)
    {
        // A step ends by the link's deadline, and lasts a sixteenth of its time-out at the most, as a real wait of a
        // few milliseconds does: a frame that comes after the deadline comes after the time-out, and the link looks at
        // the line often enough for a decision made too early to show.
        const double until = linkNow() + std::min({msecs / 1000.0 * Rate, std::max(prot::state.TimeoutLeft, 0.0) + 1e-6,
                                                   prot::state.TimeoutTime / 16});
        for (;;) {
            const double next = std::min(stopped_ ? resumeAt_ : until, output_.empty() ? until : output_.front().at);
            if (next >= until) {
                playOutTo(until);
                return;
            }
            playOutTo(next);
            if (stopped_ && resumeAt_ <= next) {
                goOn(resumeAt_);
                continue;
            }
            const Delivery d = crossed(output_.front());
            output_.pop_front();
            if (d.bytes.isEmpty())
                continue;
            if (d.intact) {
                lastIntactAt_ = d.at;
                lastIntactAnswered_ = d.answers;
                damagedSinceIntact_ = false;
            } else {
                damagedSinceIntact_ = true;
            }
            if (debuglog::enabled())
                debuglog::writeLine(QByteArray("  MODEL delivers answer to send ") + QByteArray::number(d.answers) +
                                    (d.intact ? " intact" : " damaged") + " at " + QByteArray::number(d.at));
            port->feed(d.bytes);
            delivered.push_back(d);
            return;
        }
    }

    // Stops now, and holds what it hears until goOnWithLossAt.
    void stop()
    {
        stopped_ = true;
        resumeAt_ = std::numeric_limits<double>::infinity();
    }

    // Goes on now; the cable is pulled, or noise garbles every answer, for `seconds` from the moment the answer to
    // the backlog's request `at` starts out.
    void goOnWithLossAt(std::size_t at, double seconds, bool noise)
    {
        goOn(linkNow());
        const Delivery& d = output_[at];
        const double from = d.at - double(d.bytes.size()) * WireSecondsPerByte;
        (noise ? noisyFrom_ : pulledFrom_) = from;
        (noise ? noisyUntil_ : pulledUntil_) = from + seconds;
    }

    // The line is good from now on: nothing lost any more, and a stopped instrument goes on now.
    void lineIsGood()
    {
        line = {};
        pulledUntil_ = std::min(pulledUntil_, linkNow());
        noisyUntil_ = std::min(noisyUntil_, linkNow());
        if (stopped_)
            goOn(linkNow());
    }

    // The frame delivered last with these bytes.
    const Delivery* deliveryOf(const QByteArray& bytes) const
    {
        for (auto it = delivered.rbegin(); it != delivered.rend(); ++it)
            if (it->bytes == bytes)
                return &*it;
        return nullptr;
    }

    FakeSerialIo* port = nullptr;

private:
    struct Held {
        int id;
        QByteArray frame;
    };

    bool chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < p; }

    // A stopped instrument goes on: it answers what it holds, frame after frame, into whatever the line does meanwhile.
    void goOn(double at)
    {
        stopped_ = false;
        for (const Held& h : held_)
            answer(h.id, h.frame, at);
        held_.clear();
        if (chance(line.pullInBacklog)) {
            pulledFrom_ = std::uniform_real_distribution<double>(at, lineFreeAt_)(random_);
            pulledUntil_ = pulledFrom_ + line.pullSeconds;
        }
        if (chance(line.noiseInBacklog)) {
            noisyFrom_ = std::uniform_real_distribution<double>(at, lineFreeAt_)(random_);
            noisyUntil_ = noisyFrom_ + line.noiseSeconds;
        }
    }

    bool pulled(double at) const { return at >= pulledFrom_ && at < pulledUntil_; }
    bool noisy(double at) const { return at >= noisyFrom_ && at < noisyUntil_; }

    // The answer leaves when the request is in and the answers before it are out, and takes its wire time.
    void answer(int id, const QByteArray& frame, double from)
    {
        const char sequence = frame[9];
        const char letter = frame[10];
        const QByteArray payload = frame.mid(13, frame.size() - 17);
        // The instrument refuses command "S"; every answer names the send it answers, so the test can tell.
        QByteArray tag = "#" + QByteArray::number(id);
        if (longAnswers && letter == 'O')
            tag = tag.leftJustified(BlockAnswerBytes - payload.size(), '.');
        const QByteArray bytes = letter == 'S'
                                     ? sim::Simulator::replyFrame("90011234", sequence, 'E', tag)
                                     : sim::Simulator::replyFrame("90011234", sequence, letter, payload + tag);
        const double at = std::max(from + 0.001, lineFreeAt_) + bytes.size() * WireSecondsPerByte;
        lineFreeAt_ = at;
        output_.push_back({at, id, bytes, true});
    }

    // What the line does to an answer crossing it now.
    Delivery crossed(Delivery d)
    {
        QByteArray& bytes = d.bytes;
        const int payloadEnd = int(bytes.size()) - 4;  // payload bytes are 15 .. payloadEnd-1
        if (pulled(d.at) || chance(line.loseAnswer)) {
            bytes.clear();
        } else if (chance(line.cutAnswer)) {
            bytes.truncate(std::uniform_int_distribution<int>(1, int(bytes.size()) - 1)(random_));
        } else if (noisy(d.at) || chance(line.garbleAnswer)) {
            const int at = std::uniform_int_distribution<int>(15, payloadEnd + 1)(random_);  // payload or checksum
            bytes[at] = char(bytes[at] ^ std::uniform_int_distribution<int>(1, 127)(random_));
        } else if (chance(line.dropByte)) {
            bytes.remove(std::uniform_int_distribution<int>(15, payloadEnd - 1)(random_), 1);
        } else {
            return d;
        }
        d.intact = false;
        return d;
    }

    std::mt19937& random_;
    bool stopped_ = false;
    double resumeAt_ = 0;
    std::deque<Held> held_;
    std::deque<Delivery> output_;
    double lineFreeAt_ = 0;
    double pulledFrom_ = 0, pulledUntil_ = 0;  // the cable is out meanwhile
    double noisyFrom_ = 0, noisyUntil_ = 0;    // every answer is garbled meanwhile
    int lastTransaction_ = -1;
    double lastIntactAt_ = -1e9;
    int lastIntactAnswered_ = -1;  // the send the last intact frame answered
    bool damagedSinceIntact_ = false;
};

// What the program asks: status, thresholds, registration parameters, identification, memory blocks, and a command
// the instrument refuses.
struct Job {
    std::int16_t cmd;
    QByteArray data;
};

// What a memory block's request asks for block n: blocks of a few events, 800 bytes each.
QByteArray blockRequest(int n)
{
    return "005" + QByteArray::number(192 + 800 * n, 16).toUpper().rightJustified(8, '0') + "3200";
}

Job randomJob(std::mt19937& random)
{
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0: return {9, ""};
    case 1: return {8, "0"};
    case 2: return {7, "0"};
    case 3: return {14, ""};
    case 4: return {10, ""};
    default: {
        // Blocks of a few events, so that different blocks share the letter and now and then the digit.
        return {2, blockRequest(std::uniform_int_distribution<int>(0, 40)(random))};
    }
    }
}

// A random line for the bad part of a sequence: each job meets one of the sequence's kinds of trouble.
LineState randomTrouble(std::mt19937& random)
{
    auto pick = [&](std::initializer_list<double> values) {
        return *(values.begin() + std::uniform_int_distribution<int>(0, int(values.size()) - 1)(random));
    };
    LineState s;
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0:  // the cable is out: nothing crosses
        s.loseRequest = 1;
        s.loseAnswer = 1;
        break;
    case 1: s.loseRequest = pick({0.2, 0.5, 0.8}); break;  // noise on the way out
    case 2:                                                // trouble on the way back
        s.loseAnswer = pick({0, 0.3, 1});
        s.cutAnswer = pick({0, 0.3});
        s.garbleAnswer = pick({0, 0.3});
        s.dropByte = pick({0, 0.3});
        break;
    case 3:  // the instrument stops now and then
        s.stop = pick({0.05, 0.3});
        s.stopSeconds = pick({0.5, 3, 20, 120, 600});
        // And while it works off its backlog the cable is pulled, or noise garbles every answer, about a time-out
        // long (a memory block's is 2 s) or longer.
        s.pullInBacklog = pick({0, 0.5, 0.8});
        s.pullSeconds = pick({1.5, 2, 2.5, 3, 10, 120});
        s.noiseInBacklog = pick({0, 0.5});
        s.noiseSeconds = pick({1.5, 2.5, 4});
        break;
    case 4:  // all at once
        s.loseRequest = pick({0.3, 0.7});
        s.loseAnswer = pick({0.2, 0.5});
        s.cutAnswer = 0.2;
        s.garbleAnswer = 0.1;
        s.stop = 0.1;
        s.stopSeconds = pick({3, 60, 300});
        s.pullInBacklog = 0.3;
        s.pullSeconds = pick({2.5, 10, 120});
        s.noiseInBacklog = 0.3;
        s.noiseSeconds = pick({2.5, 4});
        break;
    default: break;  // a good stretch
    }
    return s;
}

class ReplyModel : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        linkclock::setRealTimeSource([] { return g_playedOut; });
        linkclock::setRate(Rate);
        port.open("model", 57600);
    }
    void TearDown() override
    {
        prot::setPort(nullptr);
        prot::resetLinkState();
        linkclock::setRate(1);
        linkclock::setRealTimeSource({});
        TestHome::TearDown();
    }

    // The outcome of one sequence.
    struct Outcome {
        bool longAnswers = false;
        int markers = 0;  // markers asked
        QStringList faults;
    };

    // A new connection to the model instrument, through the port.
    void connect(Instrument& instrument)
    {
        const bool debug = prot::state.DebugMode, logOpen = prot::state.DebugFileOpen;
        prot::resetLinkState();
        prot::state.DebugMode = debug;
        prot::state.DebugFileOpen = logOpen;
        prot::setPort(&port);
        prot::state.Connected = true;
        prot::state.InstrAddress = "90011234";
        prot::state.ProtTimeoutSecs = 1;
        port.clearInput();
        instrument.port = &port;
        port.responder = [&](const QByteArray& frame) { return instrument.heard(frame); };
        port.whileWaiting = [&](int msecs) { instrument.wait(msecs); };
    }

    Outcome runSequence(std::uint32_t seed)
    {
        std::mt19937 random(seed);
        Outcome out;
        Instrument instrument(random);
        connect(instrument);
        instrument.longAnswers = out.longAnswers = std::uniform_int_distribution<int>(0, 2)(random) == 0;

        const std::vector<LineState> palette = {randomTrouble(random), randomTrouble(random), randomTrouble(random)};
        const int badJobs = std::uniform_int_distribution<int>(0, 30)(random);
        const int goodJobs = 8;
        int goodTimeoutsLost = 0, goodMarkers = 0;
        for (int j = 0; j < badJobs + goodJobs; ++j) {
            const bool good = j >= badJobs;
            if (j == badJobs)
                instrument.lineIsGood();
            else if (!good)
                instrument.line = palette[std::size_t(std::uniform_int_distribution<int>(0, 2)(random))];
            const Job job = randomJob(random);
            // A failed request is asked again: a block as the transfer does (four times, then Retry), the rest as the
            // worker does on its next ticks.
            const int tries = good ? 1 : job.cmd == 2 ? 4 + std::uniform_int_distribution<int>(0, 12)(random) : 3;
            for (int t = 0; t < tries; ++t) {
                ++instrument.transaction;
                const int firstSend = int(instrument.asked.size());
                prot::doCommand(job.cmd, job.data);
                const int markers =
                    int(std::count(instrument.marker.begin() + firstSend, instrument.marker.end(), true));
                const int ownSends = int(instrument.asked.size()) - firstSend - markers;
                out.markers += markers;
                if (good) {
                    goodTimeoutsLost += ownSends - 1;
                    goodMarkers += markers;
                }
                const bool errorReply = prot::state.AttemptsLeft < 0;
                if (!prot::state.ReplyOk && !errorReply) {
                    if (good)
                        out.faults << QStringLiteral("good line, job %1: no answer within the attempts").arg(j);
                    continue;
                }
                // Which request did the frame taken answer?
                const Delivery* d = instrument.deliveryOf(bytevector::vectorToString(RXInput));
                if (!d) {
                    out.faults << QStringLiteral("job %1: a frame taken that the instrument never sent").arg(j);
                    break;
                }
                if (instrument.asked[std::size_t(d->answers)] != prot::requestQuestion(prot::state.TxFrame))
                    out.faults << QStringLiteral(
                                      "job %1: the answer to send %2 taken for a request asking something else")
                                      .arg(j)
                                      .arg(d->answers);
                break;
            }
        }
        if (goodTimeoutsLost > 1)
            out.faults << QStringLiteral("good line: %1 time-outs lost").arg(goodTimeoutsLost);
        if (goodMarkers > 1)
            out.faults << QStringLiteral("good line: %1 markers asked").arg(goodMarkers);
        out.faults << instrument.earlyResends;
        port.responder = nullptr;
        port.whileWaiting = nullptr;
        return out;
    }

    FakeSerialIo port;
};

TEST_F(ReplyModel, NoAnswerIsTakenForAnotherRequestAndAGoodLineAnswersAtOnce)
{
    constexpr int Sequences = 4000;
    // TELLURIX_MODEL_SEED=n replays one sequence with the debug log, for a look at what went wrong.
    if (const int only = qEnvironmentVariableIntValue("TELLURIX_MODEL_SEED")) {
        prot::state.DebugMode = true;
        debuglog::open();
        const Outcome o = runSequence(std::uint32_t(only));
        std::printf("%s\n%s\n", readFile(debuglog::fileName()).constData(), qPrintable(o.faults.join('\n')));
        debuglog::close();
        return;
    }
    int withLongAnswers = 0, withMarkers = 0, markers = 0, failed = 0;
    for (std::uint32_t seed = 1; seed <= Sequences; ++seed) {
        const Outcome o = runSequence(seed);
        withLongAnswers += o.longAnswers ? 1 : 0;
        withMarkers += o.markers > 0 ? 1 : 0;
        markers += o.markers;
        if (!o.faults.isEmpty()) {
            ++failed;
            ADD_FAILURE() << "sequence " << seed << ": " << o.faults.join("; ").toStdString();
            if (failed >= 10)
                break;
        }
    }
    std::printf("%d sequences, %d with answers as long as memory blocks; %d asked a marker (%d markers); %d failed\n",
                Sequences, withLongAnswers, withMarkers, markers, failed);
}

// The instrument stops while block twelve is asked for over many transactions (Retries), then works off its backlog
// of block answers, and the cable is pulled, or noise garbles every answer, for longer than a block's time-out from
// one point of that backlog on; the next blocks follow. At every point of backlogs of 120 and 204 sends no block is
// taken from another block's answer, and no block needs the question a transfer asks after four failed
// transactions.
TEST_F(ReplyModel, ALossAtAnyPointOfABacklogOfBlocksNeverTakesAnotherBlock)
{
    std::mt19937 neverDrawn;  // the line loses nothing by chance here: only the loss placed below
    int runs = 0, withMarker = 0;
    QStringList faults;
    for (const int stoppedTransactions : {20, 34})
        for (const bool noise : {false, true})
            for (int at = 0; at < stoppedTransactions * 6 && faults.size() < 10; ++at) {
                const QString run = QStringLiteral("%1 transactions, %2 at answer %3")
                                        .arg(stoppedTransactions)
                                        .arg(noise ? "noise" : "a pull")
                                        .arg(at);
                Instrument instrument(neverDrawn);
                connect(instrument);
                instrument.longAnswers = true;
                auto take = [&](int block) {
                    ++instrument.transaction;
                    prot::doCommand(2, blockRequest(block));
                    if (!prot::state.ReplyOk)
                        return false;
                    const Delivery* d = instrument.deliveryOf(bytevector::vectorToString(RXInput));
                    if (!d || instrument.asked[std::size_t(d->answers)] != prot::requestQuestion(prot::state.TxFrame))
                        faults << run + QStringLiteral(": block %1 taken from another request's answer").arg(block);
                    return true;
                };
                for (int block = 0; block < 12; ++block)
                    take(block);
                instrument.stop();
                for (int t = 0; t < stoppedTransactions; ++t)
                    take(12);
                instrument.goOnWithLossAt(std::size_t(at), 2.5, noise);
                // Each block is taken within four transactions, so no "try again?" question comes: the loss may
                // fail the transaction waiting for it, but once the line is good the next one is answered.
                for (int block = 12; block < 24; ++block) {
                    int tries = 0;
                    while (tries < 4 && !take(block))
                        ++tries;
                    if (tries == 4)
                        faults << run + QStringLiteral(": block %1 not taken within four transactions").arg(block);
                }
                ++runs;
                withMarker += std::count(instrument.marker.begin(), instrument.marker.end(), true) > 0 ? 1 : 0;
            }
    port.responder = nullptr;
    port.whileWaiting = nullptr;
    std::printf("%d runs, %d of them asked a marker\n", runs, withMarker);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

}  // namespace
