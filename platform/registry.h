#pragma once
// The registry store: the small key/value tree that stands in for the Windows registry (installed modems,
// file-type associations). Keys nest below three roots and keep their subkeys in creation order; names match
// without regard to case. Values are strings, 32-bit numbers or raw bytes.
//
// The store is one text file in the user's config folder ("registry.reg", path overridable), in the layout of
// a registry export:
//     [HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Class\Modem\0000]
//     "Model"="Standard 56000 bps Modem"
//     "DeviceType"=hex:01
//     "Speed"=dword:0000e100
//     @="default value"
// The file is read again whenever it changed on disk, and every change is written back at once (atomically).
// A missing file is an empty store.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace registry {

using Handle = std::uint32_t;

// Root keys, with the numbers Windows gives them.
constexpr Handle HKEY_CLASSES_ROOT = 0x80000000u;
constexpr Handle HKEY_CURRENT_USER = 0x80000001u;
constexpr Handle HKEY_LOCAL_MACHINE = 0x80000002u;

constexpr std::uint32_t KEY_READ = 0x20019;

// Keys nest at most this many levels below a root, as in the Windows registry. A store file with deeper keys
// is read without them and says so once; while it holds them every change answers WriteFault and the file
// is left as it is. createKey refuses a deeper key with InvalidParameter.
constexpr int MaxKeyDepth = 512;

// Result codes, with the numbers Windows gives them.
enum Result : long {
    Success = 0,
    FileNotFound = 2,  // no such key or value
    AccessDenied = 5,
    InvalidHandle = 6,
    WriteFault = 29,        // the store file could not be written
    InvalidParameter = 87,  // a key nested deeper than MaxKeyDepth
    MoreData = 234,         // a buffer was too small for the value
    NoMoreItems = 259,      // enumeration past the last subkey
};

// Value types, with the numbers Windows gives them.
enum Type : std::uint32_t { REG_NONE = 0, REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

long openKey(Handle root, const QString& subKey, std::uint32_t access, Handle* key);  // RegOpenKeyEx
long createKey(Handle root, const QString& subKey, Handle* key);                      // RegCreateKey
long closeKey(Handle key);                                                            // RegCloseKey
// Name of the index-th subkey (creation order), NoMoreItems past the last one.
long enumKey(Handle key, std::uint32_t index, QString* name);  // RegEnumKeyEx
// Type and raw data of a value ("" or "@" is the default value). Strings come back as their UTF-8 bytes
// followed by one terminating zero, as the Windows call reports them; numbers as 4 little-endian bytes.
long queryValue(Handle key, const QString& name, Type* type, QByteArray* data);     // RegQueryValueEx
long setValue(Handle key, const QString& name, Type type, const QByteArray& data);  // RegSetValueEx
long setString(Handle key, const QString& name, const QString& value);              // REG_SZ
long setDword(Handle key, const QString& name, std::uint32_t value);                // REG_DWORD
long deleteValue(Handle key, const QString& name);
// Deletes a key that has no subkeys, as RegDeleteKey does (AccessDenied when it has some).
long deleteKey(Handle root, const QString& subKey);

// The store file. Setting the path drops every open handle and reads the new file on the next call.
QString storePath();  // default: paths::userConfigFolder() + "/registry.reg"
void setStorePath(const QString& path);

}  // namespace registry
