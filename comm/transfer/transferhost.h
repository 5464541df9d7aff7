#pragma once
// What a transfer needs of the main window: the instrument's registration list and which rows are marked,
// the serial number of the connected instrument, the busy pointer, the worker timer, two prompt texts and a
// repaint. The main window implements it; the transfer never sees the window's controls.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// One entry of the instrument's registration list, as far as a transfer reads it.
struct TransferRegistration {
    static constexpr std::uint8_t Event = 0;
    static constexpr std::uint8_t Histogram = 20;

    std::uint8_t status = 0;
    std::int16_t registrationIndex = 0;  // the instrument's index: the memory requests address it
    std::int16_t eventNumber = 0;
    QByteArray dateTime;  // 14 digits, yyyymmddhhmmss

    bool transferable() const { return status == Event || status == Histogram; }
};

class TransferHost {
public:
    virtual ~TransferHost() = default;

    // Rows of the registration list box; row i shows registration entry i + 1.
    virtual int registrationRowCount() const = 0;
    // Entry idx (from 1) of the registration list; nullopt beyond its last entry.
    virtual std::optional<TransferRegistration> registrationEntry(int idx) const = 0;
    virtual bool registrationRowSelected(int row) const = 0;

    // The connected instrument's serial number as text ("117"): the start of every proposed file name.
    virtual QString instrumentSerial() const = 0;

    // The hourglass: while it shows, the window is busy with the instrument and a transfer must not start.
    virtual bool pointerBusy() const = 0;
    virtual void setPointerBusy(bool busy) = 0;
    // The worker timer that talks to the instrument between user actions; off for the whole batch.
    virtual void setWorkerTimerRunning(bool running) = 0;

    // The words of the save prompt "Save event 0012 as :".
    virtual QString saveEventText() const = 0;
    virtual QString asText() const = 0;

    virtual void repaintMainWindow() = 0;
};
