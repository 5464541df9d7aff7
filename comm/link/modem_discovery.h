#pragma once
// Modem discovery: the installed modems as the registry store describes them, in the layout of the
// operating system's modem class key (HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Class\<class>,
// the key whose value "Class" is "Modem", one numbered subkey per modem). The PC setup dialog lists them;
// the chosen modem's values go into the modem variables that the link set-up and the modem dialogue use.
// Only reads the store. While the search-log switch is on, the search is written to "regSearchLog.tmp" in
// the program folder.
#include "platform/registry.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>

namespace shared_modem_muck {

// The chosen modem, filled by InitModemVariables.
struct ModemVariables {
    QString ModemNumber;               // subkey name of the modem below the class key, "0000", "0001", ...
    std::uint8_t ModemDeviceType = 0;  // 99: the modem's data could not be read
    QByteArray ModemDCB;               // serial device-control block, 28 bytes; bytes 4..7 the baud rate
    QString ModemModel;                // "GSM" anywhere in it marks a GSM modem
    QString ModemPort;                 // the port the modem is attached to
    QString ModemReset;
    QString ModemForceEC;
    QString ModemCompression;
    QString ModemFlowHard;
    std::array<QString, 4> ModemSetInit;  // Settings\Init values "1".."4"
    std::array<QString, 4> ModemInit;     // Init values "1".."4"

    std::uint32_t baudRate() const;  // the DCB's little-endian baud-rate field, 0 when the DCB is short
};

struct SearchState {
    bool ModemSearchLog = false;  // write the search log
    // Message texts; init_modem_messages sets the defaults, the main window's language texts replace them.
    QString eVersionExDontExist;
    QString eModemFind;
    QString eOSUnknown;
    QString eCantFindModem;  // "Can't find modem: " followed by the modem number
    QString eKeyOpen;        // "Can't open key:" followed by the value's name and the modem number
    QString classKey;        // the modem class key once found, kept for the rest of the run
};

extern ModemVariables modem;
extern SearchState search;

void init_modem_messages();  // default texts; search log off
// The store mirrors the NT layout: this platform answers as NT.
bool is_win95();
bool is_winnt();
// The class key path below HKEY_LOCAL_MACHINE ending in "\", or empty when the store has no modem class key
// (no modems: no message, the program goes on).
QString find_modem_class_key();
// 1 and the index-th modem's subkey name; 0 past the last modem or with no class key; -1 on another error.
int enum_modems(std::int32_t index, QString& name);
// Fills `modem` for modem.ModemNumber; a failure sets ModemDeviceType = 99 and says which value failed.
void InitModemVariables();

long reg_query_string(registry::Handle key, const QString& name, QVariant& value);
int reg_find_class_key(registry::Handle root, const QString& keyPath, const QString& valueName, const QString& wanted,
                       QString& foundPath);
int reg_find_key_by_value(registry::Handle root, const QString& keyPath, const QString& valueName,
                          const QString& wanted, const QString& valueName2, QString& result);
int find_modem_port(const QString& driver);

// Program start (and between tests): empty modem variables, default messages, no class key, log off.
void resetModemState();

// The search log: program folder + "/regSearchLog.tmp".
QString searchLogFile();
void writeSearchLog(const QString& line);  // appends one line while ModemSearchLog is on

}  // namespace shared_modem_muck
