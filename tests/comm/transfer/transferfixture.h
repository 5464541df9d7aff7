#pragma once
// The PC side of the main window as the transfer sees it, over a real pseudo-terminal to the simulated
// instrument: a host that plays the main window (registration list, marks, serial number, busy pointer,
// worker timer), real widgets for the saved-file panel, the saved-file list and the transfer start, and a
// script that answers the save-as dialog while it is shown modally.
#include "comm/link/debuglog.h"
#include "comm/link/fill_event_header.h"
#include "comm/link/pathutil.h"
#include "comm/transfer/savedfilelist.h"
#include "comm/transfer/transferhost.h"
#include "comm/transfer/transferstart.h"
#include "comm/transfer/transfering_status.h"
#include "common/ptylink.h"
#include "common/resends.h"
#include "eventfixtures.h"
#include "saveasscript.h"
#include "transferfiles.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>
#include <set>
#include <vector>

// The host: what the main window would answer. Records what the transfer did to the window.
class TestHost : public TransferHost, public SavedFileHost {
public:
    std::vector<TransferRegistration> registrations{TransferRegistration{}};  // element 0 is the placeholder
    std::set<int> selectedRows;
    QString serial = QStringLiteral("1234");
    bool busy = false;
    bool workerTimer = true;
    int repaints = 0;
    // While a batch runs the pointer is busy and the worker timer off: noted at every dialog.
    QList<bool> workerTimerAtDialog, busyAtDialog;

    int registrationRowCount() const override { return int(registrations.size()) - 1; }
    std::optional<TransferRegistration> registrationEntry(int idx) const override
    {
        if (idx < 0 || idx >= int(registrations.size()))
            return std::nullopt;
        return registrations[std::size_t(idx)];
    }
    bool registrationRowSelected(int row) const override { return selectedRows.count(row) > 0; }
    QString instrumentSerial() const override { return serial; }
    bool pointerBusy() const override { return busy; }
    void setPointerBusy(bool b) override { busy = b; }
    void setWorkerTimerRunning(bool running) override { workerTimer = running; }
    QString saveEventText() const override { return QStringLiteral("Save event"); }
    QString asText() const override { return QStringLiteral("as"); }
    void repaintMainWindow() override { ++repaints; }

    // The instrument database.
    struct Instrument {
        int serial;
        QString folder;
    };
    std::vector<Instrument> instruments;
    int current = 0;  // 1-based, 0 = none
    int databaseDialogs = 0;
    bool folderEventsHeld() const override { return false; }
    bool loadInProgress() const override { return false; }
    void editInstruments() override { ++databaseDialogs; }
    void fillInstruments(QComboBox* list) override
    {
        for (const Instrument& i : instruments)
            list->addItem(QString::number(i.serial), i.serial);
    }
    int indexOfCurrentInstrument() override { return current; }
    void makeInstrumentCurrent(const QString& serialText) override
    {
        for (std::size_t k = 0; k < instruments.size(); ++k)
            if (instruments[k].serial == serialText.toInt())
                current = int(k) + 1;
    }
    QString currentDataPath() override
    {
        return current > 0 ? instruments[std::size_t(current - 1)].folder : QString();
    }
    void setInstrumentSerialText(const QString& serialText) override { serial = serialText; }
    AsciiNameTables names = asciiexport::nameTables();
    AsciiNameTables asciiNameTables() const override { return names; }
};

// The saved-file panel of the main window, as real widgets.
class PcPanel : public QWidget {
public:
    PcPanel()
    {
        auto* model = new QFileSystemModel(this);
        model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
        model->setRootPath(QStringLiteral("/"));
        controls.Dir1 = new QTreeView(this);
        controls.Dir1->setModel(model);
        controls.file_event_list = new QListWidget(this);
        QFont fixed(QStringLiteral("Courier New"));
        fixed.setStyleHint(QFont::TypeWriter);
        controls.file_event_list->setFont(fixed);
        controls.filename_text = new QLineEdit(this);
        controls.ascii_butt = new QPushButton(QStringLiteral("Export to ASCII"), this);
        controls.print_list_butt = new QPushButton(QStringLiteral("Print list"), this);
        controls.cboInstruments = new QComboBox(this);
        controls.btnEditInstruments = new QPushButton(QStringLiteral("..."), this);
        auto* heads = new QHBoxLayout;
        const char* captions[7] = {"SN", "Event", "Date and time", "max V", "max L", "max T", "max MIC"};
        for (int i = 0; i < 7; ++i) {
            controls.Label2[std::size_t(i)] = new QLabel(QLatin1String(captions[i]), this);
            heads->addWidget(controls.Label2[std::size_t(i)]);
        }
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(controls.cboInstruments);
        layout->addWidget(controls.btnEditInstruments);
        layout->addWidget(controls.Dir1);
        layout->addLayout(heads);
        layout->addWidget(controls.file_event_list, 1);
        layout->addWidget(controls.ascii_butt);
        layout->addWidget(controls.print_list_butt);
        resize(640, 480);
    }
    SavedFileList::Controls controls;
};

