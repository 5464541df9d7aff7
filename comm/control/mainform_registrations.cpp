// The instrument's registration list: read block by block with command 1 under the small dialog dlgReadRegs,
// shown one row per registration, and kept in RegistrationList for the transfer.
#include "comm/control/dlgreadregs.h"
#include "comm/control/mainform.h"
#include "comm/link/prot.h"
#include "comm/transfer/transferstart.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

void mainform::refresh_inst_list_Click()
{
    // One transaction at a time on the port: a click that comes while one waits (its events run) is held until it
    // has ended. The worker's own call after its status refresh comes between transactions.
    if (holdClickWhileTransactionWaits([this] { refresh_inst_list_Click(); }) || busy())
        return;
    const Hourglass hourglass(*this);
    read_registration_list();
}

void mainform::read_registration_list()
{
    session_->Timer2->stop();  // the worker sends nothing meanwhile
    {
        const Hourglass hourglass(*this);
        inst_event_list->clear();
        registration_list::reset();
        // The transfer buttons follow the rows: a read that lists none leaves nothing to transfer.
        for (QPushButton* b : transfer_butt)
            b->setEnabled(false);
        if (!readRegs)
            readRegs = new dlgReadRegs(this);
        readRegs->exec();  // its activation reads the list and hides it
    }
    // The worker runs only while connected: a modem that went down during the read stays down.
    if (prot::state.Connected)
        session_->Timer2->start();
    finishModemDown();
}

void mainform::ReadInstrRegs()
{
    const QScopedValueRollback<bool> reading(session_->ReadingRegistrations, true);
    auto fail = [this] { ui::message(eInstListRead, QCoreApplication::applicationName()); };

    std::int16_t start = 0;
    const int firstCount = 4;
    int count = firstCount;
    bool done = false;
    QByteArray payload = registration_list::firstRequest();
    prot::CommandResult reply = prot::transact(1, payload);
    while (reply && !done) {
        // Every record the count announces must be in the reply: missing ones would show as zero "events".
        const auto n = registration_list::recordCount(*reply);
        if (!n)
            return fail();
        ui::doEvents();
        if (readRegs && readRegs->CancelReadRegs()) {
            done = true;
        } else {
            for (int i = 0; i < *n; ++i)
                if (!parse_registration_record(
                        reply->mid(registration_list::RecordSize * i, registration_list::RecordSize)))
                    return fail();
            ui::doEvents();
            if (readRegs && readRegs->CancelReadRegs()) {
                done = true;
            } else {
                // The next block starts from the last index received; an empty block steps back by one
                // until the start falls below the first block's count.
                if (*n > 0)
                    start = RegistrationList.back().registrationIndex;
                else if (start >= count)
                    start = std::int16_t(start - 1);
                else
                    done = true;
                if (!done) {
                    count = 10;
                    payload = registration_list::nextRequest(start);
                }
            }
        }
        // Sent in the pass that ends the read too; its reply is not decoded.
        reply = prot::transact(1, payload);
    }
    // A block that did not come (no reply, or an "E") leaves the list incomplete: unsaid, a short or empty list
    // would read as the instrument's whole list. A link that went down meanwhile has been reported already.
    if (!reply && !done && reply.failure() != prot::CommandFailure::Disconnected)
        fail();
}

bool mainform::parse_registration_record(const QByteArray& record)
{
    const auto entry = registration_list::parseRecord(record);
    if (!entry)
        return false;
    add_event_to_list(*entry);
    return true;
}

void mainform::add_event_to_list(const RegistrationEntry& entry)
{
    RegistrationList.push_back(entry);
    if (entry.transferable()) {
        transfer_butt[0]->setEnabled(true);
        transfer_butt[1]->setEnabled(true);
    }
    inst_event_list->addItem(registration_list::rowText(entry));
    repaint();  // the list grows visibly during the read
}

void mainform::inst_event_list_Click()
{
    transfer_butt[2]->setEnabled(false);
    if (transfer->TransferBusy)
        return;
    for (int row = 0; row < inst_event_list->count(); ++row)
        if (inst_event_list->item(row)->isSelected() && std::size_t(row + 1) < RegistrationList.size() &&
            RegistrationList[std::size_t(row + 1)].transferable())
            transfer_butt[2]->setEnabled(true);
}
