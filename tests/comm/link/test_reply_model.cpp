// The reply check against a model of the line and the instrument, over many random sequences: requests lost on the
// way out (a pulled cable, noise), answers lost, cut off, garbled or short of a byte on the way back, an instrument
// that stops and later answers its backlog frame after frame, resends within a transaction and Retries of a failed
// request, and mixtures of them. The real transaction runs against the model on a played-out clock, so no wait
// takes real time and nothing depends on the machine's speed.
//
// The model knows which request every frame answers, and when it held a request back. Three properties hold:
// - an answer is taken only for a request that asks what it answers, except where the instrument held that request
//   back across a whole time-out of quiet right after one of its answers (the one case the link's README names:
//   nothing on the line can tell such an answer apart);
// - the link gives up on an attempt no sooner than a whole time-out after the last intact frame, unless a damaged
//   frame came since: a frame held back is decided after a whole time-out with nothing after it, not before;
// - once the line is good, every transaction is answered within its attempts, whatever came before, and all of them
//   together lose at most one time-out; where the instrument held a request across such a quiet time-out, its late
//   answers may cost more.
#include "comm/link/debuglog.h"
#include "comm/link/linkclock.h"
#include "comm/link/prot.h"
#include "platform/serialio_fake.h"
#include "sim/simulator.h"
#include "common/testhome.h"

#include <deque>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// Link seconds per second of the played-out time: one step of a wait covers up to ten link seconds, and a step is
// cut short at the next frame the instrument sends, so a wait takes a few steps however long its time-out.
constexpr double Rate = 1000;
constexpr double WireSecondsPerByte = 10.0 / 57600;
// Sequences in which an answer may be taken for another request: the instrument holds requests across a quiet
// time-out only now and then, and their answers must then meet a later request's digit and letter.
constexpr int ExcusedBound = 2;
double g_playedOut = 0;  // the real seconds the link clock reads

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
    int transaction = 0;            // the program's current transaction, as the test counts them
    std::vector<QByteArray> asked;  // what every request the program wrote asks, as the link compares it, by send
    std::vector<Delivery> delivered;
    // Sends the instrument held back (stopped, or with their answers still to go out) across a whole time-out of
    // quiet right after one of its intact answers.
    std::set<int> heldAcrossQuiet;
    QStringList earlyResends;  // a transaction's frame sent again before a whole time-out after the last intact frame

    // A request frame written by the program.
    QByteArray heard(const QByteArray& frame)
    {
        const int id = int(asked.size());
        asked.push_back(prot::requestQuestion(frame));
        heardAt_.push_back(linkNow());
        const bool resend = transaction == lastTransaction_;  // a transaction sends one frame
        lastTransaction_ = transaction;
        const double sinceIntact = linkNow() - lastIntactAt_;
        if (resend && !damagedSinceIntact_ && sinceIntact < prot::state.TimeoutTime * 0.999)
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
                noteQuiet(until);
                return;
            }
            playOutTo(next);
            noteQuiet(next);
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
                quietNoted_ = false;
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

    // The line is good from now on: nothing lost any more, and a stopped instrument goes on now.
    void lineIsGood()
    {
        line = {};
        pulledUntil_ = std::min(pulledUntil_, linkNow());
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

    // Once a whole time-out (the link's, now) has passed since the last intact answer with nothing intact after it,
    // the sends heard before that answer that the instrument still holds are held across a quiet time-out.
    void noteQuiet(double now)
    {
        if (quietNoted_ || now < lastIntactAt_ + prot::state.TimeoutTime)
            return;
        quietNoted_ = true;
        for (const Held& h : held_)
            if (heardAt_[std::size_t(h.id)] < lastIntactAt_)
                heldAcrossQuiet.insert(h.id);
        for (const Delivery& o : output_)
            if (heardAt_[std::size_t(o.answers)] < lastIntactAt_)
                heldAcrossQuiet.insert(o.answers);
    }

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
    }

    bool pulled(double at) const { return at >= pulledFrom_ && at < pulledUntil_; }

    // The answer leaves when the request is in and the answers before it are out, and takes its wire time.
    void answer(int id, const QByteArray& frame, double from)
    {
        const char sequence = frame[9];
        const char letter = frame[10];
        const QByteArray payload = frame.mid(13, frame.size() - 17);
        // The instrument refuses command "S"; every answer names the send it answers, so the test can tell.
        const QByteArray tag = "#" + QByteArray::number(id);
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
        } else if (chance(line.garbleAnswer)) {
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
    std::vector<double> heardAt_;              // by send
    int lastTransaction_ = -1;
    double lastIntactAt_ = -1e9;
    bool quietNoted_ = true;
    bool damagedSinceIntact_ = false;
};