class TransferOverPty : public PtyLinkHome {
protected:
    void SetUp() override
    {
        PtyLinkHome::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(data.isValid());
        GLOBAL::LargeRegistration = false;
        files = std::make_unique<SavedFileList>(panel.controls, host);
        start = std::make_unique<TransferStart>(host, *files, &panel);
        files->set_dir_path(data.path());
        loadRegistrations();
    }

    void TearDown() override
    {
        start.reset();
        files.reset();
        PtyLinkHome::TearDown();
    }

    // The host's registration list from the simulator's, in its order.
    void loadRegistrations()
    {
        host.registrations.assign(1, TransferRegistration{});
        for (const sim::Registration& r : simulator->registrations()) {
            TransferRegistration e;
            e.status = r.status;
            e.registrationIndex = r.index;
            e.eventNumber = r.eventNumber;
            e.dateTime = r.when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
            host.registrations.push_back(e);
        }
    }

    // A registration of the simulator built the way the instrument holds it.
    sim::Registration registration(std::int16_t index, std::int16_t eventNumber, const QDateTime& when,
                                   std::uint8_t status, std::uint32_t n, bool signature = true) const
    {
        sim::HeaderInfo info;
        info.serial = simulator->address().right(4).toShort();
        return sim::makeRegistration(info, index, eventNumber, when, status, n, signature);
    }

    QString dataFile(const QString& name) const { return data.filePath(name); }
    QStringList dataFiles() const { return fixtures::entries(data.path()); }
    // Requests of one letter the simulator has seen, resends after a time-out left out.
    QList<sim::RecordedFrame> requestsAsMeant(char letter) const { return withoutResends(requests(letter)); }
    // Requests of one letter the simulator has seen, every resend included.
    QList<sim::RecordedFrame> requests(char letter) const
    {
        QList<sim::RecordedFrame> out;
        for (const sim::RecordedFrame& f : simulator->frames())
            if (f.letter == letter)
                out.append(f);
        return out;
    }
    // The file of the registration in this row as a transfer over a clean line makes it; the file is removed again,
    // so that a test can make it once more over a failing line and compare.
    QByteArray cleanTransfer(int row, const QString& name)
    {
        host.selectedRows = {row};
        start->transfer_butt_Click(TransferStart::MarkedToPc);
        EXPECT_EQ(dataFiles(), QStringList{name});
        const QByteArray bytes = readFile(dataFile(name));
        QFile::remove(dataFile(name));
        return bytes;
    }
    // The event of 25 blocks (2500 samples), whose transfer the failing-line tests compare with a clean one.
    static inline const QString EventOf25Blocks = QStringLiteral("1234_0003_2403111030.tellurix");
    // Its twelfth data block's first request: the requests of command 2 are the two header requests, then the blocks.
    static constexpr int BlockTwelve = 2 + 11;
    static inline const QString RetryQuestion = QStringLiteral("Data transfer error, try again ?");
    // The instrument stops at block twelve's first request until endStall() (every request sent meanwhile piles up),
    // with the link clock fast while the line is quiet and the debug log open.
    void stopAtBlockTwelve()
    {
        simulator->clearFrames();
        simulator->addFault({.fault = sim::Fault::Stall, .command = 2, .skip = BlockTwelve, .delayMs = 3'600'000});
        linkclock::setRate(100);
        prot::state.DebugMode = true;
        ASSERT_TRUE(debuglog::open());
    }
    // The marked rows transferred, the messages shown meanwhile answered by script->onShow; the debug log it wrote.
    QByteArray transferMarkedAfterTheStop()
    {
        start->transfer_butt_Click(TransferStart::MarkedToPc);
        script->onShow = nullptr;
        const QByteArray log = readFile(debuglog::fileName());
        debuglog::close();
        return log;
    }
    QStringList messageTexts()
    {
        QStringList texts;
        for (const ui::Message& m : script->messages)
            texts << m.text;
        return texts;
    }

    QTemporaryDir data;  // the instrument's data folder, outside the program folder
    TestHost host;
    PcPanel panel;
    std::unique_ptr<SavedFileList> files;
    std::unique_ptr<TransferStart> start;
    SaveAsScript dialogs;
};
