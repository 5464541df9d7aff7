// Events and histograms from the simulated instrument into files, over a real pseudo-terminal: exact samples
// and header fields, the saved-file list afterwards, "New to PC", line noise, the long memory command,
// cancel and errors leaving earlier files alone, hostile block replies.
#include "comm/link/debuglog.h"
#include "transferfixture.h"

#include <QFile>
#include <cstring>

namespace {

// Little-endian fields at 1-based positions of a file, as the file's readers address them.
std::int32_t i16At(const QByteArray& b, int position)
{
    return std::int16_t(quint8(b[position - 1]) | quint8(b[position]) << 8);
}
std::int32_t i32At(const QByteArray& b, int position)
{
    return std::int32_t(quint32(quint8(b[position - 1])) | quint32(quint8(b[position])) << 8 |
                        quint32(quint8(b[position + 1])) << 16 | quint32(quint8(b[position + 2])) << 24);
}
float f32At(const QByteArray& b, int position)
{
    const std::uint32_t bits = std::uint32_t(i32At(b, position));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

}  // namespace

class TransferWithLargeEvent : public TransferOverPty {
protected:
    sim::Config simConfig() const override
    {
        sim::Config config;
        config.withLargeEvent = true;
        return config;
    }

    // Every transferable registration of the simulator lands in its file with exactly its codes.
    void expectExactFiles()
    {
        const struct {
            int index;
            const char* file;
        } expected[] = {
            {2, "1234_0001_2403110805.tellurix"},
            {3, "1234_0002.histogram"},
            {4, "1234_0003_2403111030.tellurix"},
            {7, "1234_0004_2403111215.tellurix"},
        };
        for (const auto& e : expected) {
            SCOPED_TRACE(e.file);
            const QByteArray bytes = readFile(dataFile(e.file));
            ASSERT_FALSE(bytes.isEmpty());
            const std::vector<std::int16_t> codes = simulator->sampleCodes(e.index);
            if (QString(e.file).endsWith(".histogram")) {
                EXPECT_TRUE(histogramCodes(bytes) == codes);
            } else {
                EXPECT_TRUE(fileCodes(bytes) == codes) << "samples differ from the instrument's memory";
            }
        }
        EXPECT_EQ(dataFiles(), QStringList({"1234_0001_2403110805.tellurix", "1234_0002.histogram",
                                            "1234_0003_2403111030.tellurix", "1234_0004_2403111215.tellurix"}));
    }
};

TEST_F(TransferWithLargeEvent, AllToPcMakesExactFilesThenNewToPcFindsNothing)
{
    start->transfer_butt_Click(TransferStart::AllToPc);

    // One dialog per event and histogram, in list order; status entries are passed over.
    ASSERT_EQ(dialogs.shown.size(), 4);
    EXPECT_EQ(dialogs.shown[0].prompt, "Save event 0001 as :");
    EXPECT_EQ(dialogs.shown[0].name, "1234_0001_2403110805");
    EXPECT_EQ(dialogs.shown[0].extension, ".tellurix");
    EXPECT_EQ(dialogs.shown[1].name, "1234_0002");
    EXPECT_EQ(dialogs.shown[1].extension, ".histogram");
    EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('\n').toStdString();
    expectExactFiles();

    // Header fields where the viewer reads them.
    const QByteArray f = readFile(dataFile("1234_0001_2403110805.tellurix"));
    const int n = 1500;
    ASSERT_EQ(f.size(), 580 + 8 * n);
    EXPECT_EQ(f.left(10), "TELLURIX  ");
    EXPECT_EQ(quint8(f[10]), 1);
    EXPECT_EQ(quint8(f[11]), 1);
    EXPECT_EQ(i16At(f, 13), 1234);
    EXPECT_EQ(i32At(f, 27), 1);
    EXPECT_EQ(i16At(f, 31), 2024);
    EXPECT_EQ(f.mid(32, 5), QByteArray("\x03\x0b\x08\x05\x09", 5)) << "month, day, hour, minute, second";
    EXPECT_EQ(i16At(f, 39), 2000) << "sample frequency";
    EXPECT_EQ(i16At(f, 41), 1) << "registration length: 1500 samples at 2 kHz, in whole seconds";
    EXPECT_EQ(i16At(f, 43), 256) << "pretrigger samples";
    const float channelSensitivity[4] = {0.01f, 0.01f, 0.01f, 0.002f};
    const float sensorSensitivity[4] = {1.0f, 1.0f, 1.0f, 0.05f};
    const float threshold[4] = {1.0f, 1.5f, 2.0f, 120.0f};  // V, L, T, Mic as the instrument holds them
    const int presentationUnit[4] = {2, 2, 2, 6};           // mm/s, mm/s, mm/s, Pa
    for (int ch = 0; ch < 4; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(quint8(f[47 + ch - 1]), 1) << "sensor kind";
        EXPECT_EQ(quint8(f[59 + ch - 1]), presentationUnit[ch]);
        EXPECT_EQ(f32At(f, 63 + 4 * ch), channelSensitivity[ch]);
        EXPECT_EQ(f32At(f, 79 + 4 * ch), sensorSensitivity[ch]);
        EXPECT_EQ(f32At(f, 111 + 4 * ch), threshold[ch]);
    }
    EXPECT_EQ(i32At(f, 159), 170);
    EXPECT_EQ(i32At(f, 163), 170 + 8 * n);
    EXPECT_EQ(i32At(f, 167), n);
    EXPECT_EQ(f.mid(170 + 8 * n), QByteArray(410, '\0'));

    // The large event went through the long memory command with its 14-digit field.
    const QList<sim::RecordedFrame> o = requestsAsMeant('o');
    ASSERT_EQ(o.size(), 1 + (8 * 131072 + 799) / 800) << "the repeated header request and every block";
    EXPECT_EQ(o[0].payload, "007000000C00C00");
    EXPECT_EQ(o[1].payload, "007000000000C03200");
    for (qsizetype k = 1; k < o.size(); ++k)
        ASSERT_EQ(o[k].payload.size(), 3 + 14 + 1) << o[k].payload.toStdString();
    EXPECT_TRUE(prot::state.LongBlockTimeout == false) << "the last one was an event";

    // The list was rebuilt and shows the new files.
    QListWidget* list = panel.controls.file_event_list;
    ASSERT_EQ(list->count(), 4);
    const QString rows[4] = {"1234  1    2024-03-11 08:05:09   118.1    88.7   59.2  118.8",
                             "1234  2    2024-03-11 09:00:00    Histogram",
                             "1234  3    2024-03-11 10:30:00   118.1    88.7   59.2  118.8",
                             "1234  4    2024-03-11 12:15:30   118.1    88.7   59.2  118.8"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(list->item(r)->text(), rows[r]);
    EXPECT_EQ(list->currentRow(), 3) << "the last row is selected";
    EXPECT_TRUE(host.workerTimer);
    EXPECT_FALSE(host.busy);
    EXPECT_FALSE(start->TransferBusy);
    EXPECT_FALSE(start->statusWindow().isVisible());

    // Nothing is new now: no dialog, no memory request, and the list is not rebuilt.
    list->setCurrentRow(0);
    const qsizetype framesBefore = simulator->frames().size();
    start->transfer_butt_Click(TransferStart::NewToPc);
    EXPECT_EQ(dialogs.shown.size(), 4);
    EXPECT_EQ(simulator->frames().size(), framesBefore);
    EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(TransferWithLargeEvent, TwoPercentCorruptedBlockRepliesStillGiveExactFiles)
{
    // Every fiftieth memory reply of either command has a flipped bit: the link notices, asks again.
    for (int command : {2, 15})
        for (int k = 0; k < 40; ++k)
            simulator->addFault({sim::Fault::CorruptByte, command, 13 + 50 * k, 1});
    start->transfer_butt_Click(TransferStart::AllToPc);
    EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('\n').toStdString();
    expectExactFiles();
    // The corrupted replies were asked for again: more requests than blocks.
    EXPECT_GT(requests('o').size(), 1 + (8 * 131072 + 799) / 800 + 20);
}

TEST_F(TransferOverPty, CancelOrErrorLeavesTheEarlierFileAndNoPartialFile)
{
    const QString name = "1234_0001_2403110805.tellurix";
    const QByteArray earlier = "TELLURIX an earlier file of that name";
    const struct {
        const char* how;
        bool cancel;
    } cases[] = {{"cancel in the middle", true}, {"the instrument stops answering, then Cancel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        writeFile(dataFile(name), earlier);
        script->messages.clear();
        simulator->clearFaults();
        host.selectedRows = {1};  // the first event
        transfering_status& window = start->statusWindow();
        QMetaObject::Connection midway;
        if (c.cancel)
            midway = QObject::connect(window.transfer_Progress, &QProgressBar::valueChanged, [&window](int v) {
                if (v > window.transfer_Progress->maximum() / 3)
                    window.transfer_cancel->click();
            });
        else
            simulator->addFault({sim::Fault::ErrorReply, 2, 6, -1});  // from the fifth block on
        script->answers = {ui::Answer::Yes, ui::Answer::Cancel};      // overwrite: Yes; try again: Cancel
        start->transfer_butt_Click(TransferStart::MarkedToPc);
        QObject::disconnect(midway);

        ASSERT_EQ(script->messages.size(), c.cancel ? 2 : 3);
        EXPECT_EQ(script->messages[0].text, "The file " + dataFile(name) + " exists! Overwrite?");
        EXPECT_EQ(script->messages.last().text,
                  c.cancel ? "Transfer canceled by user, no file created." : "Transfer error, no file created.");
        if (!c.cancel) {
            EXPECT_EQ(script->messages[1].text, "Data transfer error, try again ?");
        }
        EXPECT_EQ(readFile(dataFile(name)), earlier) << "the earlier file is byte-identical";
        EXPECT_EQ(dataFiles(), QStringList{name}) << "no partial or temporary file";
        EXPECT_EQ(window.transfer_Progress->value(), 0);
    }

    // Yes to the question and a transfer that completes does replace it.
    simulator->clearFaults();
    script->answers = {ui::Answer::Yes};
    start->transfer_butt_Click(TransferStart::MarkedToPc);
    EXPECT_TRUE(fileCodes(readFile(dataFile(name))) == simulator->sampleCodes(2));
}

TEST_F(TransferOverPty, FourFailedAttemptsThenTheRetryQuestion)
{
    // Five failed transactions for the first block: four pass without a word, then the operator is asked
    // after each further one.
    simulator->addFault({sim::Fault::ErrorReply, 2, 2, 5});
    script->answers = {ui::Answer::Retry, ui::Answer::Retry};
    host.selectedRows = {1};
    start->transfer_butt_Click(TransferStart::MarkedToPc);
    EXPECT_EQ(messageTexts(), QStringList({"Data transfer error, try again ?", "Data transfer error, try again ?"}));
    EXPECT_TRUE(fileCodes(readFile(dataFile("1234_0001_2403110805.tellurix"))) == simulator->sampleCodes(2));
    const QList<sim::RecordedFrame> o = requestsAsMeant('O');
    ASSERT_GE(o.size(), 8);
    for (int k = 2; k < 8; ++k)
        EXPECT_EQ(o[k].payload, "002000000C03200") << "the same block asked for again, attempt " << k - 1;
}

TEST_F(TransferOverPty, HostileBlockRepliesStillGiveExactFiles)
{
    const QByteArray memory = simulator->memoryImage(2);
    auto reply = [&](int from, int bytes, const char* count) { return memory.mid(from, bytes) + count; };
    const struct {
        const char* what;
        QByteArray payload;  // the reply to the first block (800 bytes at 192)
        const char* next;    // the request after it
    } cases[] = {
        {"fewer bytes than asked", reply(192, 300, "12C"), "002000001EC3200"},
        {"an odd count: the half code is asked for again", reply(192, 799, "31F"),
         "00200000"
         "3DE3200"},
        {"a count beyond the bytes present", reply(192, 100, "320"),
         "00200000124"
         "3200"},
        {"no bytes", QByteArray("000"), "002000000C03200"},
        {"too short for a count: a failed attempt", QByteArray("00"), "002000000C03200"},
        {"a count that is no number: a failed attempt", reply(192, 800, "XYZ"), "002000000C03200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dataFile("1234_0001_2403110805.tellurix"));
        simulator->clearFaults();
        simulator->clearFrames();
        sim::FaultRule rule{sim::Fault::Payload, 2, 2, 1};
        rule.payload = c.payload;
        simulator->addFault(rule);
        host.selectedRows = {1};
        start->transfer_butt_Click(TransferStart::MarkedToPc);
        EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('\n').toStdString();
        EXPECT_TRUE(fileCodes(readFile(dataFile("1234_0001_2403110805.tellurix"))) == simulator->sampleCodes(2));
        const QList<sim::RecordedFrame> o = requestsAsMeant('O');
        ASSERT_GE(o.size(), 4);
        EXPECT_EQ(o[3].payload, c.next);
    }
}

TEST_F(TransferOverPty, AFailedHeaderFillOrWriteIsReportedAndLeavesNoFile)
{
    // A header reply too short to fill the event header: the transfer stops before any block.
    const QByteArray shortHeader = simulator->memoryImage(2).left(100) + "064";
    sim::FaultRule rule{sim::Fault::Payload, 2, 0, 1};
    rule.payload = shortHeader;
    simulator->addFault(rule);
    host.selectedRows = {1};
    start->transfer_butt_Click(TransferStart::MarkedToPc);
    EXPECT_EQ(messageTexts(), QStringList{"Transfer error, no file created."});
    EXPECT_EQ(requestsAsMeant('O').size(), 1);
    EXPECT_TRUE(dataFiles().isEmpty());

    // A target the writer cannot replace (a folder of that name): the write fails, and says so.
    simulator->clearFaults();
    script->messages.clear();
    ASSERT_TRUE(QDir(data.path()).mkdir("1234_0001_2403110805.tellurix"));
    script->answers = {ui::Answer::Yes};
    start->transfer_butt_Click(TransferStart::MarkedToPc);
    ASSERT_EQ(script->messages.size(), 2);
    EXPECT_EQ(script->messages[1].text, "Transfer error, no file created.");
    EXPECT_TRUE(QFileInfo(dataFile("1234_0001_2403110805.tellurix")).isDir());
    EXPECT_EQ(dataFiles().size(), 1);
}

TEST_F(TransferOverPty, AHistogramTravelsWithTheLongTimeoutIntoTheHistogramWriter)
{
    host.selectedRows = {0, 2, 4};  // REG ON, the histogram, REG OFF: only the histogram is transferred
    start->transfer_butt_Click(TransferStart::MarkedToPc);
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(prot::state.LongBlockTimeout);
    EXPECT_EQ(dataFiles(), QStringList{"1234_0002.histogram"});
    EXPECT_TRUE(histogramCodes(readFile(dataFile("1234_0002.histogram"))) == simulator->sampleCodes(3));
    // n = 96 intervals: 768 bytes, one block after the two header requests.
    const QList<sim::RecordedFrame> o = requestsAsMeant('O');
    ASSERT_EQ(o.size(), 3);
    EXPECT_EQ(o[0].payload, "003000000C00C00");
    EXPECT_EQ(o[2].payload, "003000000C03000");
}

TEST_F(TransferOverPty, ABacklogOfLateAnswersAfterASilenceStillGivesExactFiles)
{
    const QStringList names = {"1234_0001_2403110805.tellurix", "1234_0003_2403111030.tellurix"};
    host.selectedRows = {1, 3};  // the two events
    start->transfer_butt_Click(TransferStart::MarkedToPc);
    ASSERT_EQ(dataFiles(), names);
    QList<QByteArray> clean;
    for (const QString& name : names) {
        clean << readFile(dataFile(name));
        QFile::remove(dataFile(name));
    }

    // The instrument stops for a while at a block of each event, as under SIGSTOP, and then answers every
    // request that piled up, in order and at the speed of the line: answers to requests the program has
    // given up on arrive while it waits for later blocks.
    simulator->clearFrames();
    simulator->setPacing(true);
    for (int skip : {5, 24})
        simulator->addFault({.fault = sim::Fault::Stall, .command = 2, .skip = skip, .delayMs = 1500});
    // And a few answers that come after the time-out, once the request was sent again: the program takes the
    // first, and the second comes while it waits for the next block.
    for (int skip : {9, 12, 15, 30, 35, 40})
        simulator->addFault({.fault = sim::Fault::Delay, .command = 2, .skip = skip, .times = 2, .delayMs = 300});
    start->transfer_butt_Click(TransferStart::MarkedToPc);

    EXPECT_TRUE(script->messages.isEmpty()) << messageTexts().join('\n').toStdString();
    ASSERT_EQ(dataFiles(), names);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(readFile(dataFile(names[i])), clean[i]) << names[i].toStdString() << " differs from a clean transfer";
    // The silences made the program resend: more requests than the transfer needed.
    const qsizetype needed = requestsAsMeant('O').size();
    EXPECT_GT(requests('O').size(), needed);
}

// A cable pulled out in the middle of an event and pushed back minutes later: the instrument stands still while
// the program asks for the same block again and again, and the user answers "try again?" with Retry every time.
// Far more than nine transactions pile up, so the sequence digits wrap; when the line comes back the instrument
// answers the whole backlog, in order and at the line's speed. None of those answers may be stored as another
// block.
TEST_F(TransferOverPty, ALongSilenceWithManyRetriesNeverStoresAnotherBlocksAnswer)
{
    const QString name = EventOf25Blocks;
    const QByteArray clean = cleanTransfer(3, name);
    ASSERT_FALSE(clean.isEmpty());
    stopAtBlockTwelve();
    int questions = 0;
    qsizetype inFlightAtResume = 0;
    script->onShow = [&](const ui::Message& m) {
        if (m.text != RetryQuestion)
            return;
        ++questions;
        if (questions == 11) {
            // Four silent transactions and ten Retries of six sends each wait for their answers.
            inFlightAtResume = prot::state.Unanswered.size();
            // From now on at real speed: the backlog comes through at the line's pace, the waits as in the field.
            linkclock::setRate(1);
            simulator->endStall();
        }
        // Retry as long as a patient user would; the backlog takes a while to come through at 57600 baud.
        script->answers = {questions <= 100 ? ui::Answer::Retry : ui::Answer::Cancel};
    };
    const QByteArray log = transferMarkedAfterTheStop();

    EXPECT_GE(inFlightAtResume, 14 * 6);
    ASSERT_EQ(dataFiles(), QStringList{name}) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(readFile(dataFile(name)) == clean) << "a block holds another block's samples";
    EXPECT_FALSE(messageTexts().contains(QStringLiteral("Transfer error, no file created.")));
    // Once the instrument went on, no question came: while late answers arrived the request waited for its own.
    EXPECT_EQ(questions, 11);
    // And no answer was cut off by a resend: each one the instrument sent from the stalled request on was either
    // taken (one for each of the fourteen blocks left) or seen whole and dropped as late.
    const QList<sim::RecordedFrame> frames = simulator->frames();
    qsizetype answeredSinceTheStall = 0;
    for (qsizetype k = 2 + 11; k < frames.size(); ++k)
        answeredSinceTheStall += frames[k].answered ? 1 : 0;
    EXPECT_EQ(log.count("  Late   : ") + 14, answeredSinceTheStall);
    EXPECT_FALSE(log.contains("  Skipped: ")) << "a frame cut off";
}

// "Marked to PC" while the line fails for sixty requests of a block, every "try again?" answered with Retry: the
// cable out (requests lost), answers lost or cut off on their way back, and a stopped instrument whose backlog is
// partly lost on the way back. Once the line is back the block is read within its attempts, with no further question,
// and the file is the one a clean transfer makes.
TEST_F(TransferOverPty, AFailingLineForSixtyRequestsCostsNoQuestionOnceItIsBack)
{
    const QString name = EventOf25Blocks;
    const QByteArray clean = cleanTransfer(3, name);
    ASSERT_FALSE(clean.isEmpty());
    using sim::Fault;
    constexpr int firstLost = BlockTwelve;
    const struct {
        const char* name;
        std::vector<sim::FaultRule> rules;
        bool stall;  // the instrument stands still from the first lost request until the third question
    } cases[] = {
        {"requests lost on their way out",
         {{.fault = Fault::Silence, .command = 2, .skip = firstLost, .times = 60}},
         false},
        {"answers lost on their way back",
         {{.fault = Fault::LoseAnswer, .command = 2, .skip = firstLost, .times = 60}},
         false},
        {"answers cut off on their way back",
         {{.fault = Fault::LoseAnswer, .command = 2, .skip = firstLost, .times = 60, .param = 40}},
         false},
        {"a stopped instrument whose backlog is partly lost on its way back",
         {{.fault = Fault::Stall, .command = 2, .skip = firstLost, .delayMs = 3'600'000},
          {.fault = Fault::LoseAnswer, .command = 2, .skip = firstLost + 1, .times = 25}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dataFile(name));
        simulator->clearFaults();
        simulator->clearFrames();
        simulator->setPacing(c.stall);  // a stopped instrument's backlog comes at the line's speed
        for (const auto& rule : c.rules)
            simulator->addFault(rule);
        linkclock::setRate(100);
        int questions = 0, questionsOnceBack = 0;
        bool back = false;
        script->messages.clear();
        script->onShow = [&](const ui::Message& m) {
            if (m.text != RetryQuestion)
                return;
            ++questions;
            // The line is back once a request went out after the lost ones (or the stopped instrument went on).
            if (back || (!c.stall && requests('O').size() > firstLost + 60))
                ++questionsOnceBack;
            if (c.stall && questions == 3) {
                simulator->endStall();
                back = true;
            }
            script->answers = {questions <= 40 ? ui::Answer::Retry : ui::Answer::Cancel};
        };
        start->transfer_butt_Click(TransferStart::MarkedToPc);
        script->onShow = nullptr;
        linkclock::setRate(10);

        ASSERT_EQ(dataFiles(), QStringList{name}) << messageTexts().join('\n').toStdString();
        EXPECT_TRUE(readFile(dataFile(name)) == clean) << "a block holds another block's samples";
        EXPECT_GE(questions, 3) << "the loss itself takes at least three questions";
        EXPECT_EQ(questionsOnceBack, 0);
    }
}

// The instrument stops while one block is asked for over ten transactions (four silent ones and six Retries), then
// works off its backlog: the program takes the block from the first answer that can only be its own and asks for
// the next block, whose digit the backlog's second transaction also carries. That transaction's answer comes (same
// digit and letter, another block), and right then the cable is pulled: the rest of the backlog and the next requests
// never cross. Nothing comes after that answer for a whole time-out, yet it must not be stored as the next block.
TEST_F(TransferOverPty, AnAnswerThatMayBeAnotherBlocksIsNeverStoredWhenTheLineGoesQuietBehindIt)
{
    const QString name = EventOf25Blocks;
    const QByteArray clean = cleanTransfer(3, name);
    ASSERT_FALSE(clean.isEmpty());

    // Block twelve's transactions have six sends each.
    constexpr int heldAnswer = BlockTwelve + 6;  // the second transaction's first send
    stopAtBlockTwelve();
    // The rest of the backlog (nine transactions in all, and the tenth's send) lost on its way back...
    simulator->addFault({.fault = sim::Fault::LoseAnswer, .command = 2, .skip = heldAnswer + 1, .times = 48});
    // ...and the next block's first six sends never heard.
    simulator->addFault({.fault = sim::Fault::Silence, .command = 2, .skip = heldAnswer + 49, .times = 6});
    int questions = 0;
    script->onShow = [&](const ui::Message& m) {
        if (m.text != RetryQuestion)
            return;
        if (++questions == 6)
            simulator->endStall();
        script->answers = {questions <= 20 ? ui::Answer::Retry : ui::Answer::Cancel};
    };
    const QByteArray log = transferMarkedAfterTheStop();

    ASSERT_EQ(dataFiles(), QStringList{name}) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(readFile(dataFile(name)) == clean) << "a block holds another block's samples";
    // The answer was held, and dropped once the line stayed quiet behind it: the next block was asked for again.
    EXPECT_TRUE(log.contains("  Held   : ")) << "the sequence did not meet the case it is about";
    EXPECT_TRUE(log.contains("  Dropped: ")) << log.toStdString();
    EXPECT_EQ(questions, 6) << "the next block needed no question";
}

// A stopped instrument works off its backlog of block answers (0.14 s each at the line's pace, so the backlog takes
// far longer than a time-out to come), and while it comes the cable is pulled, or noise garbles every answer, for
// about three times a block's time-out (so that a loaded machine, reading late, still meets a whole quiet time-out),
// right behind an answer the link holds (one that may be the next block's or an earlier request's). The instrument
// keeps answering what it heard into the loss, and what comes after it carries the next block's digit and letter too;
// it is judged against every request that may still be answered, so no block holds another block's samples, and once
// the instrument went on no question comes.
struct BacklogLoss {
    const char* name;
    sim::Fault fault;
    int after;  // the loss starts with the answer to this request after the first one the link holds
    int times;  // requests whose answers it affects, for a fault per answer
};

class TransferThroughALossInABacklog : public TransferOverPty, public ::testing::WithParamInterface<BacklogLoss> {};

TEST_P(TransferThroughALossInABacklog, NeverStoresAnotherBlocksAnswer)
{
    const BacklogLoss& loss = GetParam();
    const QString name = EventOf25Blocks;
    const QByteArray clean = cleanTransfer(3, name);
    ASSERT_FALSE(clean.isEmpty());

    // The instrument stops at block twelve for twenty transactions of six sends: four silent ones and sixteen Retries.
    stopAtBlockTwelve();
    constexpr int questionsWhileStopped = 16;
    int questions = 0;
    script->onShow = [&](const ui::Message& m) {
        if (m.text != RetryQuestion)
            return;
        if (++questions == questionsWhileStopped) {
            // Where the answers the link will hold lie in the backlog, now that it is complete: block twelve is taken
            // from the first answer with the digit of its next transaction, and block thirteen's transaction has the
            // digit after that, which the transaction after the taken one carries too.
            const prot::RequestsInFlight& backlog = prot::state.Unanswered;
            const auto digitAfter = [](char digit) { return digit >= '9' ? '1' : char(digit + 1); };
            const char blockTwelve = char('0' + prot::state.FrameSeqNo);
            qsizetype held = 0;
            while (held < backlog.size() && backlog.at(held).sequence != blockTwelve)
                ++held;
            while (held < backlog.size() && backlog.at(held).sequence != digitAfter(blockTwelve))
                ++held;
            ASSERT_LT(held + 6 * 9, backlog.size()) << "no answer of another block with that digit after the loss";
            // The stopped instrument has read the backlog's first request; a rule counts from the second.
            simulator->addFault({.fault = loss.fault,
                                 .command = 2,
                                 .skip = int(held) - 1 + loss.after,
                                 .times = loss.times,
                                 .delayMs = loss.fault == sim::Fault::PullAtAnswer ? 6000 : 0});
            simulator->endStall();
        }
        script->answers = {questions <= 30 ? ui::Answer::Retry : ui::Answer::Cancel};
    };
    const QByteArray log = transferMarkedAfterTheStop();

    ASSERT_EQ(dataFiles(), QStringList{name}) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(readFile(dataFile(name)) == clean) << "a block holds another block's samples";
    EXPECT_EQ(questions, questionsWhileStopped) << "no question once the instrument went on";
    // The held answer met the loss: it was dropped, and a marker's answer showed the backlog done before the next
    // block was asked for again.
    EXPECT_TRUE(log.contains("  Dropped: ")) << "the sequence did not meet the case it is about";
    EXPECT_TRUE(log.contains("  Marker : answered"));
}

INSTANTIATE_TEST_SUITE_P(
    Losses, TransferThroughALossInABacklog,
    ::testing::Values(BacklogLoss{"PulledRightBehindTheHeldAnswer", sim::Fault::PullAtAnswer, 1, 1},
                      BacklogLoss{"PulledTwoAnswersLater", sim::Fault::PullAtAnswer, 3, 1},
                      BacklogLoss{"NoiseGarblesFortyFiveAnswers", sim::Fault::CorruptByte, 1, 45}),
    [](const ::testing::TestParamInfo<BacklogLoss>& info) { return std::string(info.param.name); });
