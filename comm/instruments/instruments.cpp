/*
 * Keeps the instruments as an ordered list in memory and carries them to and from the ini file.
 * Init fills the list from the sections of the file, and FileWrite rebuilds the sections from the
 * list. Three pieces of state must agree after each change: entries_ holds the order, keys_ counts
 * the collection keys in use, and current_ with currentIndex_ marks one entry. Searches by serial
 * number go through findSerialNo, which can throw, so the public callers run it inside their try
 * blocks. Init has to run first, since it sets the file path.
 */
#include "comm/instruments/instruments.h"

#include <algorithm>

#include "comm/instruments/errorhandler.h"
#include "platform/paths.h"
#include "platform/vb.h"
#include "platform/vberror.h"

namespace {

const QString kKeyPrefix = QStringLiteral("Sub");
const QString kDatapath = QStringLiteral("Datapath");
const QString kPosition = QStringLiteral("Position");
const QString kLeafFolder = QStringLiteral("LeafFolder");
// Init and FileWrite do not use this key; the phone number lives in memory, and only removeAt
// names the key, to delete it.
const QString kPhoneNumber = QStringLiteral("PhoneNumber");

constexpr int kErrKeyTaken = 457;
constexpr int kErrSerialNotFound = 40001;

// A serial number as the 32-bit number lookups compare; a text that is no number fails the lookup.
std::int32_t serialAsNumber(const QString& serialNo)
{
    // Converts in two steps so that the two failures stay apart: text that is no number is a type
    // mismatch, while a number too large for 32 bits, such as 3000000000, is an overflow. "0030"
    // and "30" both give 30.
    const std::optional<double> value = vb::cdbl(serialNo);
    if (!value)
        throw vb::Error(vb::errTypeMismatch);
    const std::optional<std::int32_t> number = vb::clng(*value);
    if (!number)
        throw vb::Error(vb::errOverflow);
    return *number;
}

}  // namespace

// Free empties the collection and the ini data in memory without writing the file, so changes not
// yet written are dropped here.
Instruments::~Instruments()
{
    Free();
}

// Returns a 1-based index from two passes, exact text and then number. With "0100" and "100"
// stored in that order, "100" gives 2 by its text, while "00100" matches no text and gives 1, the
// first entry equal to 100.
std::int32_t Instruments::findSerialNo(const QString& serialNo) const
{
    // The exact text first: "0100" must not find "100" when both are in the database.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].instrument->hasSerialNumber(serialNo))
            return std::int32_t(i + 1);
    // Converted before the loop, so a text that matches no entry and is no number throws instead
    // of giving -1, even when the collection is empty.
    const std::int32_t wanted = serialAsNumber(serialNo);
    // The stored serial numbers are converted too, one by one up to the match. The result -1
    // therefore means that each of them was a number and none was equal.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (serialAsNumber(entries_[i].instrument->SerialNumber()) == wanted)
            return std::int32_t(i + 1);
    return -1;
}

// Folds the case just as holdKey and releaseKey do; the three must stay alike, or a held key would
// not be found again.
bool Instruments::hasKey(const QString& key) const
{
    return keys_.contains(key.toCaseFolded());
}

// An empty key is not counted, so several entries without a key can stand side by side.
void Instruments::holdKey(const QString& key)
{
    if (!key.isEmpty())
        ++keys_[key.toCaseFolded()];
}

// Undoes one holdKey. The key leaves the hash when its count reaches 0, because hasKey tests only
// for presence and would take a leftover 0 for a held key.
void Instruments::releaseKey(const QString& key)
{
    if (key.isEmpty())
        return;
    const auto it = keys_.find(key.toCaseFolded());
    if (it != keys_.end() && --*it == 0)
        keys_.erase(it);
}

// Turns "[0100]" into "0100". Each bracket is tested by itself and one at most goes from each end,
// so a serial number that contains brackets keeps its inner ones.
QString Instruments::sectionToSerialNo(const QString& header)
{
    QString serial = header;
    if (serial.startsWith(u'['))
        serial.remove(0, 1);
    if (serial.endsWith(u']'))
        serial.chop(1);
    return serial;
}

