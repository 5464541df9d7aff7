/*
 * Finds the modem class key in the registry store, lists its subkeys and loads one modem's values
 * into `modem`. find_modem_class_key searches until it succeeds and then keeps the path in
 * `search`; enum_modems and InitModemVariables start from that path. The caller sets
 * modem.ModemNumber before InitModemVariables, which reports failure through device type 99 and
 * not through a return value. Both recursive searches walk the tree with searchSubKeys and return
 * 1 for a match, 0 for none and -1 for an unreadable key.
 */
#include "comm/link/modem_discovery.h"

#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/vb.h"

#include <QCoreApplication>
#include <QFile>

namespace shared_modem_muck {

ModemVariables modem;
SearchState search;

using namespace registry;

namespace {

constexpr int DcbSize = 28;

QString num(double v)
{
    return vb::printNumber(v);
}

void show(const QString& text)
{
    ui::message(text, QCoreApplication::applicationName());
}

// A binary value read into a buffer of `size` bytes: a longer value does not fit (MoreData), a shorter one
// fills the front of the buffer.
long queryBinary(Handle key, const QString& name, int size, QByteArray* out)
{
    Type type = REG_NONE;
    QByteArray data;
    const long r = queryValue(key, name, &type, &data);
    if (r != Success)
        return r;
    // Checked before *out is written, so the caller's buffer is untouched on every failure.
    if (data.size() > size)
        return MoreData;
    *out = data;
    // Zero padding makes the result exactly `size` bytes: a 20-byte DCB gains 8 zeros, and an
    // empty DeviceType still has a byte 0 to read.
    out->append(QByteArray(size - data.size(), '\0'));
    return Success;
}

// A missing value and a failed read both give an empty string, so this suits only values the
// caller can do without.
QString queryText(Handle key, const QString& name)
{
    QVariant v;
    if (reg_query_string(key, name, v) != 0)
        return {};
    return v.toString();
}

void readFour(const QString& subKey, const QString& prefix, std::array<QString, 4>& target, bool* opened)
{
    Handle key = 0;
    const long r = openKey(HKEY_LOCAL_MACHINE, subKey, KEY_READ, &key);
    if (opened)
        *opened = r == Success;
    // All four entries are written even when the key did not open, so no text of a previously
    // chosen modem remains.
    for (int i = 0; i < 4; ++i)
        target[std::size_t(i)] = r == Success ? queryText(key, prefix + QString::number(i + 1)) : QString();
    if (r == Success)
        closeKey(key);
}

// The search run on each subkey of keyPath in turn, the key opened afresh for each index: the first result
// that is not 0, else 0 when the subkeys run out, or -1 when the key cannot be read.
template <typename Search>
int searchSubKeys(Handle root, const QString& keyPath, Search search)
{
    for (std::uint32_t index = 0;; ++index) {
        Handle key = 0;
        if (openKey(root, keyPath, KEY_READ, &key) != Success)
            return -1;
        QString subKey;
        const long r = enumKey(key, index, &subKey);
        // Closed before the search descends, so the recursion holds no handle open at any level,
        // however deep the tree is.
        closeKey(key);
        if (r == NoMoreItems)
            return 0;
        if (r != Success)
            return -1;
        // A -1 from a subkey also counts as a result and ends the whole walk, not just that
        // branch.
        if (const int found = search(keyPath + QLatin1Char('\\') + subKey); found != 0)
            return found;
    }
}

}  // namespace

std::uint32_t ModemVariables::baudRate() const
{
    // The field occupies bytes 4 to 7, so at least 8 bytes are needed. Bytes 00 C2 01 00 combine,
    // lowest first, to 0x1C200 = 115200.
    if (ModemDCB.size() < 8)
        return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(std::uint8_t(ModemDCB[4 + i])) << (8 * i);
    return v;
}

QString searchLogFile()
{
    return paths::programFile(QStringLiteral("regSearchLog.tmp"));
}

void writeSearchLog(const QString& line)
{
    if (!search.ModemSearchLog)
        return;
    QFile f(searchLogFile());
    // The file is opened for each line and appended to, so earlier content stays; a line is
    // dropped silently when the file cannot be opened.
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(line.toUtf8() + "\r\n");
}

void init_modem_messages()
{
    search.eVersionExDontExist =
        QStringLiteral("GetVersionEx doesn't exist, assuming you don't use either win95 or winNT");
    search.eModemFind = QStringLiteral("modem find error");
    search.eOSUnknown = QStringLiteral("unknown OS");
    search.eCantFindModem = QStringLiteral("Can't find modem: ");
    search.eKeyOpen = QStringLiteral("Can't open key:");
    search.ModemSearchLog = false;
}

void resetModemState()
{
    modem = ModemVariables();
    search = SearchState();
    // Must follow the two assignments, which empty the message texts.
    init_modem_messages();
}

bool is_win95()
{
    return false;
}

bool is_winnt()
{
    return true;
}

QString find_modem_class_key()
{
    if (is_win95())
        return QStringLiteral("System\\CurrentControlSet\\Services\\Class\\Modem\\");
    if (!is_winnt()) {
        show(search.eOSUnknown);
        return {};
    }
    if (search.classKey.isEmpty()) {
        writeSearchLog(QStringLiteral("SUBKEY: search HKEY_LOCAL_MACHINE for Class = Modem"));
        QString found;
        // A store without a modem class key is the usual case here: it means no modems are installed,
        // so there is nothing to report and the program goes on.
        if (reg_find_class_key(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Class"),
                               QStringLiteral("Class"), QStringLiteral("Modem"), found) != 1)
            return {};
        // Only a successful search is remembered; after a failed one the next call walks the
        // registry again.
        search.classKey = found;
    }
    // Callers append the modem number directly, so the separator has to be part of the result.
    return search.classKey + QLatin1Char('\\');
}

long reg_query_string(Handle key, const QString& name, QVariant& value)
{
    Type type = REG_NONE;
    QByteArray data;
    const long r = queryValue(key, name, &type, &data);
    // A missing value counts as success with an empty string. Callers that need to know whether it
    // exists cannot tell from the return value.
    if (r == FileNotFound) {
        value = QString();
        return 0;
    }
    if (r != Success)
        return r;
    switch (type) {
    case REG_SZ:
        if (!data.isEmpty())
            data.chop(1);  // the terminating zero
        value = QString::fromUtf8(data);
        return 0;
    case REG_DWORD: {
        std::uint32_t n = 0;
        // Assembled lowest byte first: 2C 01 00 00 gives 300. Data shorter than four bytes leaves
        // the upper bytes zero.
        for (int i = 0; i < 4 && i < data.size(); ++i)
            n |= std::uint32_t(std::uint8_t(data[i])) << (8 * i);
        value = qlonglong(n);
        return 0;
    }
    // Other value types are refused with -1, and `value` keeps what it held.
    default: return -1;
    }
}

// Depth-first search that tests the key itself before its subkeys. foundPath is written only on a
// match, and the path is relative to root.
int reg_find_class_key(Handle root, const QString& keyPath, const QString& valueName, const QString& wanted,
                       QString& foundPath)
{
    Handle key = 0;
    const long open = openKey(root, keyPath, KEY_READ, &key);
    writeSearchLog(QStringLiteral("   open subkey = ") + keyPath + QStringLiteral("    :   open_result = ") +
                   num(open));
    // A key that may not be read counts as "not found here", so the walk goes on with its
    // siblings; the -1 below would end it.
    if (open == AccessDenied)
        return 0;
    if (open != Success)
        return -1;
    QVariant value;
    const long query = reg_query_string(key, valueName, value);
    writeSearchLog(QStringLiteral("      query_result = ") + num(query));
    if (query == 0)
        writeSearchLog(QStringLiteral("         query_value ") + valueName + QStringLiteral(" = ") + value.toString());
    if (query == 0 && value.toString() == wanted) {
        closeKey(key);
        foundPath = keyPath;
        return 1;
    }
    closeKey(key);
    return searchSubKeys(root, keyPath, [&](const QString& subKeyPath) {
        return reg_find_class_key(root, subKeyPath, valueName, wanted, foundPath);
    });
}

// Looks for a key whose valueName equals `wanted` and returns the text of valueName2 from that
// same key. `result` changes only on a match.
int reg_find_key_by_value(Handle root, const QString& keyPath, const QString& valueName, const QString& wanted,
                          const QString& valueName2, QString& result)
{
    Handle key = 0;
    if (openKey(root, keyPath, KEY_READ, &key) != Success)
        return -1;
    QVariant value;
    if (reg_query_string(key, valueName, value) == 0) {
        QString text = value.toString();
        // Only the first doubled backslash is reduced to one, so a stored Modem\\0001 compares
        // equal to Modem\0001.
        const int doubled = text.indexOf(QLatin1String("\\\\"));
        if (doubled >= 0)
            text.remove(doubled, 1);
        if (text == wanted) {
            QVariant second;
            // A matching key without valueName2 still ends the search with 1 and an empty result,
            // because a missing value reads as success. Any other read error lets the search
            // continue in the subkeys.
            if (reg_query_string(key, valueName2, second) == 0) {
                closeKey(key);
                result = second.toString();
                return 1;
            }
        }
    }
    closeKey(key);
    return searchSubKeys(root, keyPath, [&](const QString& subKeyPath) {
        return reg_find_key_by_value(root, subKeyPath, valueName, wanted, valueName2, result);
    });
}

int find_modem_port(const QString& driver)
{
    int result = 0;
    // The three narrower branches are tried before the whole of Enum. Both 0 and -1 move on to the
    // next base, so the returned code is that of the last search made.
    for (const char* base : {"Enum\\PCMCIA", "Enum\\MF", "Enum\\PCI", "Enum"}) {
        result = reg_find_key_by_value(HKEY_LOCAL_MACHINE, QLatin1String(base), QStringLiteral("Driver"), driver,
                                       QStringLiteral("PORTNAME"), modem.ModemPort);
        if (result == 1)
            break;
    }
    return result;
}

int enum_modems(std::int32_t index, QString& name)
{
    const QString classKey = find_modem_class_key();
    Handle key = 0;
    // The empty test comes first so that an empty path is never opened. No class key then looks
    // like the end of the list to a caller counting up from 0.
    if (classKey.isEmpty() || openKey(HKEY_LOCAL_MACHINE, classKey, KEY_READ, &key) != Success) {
        name.clear();
        return 0;
    }
    writeSearchLog(QStringLiteral("ENUMMODEMS: modem_index=") + num(index));
    QString subKey;
    const long r = enumKey(key, std::uint32_t(index), &subKey);
    int result;
    if (r == Success) {
        name = subKey;
        result = 1;
        writeSearchLog(QStringLiteral("      handle open result=(") + num(r) + QStringLiteral(")=SUCCESS"));
    } else if (r == NoMoreItems) {
        name.clear();
        result = 0;
        writeSearchLog(QStringLiteral("      handle open result=(") + num(r) + QStringLiteral(")=NO_MORE_ITEMS"));
    } else {
        name.clear();
        result = -1;
        writeSearchLog(QStringLiteral("      handle open result=") + num(r));
    }
    closeKey(key);
    return result;
}

// Reads the required values DeviceType, DCB and Model in that order and stops at the first
// failure, leaving the later fields as they were. The remaining values are optional, except that
// the Init key must open.
void InitModemVariables()
{
    const QString key = find_modem_class_key() + modem.ModemNumber;
    Handle handle = 0;
    const long open = openKey(HKEY_LOCAL_MACHINE, key, KEY_READ, &handle);
    if (open != Success) {
        writeSearchLog(QStringLiteral("InitModemVariables: Error opening HKEY_LOCAL_MACHINE\\") + key);
        writeSearchLog(QStringLiteral("   open-result=") + num(open));
        show(search.eCantFindModem + modem.ModemNumber);
        modem.ModemDeviceType = 99;
        return;
    }
    // Closes the handle itself, so every `return failed(...)` below leaves nothing open; it must
    // not be used once the handle has been closed.
    auto failed = [&](const QString& value, long code) {
        writeSearchLog(QStringLiteral("InitModemVariables: Error quering value for ") + value);
        writeSearchLog(QStringLiteral("   query-result=") + num(code));
        show(search.eKeyOpen + QLatin1Char(' ') + value + modem.ModemNumber);
        modem.ModemDeviceType = 99;
        closeKey(handle);
    };

    QByteArray deviceType;
    if (const long r = queryBinary(handle, QStringLiteral("DeviceType"), 1, &deviceType); r != Success)
        return failed(QStringLiteral("DeviceType"), r);
    modem.ModemDeviceType = std::uint8_t(deviceType[0]);
    QByteArray dcb;
    if (const long r = queryBinary(handle, QStringLiteral("DCB"), DcbSize, &dcb); r != Success)
        return failed(QStringLiteral("DCB"), r);
    modem.ModemDCB = dcb;
    QVariant model;
    // Fails on a read error or an unsupported type; a modem without a Model value passes with an
    // empty name.
    if (const long r = reg_query_string(handle, QStringLiteral("Model"), model); r != 0)
        return failed(QStringLiteral("Model"), r);
    modem.ModemModel = model.toString();
    modem.ModemPort = queryText(handle, QStringLiteral("AttachedTo"));
    modem.ModemReset = queryText(handle, QStringLiteral("Reset"));
    closeKey(handle);

    if (openKey(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Settings"), KEY_READ, &handle) == Success) {
        modem.ModemForceEC = queryText(handle, QStringLiteral("ErrorControl_Forced"));
        modem.ModemCompression = queryText(handle, QStringLiteral("Compression_On"));
        modem.ModemFlowHard = queryText(handle, QStringLiteral("FlowControl_Hard"));
        closeKey(handle);
    } else {
        // Without this, the settings of a modem loaded earlier would stay mixed with the new
        // one's.
        modem.ModemForceEC.clear();
        modem.ModemCompression.clear();
        modem.ModemFlowHard.clear();
    }
    // The null argument means that a missing Settings\Init key is accepted and just leaves four
    // empty strings.
    readFour(key + QStringLiteral("\\Settings\\Init"), QString(), modem.ModemSetInit, nullptr);
    bool initOpened = false;
    readFour(key + QStringLiteral("\\Init"), QString(), modem.ModemInit, &initOpened);
    // By now all other fields are filled, so device type 99 is the only sign that the data is
    // incomplete.
    if (!initOpened) {
        show(search.eKeyOpen + QStringLiteral(" Init") + modem.ModemNumber);
        modem.ModemDeviceType = 99;
    }

    // Tested after the Init check, so a modem already marked 99 skips this step.
    if (modem.ModemDeviceType == 2 || modem.ModemDeviceType == 3) {
        writeSearchLog(QStringLiteral("InitModemVariables: devtype = 2 or 3"));
        if (is_win95()) {
            writeSearchLog(QStringLiteral("   isWin95=true"));
            const int r = find_modem_port(QStringLiteral("Modem\\") + modem.ModemNumber);
            if (r != 1) {
                writeSearchLog(QStringLiteral("   seaPCMCIA(Modem\\") + modem.ModemNumber +
                               QStringLiteral(") faliure."));
                writeSearchLog(QStringLiteral("      result=") + num(r));
                modem.ModemDeviceType = 99;
            }
        } else {
            writeSearchLog(QStringLiteral("   isWin95=false"));
        }
    }
}

}  // namespace shared_modem_muck
