// Reading the instrument's registration list block by block, against a scripted port: the exact requests, a
// reply that announces more records than it holds, Cancel, and which rows enable which transfer buttons.
#include "controlhome.h"

#include "comm/control/dlgreadregs.h"
#include "comm/transfer/transferstart.h"
#include "platform/serialio_fake.h"
#include "sim/registrations.h"
#include "sim/simulator.h"

#include <QTest>
#include <functional>

namespace {

// Records of the given indexes, newest first as the instrument sends them, followed by their count.
QByteArray block(std::initializer_list<int> indexes, int announced = -1)
{
    QByteArray payload;
    for (int index : indexes) {
        sim::Registration r;
        r.index = std::int16_t(index);
        r.eventNumber = std::int16_t(100 + index);
        r.when = QDateTime(QDate(2024, 3, 11), QTime(8, 0, index % 60));
        r.status = index == 2 ? sim::StatusRegOn : index == 3 ? sim::StatusHistogram : sim::StatusEvent;
        payload += sim::listRecord(r);
    }
    const int count = announced >= 0 ? announced : int(indexes.size());
    return payload + QByteArray::number(count, 16).toUpper().rightJustified(2, '0');
}

class RegistrationRead : public ControlHome {
protected:
    void SetUp() override
    {
        ControlHome::SetUp();
        main = std::make_unique<mainform>();
        main->load_language();
        auto port = std::make_unique<FakeSerialIo>();
        fake = port.get();
        main->session().MSComm1 = std::move(port);
        prot::setPort(fake);
        fake->open("fake", 57600);
        // The instrument: each list request answered from `instrument`, keyed by its payload.
        fake->responder = [this](const QByteArray& frame) {
            const QByteArray payload = frame.mid(13, frame.size() - 17);
            requests << payload;
            if (onRequest)
                onRequest(payload);
            return sim::Simulator::replyFrame(frame.mid(1, 8), frame[9], frame[10], instrument.value(payload, "00"));
        };
        prot::state.Connected = true;
        main->clear_instrument_panel();
    }
    void TearDown() override
    {
        main.reset();
        prot::setPort(nullptr);
        ControlHome::TearDown();
    }
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < controls().inst_event_list->count(); ++i)
            r << controls().inst_event_list->item(i)->text();
        return r;
    }

    MainControls controls() const { return MainControls(*main); }
    std::unique_ptr<mainform> main;
    FakeSerialIo* fake = nullptr;
    QHash<QByteArray, QByteArray> instrument;
    QList<QByteArray> requests;
    std::function<void(const QByteArray&)> onRequest;
};

}  // namespace

TEST_F(RegistrationRead, RequestsFollowTheLastIndexReceived)
{
    const struct {
        const char* name;
        QHash<QByteArray, QByteArray> instrument;
        QList<QByteArray> requests;
        int rows;
    } cases[] = {
        // The first block asks for 4 from the newest; each later one for 10 below the last index received.
        {"two-digit start", {{"FFF04", block({0x12})}, {"0120A", block({5})}}, {"FFF04", "0120A", "0050A", "0050A"}, 2},
        {"three-digit start",
         {{"FFF04", block({0x123})}, {"1230A", block({5})}},
         {"FFF04", "1230A", "0050A", "0050A"},
         2},
        {"four-digit start",
         {{"FFF04", block({0x1234})}, {"12340A", block({5})}},
         {"FFF04", "12340A", "0050A", "0050A"},
         2},
        // An empty block steps the start back by one while it is not below the first block's count.
        {"empty block",
         {{"FFF04", block({0x15})}, {"0140A", block({4})}},
         {"FFF04", "0150A", "0140A", "0040A", "0040A"},
         2},
        // The pass that ends the read sends its request once more; its reply is not decoded.
        {"empty instrument", {}, {"FFF04", "FFF04"}, 0},
        {"several blocks",
         {{"FFF04", block({9, 8, 7, 6})}, {"0060A", block({5, 4, 3, 2, 1})}},
         {"FFF04", "0060A", "0010A", "0010A"},
         9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        instrument = c.instrument;
        requests.clear();
        main->refresh_inst_list_Click();
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(controls().inst_event_list->count(), c.rows);
        EXPECT_EQ(RegistrationList.size(), std::size_t(c.rows + 1)) << "one entry per row after the placeholder";
        EXPECT_TRUE(script->messages.isEmpty());
        EXPECT_FALSE(main->busy());
    }
}

TEST_F(RegistrationRead, ABlockWithoutEveryRecordItCountsIsAReadError)
{
    // The second block says three records and holds two: nothing of it is listed as zero "events".
    instrument = {{"FFF04", block({9, 8, 7, 6})}, {"0060A", block({5, 4}, 3)}};
    main->refresh_inst_list_Click();
    EXPECT_EQ(requests, (QList<QByteArray>{"FFF04", "0060A"})) << "the read stops at the error";
    EXPECT_EQ(controls().inst_event_list->count(), 4) << "the rows already listed stay";
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages[0].text, "Error reading file list. To view the complete list click the refresh button.");

    // A payload too short for its count field is the same error.
    instrument = {{"FFF04", "0"}};
    requests.clear();
    main->refresh_inst_list_Click();
    EXPECT_EQ(requests, QList<QByteArray>{"FFF04"});
    EXPECT_EQ(controls().inst_event_list->count(), 0);
    EXPECT_EQ(script->messages.size(), 2);
}

TEST_F(RegistrationRead, CancelWhileABlockIsAwaitedListsNothingOfIt)
{
    instrument = {{"FFF04", block({9, 8, 7, 6})}, {"0060A", block({5, 4})}};
    onRequest = [this](const QByteArray& payload) {
        if (payload == "0060A" && requests.count("0060A") == 1)
            QTest::mouseClick(main->findChild<dlgReadRegs*>()->btnCancel, Qt::LeftButton);
    };
    main->refresh_inst_list_Click();
    EXPECT_EQ(requests, (QList<QByteArray>{"FFF04", "0060A", "0060A"})) << "the same request once more";
    EXPECT_EQ(controls().inst_event_list->count(), 4);
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_FALSE(main->findChild<dlgReadRegs*>()->isVisible());
}

TEST_F(RegistrationRead, TransferableRowsEnableTheTransferButtons)
{
    // Rows: event 104, histogram 103, REG ON 102 (the block helper's statuses by index).
    const auto buttons = controls().transfer_butt;
    instrument = {{"FFF04", block({2})}};
    main->refresh_inst_list_Click();
    EXPECT_FALSE(buttons[0]->isEnabled()) << "a REG ON entry transfers nothing";
    EXPECT_FALSE(buttons[1]->isEnabled());
    EXPECT_EQ(rows(), QStringList{"REG ON   2024-03-11 08:00:02"});

    instrument = {{"FFF04", block({4, 3, 2})}};
    main->refresh_inst_list_Click();
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_TRUE(buttons[1]->isEnabled());
    EXPECT_FALSE(buttons[2]->isEnabled());
    const struct {
        std::vector<int> selected;
        bool transferBusy;
        bool marked;
    } cases[] = {{{2}, false, false}, {{1}, false, true}, {{0, 2}, false, true}, {{1}, true, false}};
    for (const auto& c : cases) {
        main->transfer->TransferBusy = c.transferBusy;
        controls().inst_event_list->clearSelection();
        for (int row : c.selected)
            controls().inst_event_list->item(row)->setSelected(true);
        EXPECT_EQ(buttons[2]->isEnabled(), c.marked) << "rows " << c.selected.size() << " busy " << c.transferBusy;
    }
}