// Checks the key, finds the place, inserts, makes the instrument current and then saves. The index
// is set before the saving steps, so an error trapped there still returns the place of the
// inserted instrument.
int Instruments::Add(const InstrumentPtr& instrument, const QString& key, bool save)
{
    int index = 0;
    try {
        if (!instrument)
            return -1;
        // An empty key stays empty instead of becoming plain "Sub". Such an entry skips the test
        // for a taken key, and Item passes over it.
        const QString entryKey = key.isEmpty() ? QString() : kKeyPrefix + key;
        // Tested before anything changes, so a refused instrument leaves the list, the keys and
        // the current instrument as they were.
        if (!entryKey.isEmpty() && hasKey(entryKey))
            throw vb::Error(kErrKeyTaken,
                            QStringLiteral("This key is already associated with an element of this collection"));
        // Without the save flag the instrument goes to the end, which lets Init keep the order of
        // the file.
        std::size_t position = entries_.size();
        if (save) {
            // Text order by character code: "200" goes before "25".
            const QString serial = instrument->SerialNumber();
            // Stops at the first greater serial number: "200" added to "100" and "25" gets
            // position 1 and so index 2. In a list reordered by MoveSerialNoToIndex the first
            // greater entry still decides.
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                if (entries_[i].instrument->SerialNumber().compare(serial) > 0) {
                    position = i;
                    break;
                }
            }
        }
        entries_.insert(entries_.begin() + std::ptrdiff_t(position), Entry{entryKey, instrument});
        holdKey(entryKey);
        index = int(position + 1);
        current_ = instrument;
        currentIndex_ = index;
        // The instrument must be in entries_ by now, because FileWrite builds the sections from
        // that list and gives the new one its place in the order.
        if (save) {
            QString section = instrument->SerialNumber();
            ini_.AddSection(iniData_, section);
            ini_.WriteTo(iniData_, section, kDatapath, instrument->DataPath());
            ini_.WriteTo(iniData_, section, kPosition, instrument->Position());
            ini_.WriteTo(iniData_, section, kLeafFolder, instrument->LeafFolder());
            FileWrite();
        }
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.Add"));
    }
    return index;
}

void Instruments::ClearCollection()
{
    try {
        entries_.clear();
        keys_.clear();
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.ClearCollection"));
    }
}

std::int32_t Instruments::Count() const
{
    return std::int32_t(entries_.size());
}

// The new instrument belongs to no collection until it is passed to Add.
Instruments::InstrumentPtr Instruments::Create() const
{
    return std::make_shared<Instrument>();
}

Instruments::InstrumentPtr Instruments::Current() const
{
    return current_;
}

// Clears current_ before the search, so a failed search leaves no current instrument, while
// currentIndex_ keeps its value. The object passed in becomes current_, even where the entry found
// holds another object with the same number.
void Instruments::setCurrent(const InstrumentPtr& instrument)
{
    try {
        if (!instrument)
            return;
        current_.reset();
        const std::int32_t index = findSerialNo(instrument->SerialNumber());
        if (index < 0)
            throw vb::Error(kErrSerialNotFound, QStringLiteral("Logical error. Serial number not found"));
        current_ = instrument;
        currentIndex_ = index;
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.LetCurrent"));
    }
}

// Writes the sections in the order of entries_. MoveSerialNoToIndex changes that order in memory
// only, so a caller that wants the new order on disk has to call this afterwards.
void Instruments::FileWrite()
{
    try {
        ini_.Clear(iniData_);
        for (const Entry& entry : entries_) {
            QString section = entry.instrument->SerialNumber();
            ini_.AddSection(iniData_, section);
            ini_.WriteTo(iniData_, section, kDatapath, entry.instrument->DataPath());
            ini_.WriteTo(iniData_, section, kPosition, entry.instrument->Position());
            ini_.WriteTo(iniData_, section, kLeafFolder, entry.instrument->LeafFolder());
        }
        ini_.WriteIniFile(iniData_);
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.FileWrite"));
    }
}

void Instruments::Free()
{
    try {
        ClearCollection();
        ini_.Clear(iniData_);
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.Free"));
    }
}

std::int32_t Instruments::IndexOfSerialNo(const QString& serialNo)
{
    try {
        return findSerialNo(serialNo);
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.IndexOfSerialNo"));
    }
    return 0;
}

std::int32_t Instruments::IndexOfCurrent() const
{
    return currentIndex_;
}

// An index beyond the end means the last entry: 9 with three entries becomes 3. In an empty
// collection it becomes 0, which is reported as an error and leaves no current instrument.
void Instruments::setIndexOfCurrent(std::int32_t index)
{
    try {
        currentIndex_ = std::min(index, Count());
        current_.reset();
        if (currentIndex_ < 1)
            throw vb::Error(vb::errSubscript);
        current_ = entries_[std::size_t(currentIndex_ - 1)].instrument;
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.IndexOfCurrent"));
    }
}

// Add traps its own errors, so a repeated section does not end the loop. Each successful Add also
// moves the current mark, which leaves the last instrument added as the current one.
void Instruments::Init()
{
    try {
        iniData_.FilePath = paths::programFile(QStringLiteral("Instruments.ini"));
        ini_.LoadIniFile(iniData_);
        for (std::int32_t k = 1; k <= iniData_.SectionCount; ++k) {
            InstrumentPtr instrument = Create();
            const QString header = iniData_.SectionNames[std::size_t(k)];
            instrument->setSerialNumber(sectionToSerialNo(header));
            // The values are looked up by the header with its brackets; only the serial number has
            // them removed.
            instrument->setDataPath(ini_.ReadFrom(iniData_, header, kDatapath, QString()));
            instrument->setPosition(ini_.ReadFrom(iniData_, header, kPosition, QString()));
            instrument->setLeafFolder(ini_.ReadFrom(iniData_, header, kLeafFolder, QString()));
            // A second section of the same serial number fails on the taken key; the first one stays.
            Add(instrument, instrument->SerialNumber(), false);
        }
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.Init"));
    }
}

