// The PC side of the main window: the transfer buttons, the folder of the saved-file list, and what the
// transfer and the saved-file list ask of the window and of the instrument database.
#include "comm/control/instrdbase.h"
#include "comm/control/mainform.h"
#include "comm/link/prot.h"
#include "comm/transfer/transferstart.h"

void mainform::transfer_butt_Click(int Index)
{
    if (holdClickWhileTransactionWaits([this, Index] { transfer_butt_Click(Index); }))
        return;
    transfer->transfer_butt_Click(Index);
}

void mainform::set_dir_path(const QString& path)
{
    savedFiles->set_dir_path(path);
}

void mainform::refresh_file_list()
{
    savedFiles->refresh_file_list();
}

QString mainform::Dir1Path() const
{
    return savedFiles->Dir1Path();
}

// ---- The transfer's host ----

int mainform::registrationRowCount() const
{
    return inst_event_list->count();
}

std::optional<TransferRegistration> mainform::registrationEntry(int idx) const
{
    if (idx < 0 || std::size_t(idx) >= RegistrationList.size())
        return std::nullopt;
    return TransferRegistration(RegistrationList[std::size_t(idx)]);
}

bool mainform::registrationRowSelected(int row) const
{
    const QListWidgetItem* item = inst_event_list->item(row);
    return item && item->isSelected();
}

QString mainform::instrumentSerial() const
{
    return session_->InstrumentSerialText;
}

bool mainform::pointerBusy() const
{
    // Besides the hourglass: the cyclic settings read of the worker shows none, yet its transaction waits for
    // a reply while window events run. A transfer started there would put its requests inside it.
    return busy() || prot::transactionsRunning() > 0;
}

void mainform::setPointerBusy(bool busy)
{
    set_mouse_pointer(busy ? HourglassPointer : NormalPointer);
}

void mainform::setWorkerTimerRunning(bool running)
{
    if (!running) {
        session_->Timer2->stop();
        return;
    }
    // The end of a batch: the worker goes on only while connected, and a modem that went down during the
    // batch shows now.
    if (prot::state.Connected)
        session_->Timer2->start();
    finishModemDown();
}

QString mainform::saveEventText() const
{
    return lSaveEvent;
}

QString mainform::asText() const
{
    return lAs;
}

void mainform::repaintMainWindow()
{
    repaint();
}

// ---- The saved-file list's host ----

bool mainform::folderEventsHeld() const
{
    return FolderEventsHeld;
}

bool mainform::loadInProgress() const
{
    return LoadInProgress;
}

void mainform::editInstruments()
{
    InstrDBase::instance().showModal();
}

void mainform::fillInstruments(QComboBox* list)
{
    InstrDBase::instance().FillList(list, true);
}

int mainform::indexOfCurrentInstrument()
{
    return InstrDBase::instance().IndexOfCurrent();
}

void mainform::makeInstrumentCurrent(const QString& serialText)
{
    InstrDBase::instance().setCurrRec(serialText);
}

QString mainform::currentDataPath()
{
    return InstrDBase::instance().DataPath();
}

void mainform::setInstrumentSerialText(const QString& serialText)
{
    session_->InstrumentSerialText = serialText;
}

AsciiNameTables mainform::asciiNameTables() const
{
    return {unitName, sensorKindName, standardName};
}
