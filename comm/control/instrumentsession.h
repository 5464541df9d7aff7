#pragma once
// The instrument side of TellurixPC without its window: the state of the connected instrument (settings,
// program version, battery, clock lock), the requests that clicks and edits post, and the work that turns them
// into transactions on the port, one at a time. Timer1 serves the connect and disconnect requests; Timer2, while
// connected, runs the worker's tick in a fixed order: carrier watch, the settings writes whose edits have
// rested, the status refresh (status, calibration date, identification, registration list), one part of the
// cyclic settings read, then clock setting and clock reading.
//
// The session shows what it reads through an InstrumentPanel: the main window implements it and turns the
// values into controls; tests drive the session without a window and record what it shows. Uses no widgets.
#include "comm/control/instrument_replies.h"
#include "platform/serialio.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>

// What the session shows and asks of the window it works for.
class InstrumentPanel {
public:
    virtual ~InstrumentPanel() = default;

    // The hourglass: the window's pointer, which doubles as the flag that makes handlers return at once.
    virtual bool busy() const = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void redraw() = 0;

    // What the instrument said of itself.
    virtual void showClockSyncLocked(bool locked) = 0;  // the clock-set button follows it
    virtual void showConnectedCaption() = 0;            // the connected caption and the serial number
    virtual void showCalibrationDate(const QDate& date) = 0;
    // The program version as the instrument wrote it, and which sampling-frequency list its version takes.
    virtual void showIdentification(const QByteArray& version, bool kiloHertz) = 0;
    virtual void showBattery(double volts) = 0;
    virtual void showThresholds() = 0;  // the session's Thresholds
    virtual void showRegistrationParams(const instrument_replies::RegistrationParams& params) = 0;
    // The clock boxes: both texts "????" when the instrument's reply is no date and time.
    virtual void showClocks(const QString& instrumentTime, const QString& pcTime) = 0;

    // The registration parameters chosen in the panel, for their write.
    virtual instrument_replies::RegistrationParams chosenRegistrationParams() const = 0;

    // The window's part of the link's course.
    virtual void readRegistrationList() = 0;  // the status refresh ends with it
    virtual void carrierLost() = 0;           // the modem's carrier went: tell the user, end the link
    virtual void clearInstrumentPanel() = 0;  // the disconnect empties the panel
    virtual void connection(bool state) = 0;  // the window's connected or not-connected form
    // The connection dialog tries to reach the instrument; the window's events run once more before it goes.
    virtual void dial() = 0;
};

class InstrumentSession : public QObject {
public:
    InstrumentSession(InstrumentPanel& panel, QObject* parent = nullptr);
    ~InstrumentSession() override;

    // ---- The port ----
    std::unique_ptr<SerialIo> MSComm1;  // the port the link talks through (registered with the frame layer)
    std::int16_t CommPort = 1;          // port number of the last open
    qint32 PortBaudRate = 9600;         // the rate a new open uses ("<rate>,n,8,1")
    void baudChange(qint32 rate);       // the rate of the open port; nothing when it is closed

    // ---- The instrument's state ----
    bool ConnectedState = false;                        // the last state given to the window's connection()
    QString InstrumentSerialText;                       // serial number of the connected instrument
    bool ClockSyncLocked = false;                       // the instrument refuses clock setting
    std::array<float, 4> Thresholds{37, 132, 92, 401};  // V, T, L, Mic
    std::int16_t FwMajor = 0, FwMinor = 0, FwRevision = 0;
    double BatteryVolts = 0;
    // The instrument's program version above a.b.c.
    bool firmwareNewerThan(int a, int b, int c) const;

    // ---- Requests: set by clicks and edits, served by the timers ----
    bool ConnectRequest = false;
    std::uint8_t SettingsReadMask = ReadAllSettings;  // which parts the next settings read reads
    bool ClockReadRequest = false;
    bool ClockSyncRequest = false;
    bool StatusRefreshRequest = false;
    bool ThresholdsChanged = false;
    bool RegParamsChanged = false;
    double ThresholdEditTime = 0;       // link-clock seconds of the last threshold edit
    double RegParamsEditTime = 0;       // and of the last registration-parameter edit
    bool ReadingRegistrations = false;  // the registration list is being read

    static constexpr std::uint8_t ReadStatus = 1;
    static constexpr std::uint8_t ReadThresholds = 2;
    static constexpr std::uint8_t ReadRegistrationParams = 4;
    static constexpr std::uint8_t ReadAllSettings = ReadStatus | ReadThresholds | ReadRegistrationParams;
    static constexpr double EditRestSeconds = 1.5;  // settings are written once their edits have rested this long
    static constexpr int FirstTickMs = 700;         // the first tick after the program's first connection

    // Posted by the Connect button: a connect, or (while connected) a disconnect that ends a waiting
    // transaction first.
    void requestConnect();
    void requestDisconnect();
    // Posted by the clock buttons; false when the request cannot be taken now (not connected, one pending, the
    // instrument refuses clock setting). The caller has checked that the window is not busy.
    bool requestClockRead();
    bool requestClockSync();
    // An edit marks its group as changed, with the time; the worker writes it once the edits have rested.
    void registrationParamsEdited();
    void thresholdsEdited();

    // ---- The work ----
    QTimer* Timer1;           // serves the connect and disconnect requests
    QTimer* Timer2;           // the worker, while connected
    int TickInterval = 1000;  // the worker's tick after its first full tick, ms
    void serveRequests();     // one tick of Timer1
    void tick();              // one tick of Timer2
    void readSettings();      // the parts of SettingsReadMask, then the mask moves on
    bool tickRunning() const { return inTick_; }
    // True when the running instrument job must stop: a disconnect is asked for (Timer1 then runs it) or the
    // link is down.
    bool checkAbort();
    // Connecting and disconnecting: the flags of the new state; startWorker wakes the worker once connected.
    void setConnected(bool state);
    void startWorker();
    // Transactions, or the registration list read, are under way: a request waits for them to end.
    bool linkBusy() const;

    // The payloads of the settings writes (commands 7 and 8), and the decoding of their reads; false: the
    // reply does not decode and nothing changes.
    QByteArray registrationParamsPayload() const;
    QByteArray thresholdsPayload() const;
    bool showRegistrationParams(const QByteArray& reply);
    bool showThresholds(const QByteArray& reply);

private:
    void writeGroup(bool& changed, std::int16_t command, const QByteArray& payload);
    void refreshStatus();
    void setClock();
    void readClock();
    void serveDisconnect();
    void serveConnect();

    InstrumentPanel& panel_;
    bool inTick_ = false;
    bool inRequests_ = false;
};