// Compares keys without regard to case and never as numbers, so "0030" does not find "30" as
// ItemBySerialNo would. An absent key is reported as an error before the empty result returns.
Instruments::InstrumentPtr Instruments::Item(const QString& serialNo)
{
    try {
        const QString key = kKeyPrefix + serialNo;
        for (const Entry& entry : entries_)
            if (!entry.key.isEmpty() && entry.key.compare(key, Qt::CaseInsensitive) == 0)
                return entry.instrument;
        throw vb::Error(vb::errInvalidCall);
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.Item"));
    }
    return {};
}

// An index out of range gives an empty pointer and reports nothing.
Instruments::InstrumentPtr Instruments::ItemByIndex(std::int32_t index) const
{
    if (index >= 1 && index <= Count())
        return entries_[std::size_t(index - 1)].instrument;
    return {};
}

Instruments::InstrumentPtr Instruments::ItemBySerialNo(const QString& serialNo)
{
    try {
        const std::int32_t index = findSerialNo(serialNo);
        if (index > 0)
            return entries_[std::size_t(index - 1)].instrument;
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.ItemBySerialNo"));
    }
    return {};
}

// The list is new but shares the instruments, so a change made through it shows in the collection.
QList<Instruments::InstrumentPtr> Instruments::GetInstruments() const
{
    QList<InstrumentPtr> list;
    for (const Entry& entry : entries_)
        list.append(entry.instrument);
    return list;
}

void Instruments::MoveSerialNoToIndex(const QString& serialNo, int newIndex)
{
    try {
        const std::int32_t index = findSerialNo(serialNo);
        if (index < 1 || index > Count())
            return;
        if (newIndex < 1)
            throw vb::Error(vb::errInvalidCall);  // checked before anything is taken out
        Entry& entry = entries_[std::size_t(index - 1)];
        // Released before the test below; otherwise the entry's own hold would make its key look
        // taken.
        releaseKey(entry.key);
        // Back under "Sub" and its own serial number (the text asked for may be a numeric twin such as "0030"),
        // unless another entry holds that key: then under the key it had, so the instrument can never drop out
        // of the database and Item still finds it by its serial number.
        const QString ownKey = kKeyPrefix + entry.instrument->SerialNumber();
        if (!hasKey(ownKey))
            entry.key = ownKey;
        holdKey(entry.key);
        // Taken out and put back before the entry at newIndex, or at the end: only the entries between its old
        // and new place move (none when it stands there already, as in a database read in list order).
        const auto from = entries_.begin() + (index - 1);
        // Of A, B, C, D, moving index 1 to 3 rotates the first three and gives B, C, A, D; moving
        // index 4 to 2 rotates the last three and gives A, D, B, C. Either way the instrument ends
        // at newIndex.
        const auto to = entries_.begin() + (std::min(newIndex, Count()) - 1);
        if (to < from)
            std::rotate(to, from, from + 1);
        else
            std::rotate(from, from + 1, to + 1);
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.MoveSerialNoToIndex"));
    }
}

// Needs an index from 1 to Count(), which the three callers check. It edits the loaded ini data in
// place and writes it, where FileWrite would rebuild it from the list.
void Instruments::removeAt(std::int32_t index)
{
    const InstrumentPtr instrument = entries_[std::size_t(index - 1)].instrument;
    for (const QString& key : {kDatapath, kPhoneNumber, kLeafFolder}) {
        QString section = instrument->SerialNumber();
        ini_.DeleteKey(iniData_, section, key);
    }
    QString section = instrument->SerialNumber();
    ini_.DeleteSection(iniData_, section);
    // The key is read from the entry, so it has to be released before the erase.
    releaseKey(entries_[std::size_t(index - 1)].key);
    entries_.erase(entries_.begin() + (index - 1));
    // The current index stays where it was, so it now names the following instrument.
    if (currentIndex_ > Count())
        currentIndex_ = Count();
    // Taking out the last of three while it is current moves the mark to index 2; taking out the
    // only instrument leaves index 0 and no current one.
    current_ = currentIndex_ >= 1 ? entries_[std::size_t(currentIndex_ - 1)].instrument : InstrumentPtr();
    ini_.WriteIniFile(iniData_);
}

void Instruments::Remove(std::int32_t index)
{
    try {
        if (index >= 1 && index <= Count())
            removeAt(index);
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.Remove"));
    }
}

// The search may match by number, so "0030" removes "30" when no entry has the exact text. An
// absent number gives -1 and removes nothing.
void Instruments::RemoveBySerialNo(const QString& serialNo)
{
    try {
        const std::int32_t index = findSerialNo(serialNo);
        if (index >= 1 && index <= Count())
            removeAt(index);
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.RemoveBySerialNo"));
    }
}

// Goes by currentIndex_, not by current_. The index stays in place after a removal, so repeated
// calls take out the following instruments and then the ones before.
void Instruments::RemoveCurrent()
{
    try {
        if (currentIndex_ >= 1 && currentIndex_ <= Count())
            removeAt(currentIndex_);
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("Instruments.RemoveCurrent"));
    }
}
