#pragma once
// The instrument database: a keyed, ordered collection of instruments with one current instrument, kept in
// "Instruments.ini" in the program folder. Indexes are 1-based. The collection key of an instrument is "Sub"
// followed by its serial number.
//
// Lookups by serial number look for the exact text first and then compare the texts as numbers, so "0030"
// finds 30 while "0100" and "100" stay two instruments. Insertion with the save flag keeps text order.
// Every public operation traps its errors, reports them to ErrorHandler::CheckError ("Instruments.Remove",
// ...) and returns its default result.
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "comm/instruments/clsinifile.h"
#include "comm/instruments/instrument.h"

class Instruments {
public:
    using InstrumentPtr = std::shared_ptr<Instrument>;

    Instruments() = default;
    ~Instruments();
    Instruments(const Instruments&) = delete;
    Instruments& operator=(const Instruments&) = delete;

    // Adds the instrument and makes it current; with `save`, in serial-number text order and with the file
    // rewritten. Returns its index, -1 for no instrument, 0 when the key is already taken.
    int Add(const InstrumentPtr& instrument, const QString& key, bool save);
    void ClearCollection();
    std::int32_t Count() const;
    InstrumentPtr Create() const;
    InstrumentPtr Current() const;
    // Makes `instrument` current when an entry with its serial number exists; otherwise none is current.
    void setCurrent(const InstrumentPtr& instrument);
    void FileWrite();
    void Free();
    std::int32_t IndexOfSerialNo(const QString& serialNo);  // -1 when absent, 0 on an error
    std::int32_t IndexOfCurrent() const;
    void setIndexOfCurrent(std::int32_t index);
    void Init();
    InstrumentPtr Item(const QString& serialNo);
    InstrumentPtr ItemByIndex(std::int32_t index) const;
    InstrumentPtr ItemBySerialNo(const QString& serialNo);
    QList<InstrumentPtr> GetInstruments() const;  // the collection, in database order
    // Moves the instrument found by serial number to `newIndex` (the end when beyond the count). It keeps its
    // place in the database whatever happens: an instrument taken out is always put back.
    void MoveSerialNoToIndex(const QString& serialNo, int newIndex);
    void Remove(std::int32_t index);
    void RemoveBySerialNo(const QString& serialNo);
    void RemoveCurrent();

    // The path of "Instruments.ini" that Init chose (empty before Init).
    const QString& filePath() const { return iniData_.FilePath; }

private:
    struct Entry {
        QString key;  // "Sub" + serial number; empty for an instrument added without a key
        InstrumentPtr instrument;
    };

    std::int32_t findSerialNo(const QString& serialNo) const;  // throws when a numeric comparison fails
    bool hasKey(const QString& key) const;
    void holdKey(const QString& key);
    void releaseKey(const QString& key);
    void removeAt(std::int32_t index);
    static QString sectionToSerialNo(const QString& header);

    clsIniFile ini_;
    IniFileData iniData_;
    std::vector<Entry> entries_;  // database order; entries_[0] is index 1
    QHash<QString, int> keys_;    // the entries' keys without regard to case, with how many hold each
    InstrumentPtr current_;
    std::int32_t currentIndex_ = 0;
};