// What the program asks: status, thresholds, registration parameters, identification, memory blocks, and a command
// the instrument refuses.
struct Job {
    std::int16_t cmd;
    QByteArray data;
};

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
        const int block = std::uniform_int_distribution<int>(0, 40)(random);
        return {2, "005" + QByteArray::number(192 + 800 * block, 16).toUpper().rightJustified(8, '0') + "3200"};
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
        s.pullInBacklog = pick({0, 0.5});  // and the cable pulled while it works off its backlog
        s.pullSeconds = pick({3, 10, 120});
        break;
    case 4:  // all at once
        s.loseRequest = pick({0.3, 0.7});
        s.loseAnswer = pick({0.2, 0.5});
        s.cutAnswer = 0.2;
        s.garbleAnswer = 0.1;
        s.stop = 0.1;
        s.stopSeconds = pick({3, 60, 300});
        s.pullInBacklog = 0.3;
        s.pullSeconds = pick({3, 10, 120});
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
        int wrongTakes = 0;    // answers taken for a request asking something else
        bool excused = false;  // every one of them answered a request the instrument held across a quiet time-out
        bool heldAcrossQuiet = false;  // the instrument held a request across a quiet time-out
        QStringList faults;
    };

    Outcome runSequence(std::uint32_t seed)
    {
        std::mt19937 random(seed);
        Outcome out;
        const bool debug = prot::state.DebugMode, logOpen = prot::state.DebugFileOpen;
        prot::resetLinkState();
        prot::state.DebugMode = debug;
        prot::state.DebugFileOpen = logOpen;
        prot::setPort(&port);
        prot::state.Connected = true;
        prot::state.InstrAddress = "90011234";
        prot::state.ProtTimeoutSecs = 1;
        port.clearInput();
        Instrument instrument(random);
        instrument.port = &port;
        port.responder = [&](const QByteArray& frame) { return instrument.heard(frame); };
        port.whileWaiting = [&](int msecs) { instrument.wait(msecs); };

        const std::vector<LineState> palette = {randomTrouble(random), randomTrouble(random), randomTrouble(random)};
        const int badJobs = std::uniform_int_distribution<int>(0, 30)(random);
        const int goodJobs = 8;
        int goodTimeoutsLost = 0;
        QStringList goodLineFaults;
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
                const int sendsMade = int(instrument.asked.size()) - firstSend;
                const bool errorReply = prot::state.AttemptsLeft < 0;
                if (!prot::state.ReplyOk && !errorReply) {
                    if (good)
                        goodLineFaults << QStringLiteral("good line, job %1: no answer within the attempts").arg(j);
                    continue;
                }
                // Which request did the frame taken answer?
                const Delivery* d = instrument.deliveryOf(bytevector::vectorToString(RXInput));
                if (!d) {
                    out.faults << QStringLiteral("job %1: a frame taken that the instrument never sent").arg(j);
                    break;
                }
                if (instrument.asked[std::size_t(d->answers)] != prot::requestQuestion(prot::state.TxFrame)) {
                    ++out.wrongTakes;
                    if (instrument.heldAcrossQuiet.count(d->answers))
                        out.excused = true;
                    else
                        out.faults << QStringLiteral(
                                          "job %1: the answer to send %2 taken for a request asking something else")
                                          .arg(j)
                                          .arg(d->answers);
                }
                if (good)
                    goodTimeoutsLost += sendsMade - 1;
                break;
            }
        }
        if (goodTimeoutsLost > 1)
            goodLineFaults << QStringLiteral("good line: %1 time-outs lost").arg(goodTimeoutsLost);
        out.heldAcrossQuiet = !instrument.heldAcrossQuiet.empty();
        // Where an answer to a request held across a quiet time-out was taken, the rest of its kind may come on a good
        // line too; every other sequence keeps these checks.
        if (!out.excused) {
            out.faults << goodLineFaults;
            out.faults << instrument.earlyResends;
        }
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
    int heldAcrossQuiet = 0, excused = 0, excusedTakes = 0, failed = 0;
    QStringList excusedSeeds;
    for (std::uint32_t seed = 1; seed <= Sequences; ++seed) {
        const Outcome o = runSequence(seed);
        heldAcrossQuiet += o.heldAcrossQuiet ? 1 : 0;
        if (o.excused) {
            ++excused;
            excusedTakes += o.wrongTakes;
            excusedSeeds << QString::number(seed);
        }
        if (!o.faults.isEmpty()) {
            ++failed;
            ADD_FAILURE() << "sequence " << seed << ": " << o.faults.join("; ").toStdString();
            if (failed >= 10)
                break;
        }
    }
    std::printf("%d sequences: in %d the instrument held a request across a quiet time-out; %d of them had an answer "
                "taken for a request asking something else (%d answers; sequences %s); %d sequences failed\n",
                Sequences, heldAcrossQuiet, excused, excusedTakes, qPrintable(excusedSeeds.join(' ')), failed);
    EXPECT_LE(excused, ExcusedBound);
}

}  // namespace
