#include "platform/registry.h"

#include "platform/atomicfile.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace registry {
namespace {

struct Value {
    QString name;
    Type type = REG_SZ;
    QByteArray data;
};

// Subkeys and values are found by their case-folded names in tables, so a key of thousands of subkeys (a
// store kept for years) is read and walked in time proportional to its size.
struct Key {
    QString name;
    std::vector<Value> values;
    std::vector<std::unique_ptr<Key>> subkeys;  // creation order is enumeration order
    QHash<QString, Key*> subkeyByName;
    QHash<QString, std::size_t> valueByName;  // index in values

    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // Dropping a tree takes no stack per level: the subkeys are handed to a list first.
    ~Key() { dropSubkeys(); }
    void dropSubkeys()
    {
        std::vector<std::unique_ptr<Key>> pending = std::move(subkeys);
        subkeys.clear();
        subkeyByName.clear();
        while (!pending.empty()) {
            std::unique_ptr<Key> k = std::move(pending.back());
            pending.pop_back();
            for (auto& c : k->subkeys)
                pending.push_back(std::move(c));
            k->subkeys.clear();
        }
    }

    Key* child(const QString& n) const { return subkeyByName.value(n.toCaseFolded()); }
    Key* addChild(const QString& n)
    {
        auto k = std::make_unique<Key>();
        k->name = n;
        Key* added = k.get();
        subkeys.push_back(std::move(k));
        subkeyByName.insert(n.toCaseFolded(), added);
        return added;
    }
    // Removes the subkey of that name: false when there is none.
    bool removeChild(const QString& n)
    {
        Key* k = subkeyByName.take(n.toCaseFolded());
        if (!k)
            return false;
        subkeys.erase(std::find_if(subkeys.begin(), subkeys.end(), [&](const auto& c) { return c.get() == k; }));
        return true;
    }

    Value* value(const QString& n)
    {
        const auto it = valueByName.constFind(n.toCaseFolded());
        return it == valueByName.cend() ? nullptr : &values[*it];
    }
    // Replaces the value of that name, or adds it at the end.
    void setValue(const Value& v)
    {
        if (Value* old = value(v.name)) {
            *old = v;
            return;
        }
        valueByName.insert(v.name.toCaseFolded(), values.size());
        values.push_back(v);
    }
    bool removeValue(const QString& n)
    {
        const auto it = valueByName.constFind(n.toCaseFolded());
        if (it == valueByName.cend())
            return false;
        values.erase(values.begin() + std::ptrdiff_t(*it));
        valueByName.clear();
        for (std::size_t i = 0; i < values.size(); ++i)
            valueByName.insert(values[i].name.toCaseFolded(), i);
        return true;
    }
};

struct RootName {
    Handle handle;
    const char* name;
    const char* shortName;
};
constexpr RootName rootNames[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM"},
};

struct Store {
    QString path;
    bool pathSet = false;
    bool loaded = false;
    QString loadedPath;
    QDateTime loadedTime;
    qint64 loadedSize = -1;
    bool loadedExists = false;
    Key roots[3];
    // The file on disk holds keys nested deeper than MaxKeyDepth: they were not read, so writing the tree
    // back would lose them. Changes are refused until the file changes.
    bool fileRefused = false;
    QString refusalShownFor;  // the file state whose refusal was last reported, so it is said once
    // An open handle remembers the key's path, so it stays valid when the file is read again.
    QHash<Handle, QStringList> handles;
    Handle nextHandle = 1;
};

Store& store()
{
    static Store s;
    return s;
}

int rootIndex(Handle h)
{
    for (int i = 0; i < 3; ++i)
        if (rootNames[i].handle == h)
            return i;
    return -1;
}

QStringList splitPath(const QString& subKey)
{
    QStringList parts;
    for (const QString& p : subKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts << p;
    return parts;
}

QString quoted(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

// Reads a quoted text starting at pos (at the opening quote); pos ends after the closing quote.
bool unquote(const QString& line, int& pos, QString* out)
{
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return false;
    ++pos;
    out->clear();
    while (pos < line.size()) {
        QChar c = line[pos++];
        if (c == QLatin1Char('\\') && pos < line.size())
            c = line[pos++];
        else if (c == QLatin1Char('"'))
            return true;
        *out += c;
    }
    return false;
}

QByteArray stringData(const QString& s)
{
    return s.toUtf8() + QByteArray(1, '\0');
}

QByteArray dwordData(std::uint32_t v)
{
    QByteArray d(4, '\0');
    for (int i = 0; i < 4; ++i)
        d[i] = char((v >> (8 * i)) & 0xFF);
    return d;
}

void clearRoots(Store& s)
{
    for (Key& r : s.roots) {
        r.values.clear();
        r.valueByName.clear();
        r.dropSubkeys();
    }
    s.fileRefused = false;
}

Key* createPath(Key* k, const QStringList& parts)
{
    for (const QString& p : parts) {
        Key* c = k->child(p);
        k = c ? c : k->addChild(p);
    }
    return k;
}

void parse(Store& s, const QString& text)
{
    clearRoots(s);
    Key* current = nullptr;
    // Line by line through the text: no list of all its lines (a damaged file may hold millions).
    for (qsizetype begin = 0, end = 0; begin < text.size(); begin = end + 1) {
        end = text.indexOf(QLatin1Char('\n'), begin);
        if (end < 0)
            end = text.size();
        const QString line = QStringView(text).sliced(begin, end - begin).trimmed().toString();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            QStringList parts = splitPath(line.mid(1, line.size() - 2));
            current = nullptr;
            if (parts.isEmpty())
                continue;
            if (parts.size() - 1 > MaxKeyDepth) {
                s.fileRefused = true;  // this key and its values are not read
                continue;
            }
            const QString root = parts.takeFirst();
            for (int i = 0; i < 3; ++i)
                if (root.compare(QLatin1String(rootNames[i].name), Qt::CaseInsensitive) == 0 ||
                    root.compare(QLatin1String(rootNames[i].shortName), Qt::CaseInsensitive) == 0)
                    current = createPath(&s.roots[i], parts);
            continue;
        }
        if (!current)
            continue;  // values of an unknown root, or before the first key
        Value v;
        int pos = 0;
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (!unquote(line, pos, &v.name)) {
            continue;
        }
        if (pos >= line.size() || line[pos] != QLatin1Char('='))
            continue;
        ++pos;
        const QString rest = line.mid(pos);
        if (rest.startsWith(QLatin1Char('"'))) {
            QString text;
            int p = 0;
            if (!unquote(rest, p, &text))
                continue;
            v.type = REG_SZ;
            v.data = stringData(text);
        } else if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            bool ok = false;
            const std::uint32_t n = rest.mid(6).trimmed().toUInt(&ok, 16);
            if (!ok)
                continue;
            v.type = REG_DWORD;
            v.data = dwordData(n);
        } else if (rest.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
            v.type = REG_BINARY;
            bool ok = true;
            for (const QString& b : rest.mid(4).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const uint byte = b.trimmed().toUInt(&ok, 16);
                if (!ok || byte > 0xFF)
                    break;
                v.data.append(char(byte));
            }
            if (!ok)
                continue;
        } else {
            continue;
        }
        current->setValue(v);
    }
}

void writeValues(QString& out, const Key& k)
{
    for (const Value& v : k.values) {
        out += v.name.isEmpty() ? QStringLiteral("@") : quoted(v.name);
        out += QLatin1Char('=');
        switch (v.type) {
        case REG_SZ: {
            QByteArray d = v.data;
            if (d.endsWith('\0'))
                d.chop(1);
            out += quoted(QString::fromUtf8(d));
            break;
        }
        case REG_DWORD: {
            std::uint32_t n = 0;
            for (int i = 0; i < 4 && i < v.data.size(); ++i)
                n |= std::uint32_t(std::uint8_t(v.data[i])) << (8 * i);
            out += QStringLiteral("dword:%1").arg(n, 8, 16, QLatin1Char('0'));
            break;
        }
        default: {
            QStringList bytes;
            for (char c : v.data)
                bytes << QStringLiteral("%1").arg(uint(std::uint8_t(c)), 2, 16, QLatin1Char('0'));
            out += QLatin1String("hex:") + bytes.join(QLatin1Char(','));
            break;
        }
        }
        out += QLatin1String("\r\n");
    }
}

// Writes a key and everything below it, parents before children in creation order. A list of pending keys
// stands in for recursion, so a deep tree takes no stack per level.
void writeKey(QString& out, const QString& path, const Key& top)
{
    std::vector<std::pair<QString, const Key*>> pending{{path, &top}};
    while (!pending.empty()) {
        auto [keyPath, k] = std::move(pending.back());
        pending.pop_back();
        out += QLatin1Char('[') + keyPath + QLatin1String("]\r\n");
        writeValues(out, *k);
        out += QLatin1String("\r\n");
        for (auto c = k->subkeys.rbegin(); c != k->subkeys.rend(); ++c)
            pending.emplace_back(keyPath + QLatin1Char('\\') + (*c)->name, c->get());
    }
}

QString resolvedPath(Store& s)
{
    if (!s.pathSet)
        return paths::userConfigFolder() + QStringLiteral("/registry.reg");
    return s.path;
}

void noteFileState(Store& s)
{
    s.loadedPath = resolvedPath(s);
    const QFileInfo fi(s.loadedPath);
    s.loadedExists = fi.exists();
    s.loadedTime = s.loadedExists ? fi.lastModified() : QDateTime();
    s.loadedSize = s.loadedExists ? fi.size() : -1;
}

// Reads the file again when it changed on disk since we last read or wrote it.
void refresh(Store& s)
{
    const QFileInfo fi(resolvedPath(s));
    if (s.loaded && s.loadedPath == resolvedPath(s) && fi.exists() == s.loadedExists &&
        (!fi.exists() || (fi.lastModified() == s.loadedTime && fi.size() == s.loadedSize)))
        return;
    QFile f(resolvedPath(s));
    if (f.open(QIODevice::ReadOnly))
        parse(s, QString::fromUtf8(f.readAll()));
    else
        clearRoots(s);
    s.loaded = true;
    noteFileState(s);
    if (s.fileRefused) {
        const QString state = s.loadedPath + QLatin1Char('|') + s.loadedTime.toString(Qt::ISODateWithMs) +
                              QLatin1Char('|') + QString::number(s.loadedSize);
        if (state != s.refusalShownFor) {
            s.refusalShownFor = state;
            ui::message(QStringLiteral("The registry store \"%1\" holds keys nested deeper than %2 levels. They were "
                                       "not read, and the store is not changed while the file holds them.")
                            .arg(QDir::toNativeSeparators(s.loadedPath))
                            .arg(MaxKeyDepth),
                        QStringLiteral("Registry store"), ui::Icon::Exclamation);
        }
    }
}

long save(Store& s)
{
    if (s.fileRefused) {
        s.loaded = false;  // the change stays unwritten: read the file again on the next call
        return WriteFault;
    }
    QString out = QStringLiteral("; Tellurix registry store\r\n\r\n");
    for (int i = 0; i < 3; ++i) {
        const Key& r = s.roots[i];
        if (!r.values.empty())
            writeKey(out, QLatin1String(rootNames[i].name), r);
        else
            for (const auto& c : r.subkeys)
                writeKey(out, QLatin1String(rootNames[i].name) + QLatin1Char('\\') + c->name, *c);
    }
    // A fresh account has no config folder yet: the store's first write makes it.
    const QString path = resolvedPath(s);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!atomicfile::write(path, out.toUtf8())) {
        s.loaded = false;  // the change did not reach the file: read the file again on the next call
        return WriteFault;
    }
    noteFileState(s);
    return Success;
}

// The key a handle names, or nullptr when the handle is unknown or its key is gone.
Key* resolve(Store& s, Handle h, bool* known = nullptr)
{
    QStringList parts;
    int root = rootIndex(h);
    if (root < 0) {
        auto it = s.handles.constFind(h);
        if (it == s.handles.constEnd()) {
            if (known)
                *known = false;
            return nullptr;
        }
        parts = *it;
        root = rootIndex(parts.takeFirst().toUInt());
    }
    if (known)
        *known = true;
    Key* k = &s.roots[root];
    for (const QString& p : parts) {
        k = k->child(p);
        if (!k)
            return nullptr;
    }
    return k;
}

QStringList handlePath(Store& s, Handle h)
{
    if (rootIndex(h) >= 0)
        return {QString::number(h)};
    return s.handles.value(h);
}

Handle newHandle(Store& s, QStringList path)
{
    const Handle h = s.nextHandle++;
    s.handles.insert(h, path);
    return h;
}

// The key a handle names in the store as the file holds it now: InvalidHandle for a handle that was never
// opened or is closed, FileNotFound when its key is gone.
long openedKey(Handle h, Key** key)
{
    Store& s = store();
    refresh(s);
    bool known = false;
    *key = resolve(s, h, &known);
    if (!known)
        return InvalidHandle;
    return *key ? Success : FileNotFound;
}

// "@" names a key's default value, as the empty name does.
QString valueName(const QString& name)
{
    return name == QLatin1String("@") ? QString() : name;
}

}  // namespace

long openKey(Handle root, const QString& subKey, std::uint32_t /*access*/, Handle* key)
{
    Key* base = nullptr;
    if (const long r = openedKey(root, &base); r != Success)
        return r;
    Store& s = store();
    const QStringList parts = splitPath(subKey);
    Key* k = base;
    for (const QString& p : parts) {
        k = k->child(p);
        if (!k)
            return FileNotFound;
    }
    if (key)
        *key = newHandle(s, handlePath(s, root) + parts);
    return Success;
}

long createKey(Handle root, const QString& subKey, Handle* key)
{
    Key* base = nullptr;
    if (const long r = openedKey(root, &base); r != Success)
        return r;
    Store& s = store();
    const QStringList parts = splitPath(subKey);
    if (handlePath(s, root).size() - 1 + parts.size() > MaxKeyDepth)
        return InvalidParameter;
    bool existed = true;
    Key* k = base;
    for (const QString& p : parts) {
        Key* c = k->child(p);
        if (!c) {
            existed = false;
            break;
        }
        k = c;
    }
    if (!existed) {
        createPath(base, parts);
        if (const long r = save(s); r != Success)
            return r;
    }
    if (key)
        *key = newHandle(s, handlePath(s, root) + parts);
    return Success;
}

long closeKey(Handle key)
{
    if (rootIndex(key) >= 0)
        return Success;
    return store().handles.remove(key) ? Success : InvalidHandle;
}

long enumKey(Handle key, std::uint32_t index, QString* name)
{
    Key* k = nullptr;
    if (const long r = openedKey(key, &k); r != Success)
        return r;
    if (index >= k->subkeys.size())
        return NoMoreItems;
    if (name)
        *name = k->subkeys[index]->name;
    return Success;
}

long queryValue(Handle key, const QString& name, Type* type, QByteArray* data)
{
    Key* k = nullptr;
    if (const long r = openedKey(key, &k); r != Success)
        return r;
    const Value* v = k->value(valueName(name));
    if (!v)
        return FileNotFound;
    if (type)
        *type = v->type;
    if (data)
        *data = v->data;
    return Success;
}

long setValue(Handle key, const QString& name, Type type, const QByteArray& data)
{
    Key* k = nullptr;
    if (const long r = openedKey(key, &k); r != Success)
        return r;
    Store& s = store();
    const QString n = valueName(name);
    QByteArray d = data;
    if (type == REG_SZ && !d.endsWith('\0'))
        d.append('\0');
    k->setValue({n, type, d});
    return save(s);
}

long setString(Handle key, const QString& name, const QString& value)
{
    return setValue(key, name, REG_SZ, stringData(value));
}

long setDword(Handle key, const QString& name, std::uint32_t value)
{
    return setValue(key, name, REG_DWORD, dwordData(value));
}

long deleteValue(Handle key, const QString& name)
{
    Key* k = nullptr;
    if (const long r = openedKey(key, &k); r != Success)
        return r;
    Store& s = store();
    if (!k->removeValue(valueName(name)))
        return FileNotFound;
    return save(s);
}

long deleteKey(Handle root, const QString& subKey)
{
    Key* parent = nullptr;
    if (const long r = openedKey(root, &parent); r != Success)
        return r;
    Store& s = store();
    QStringList parts = splitPath(subKey);
    if (parts.isEmpty())
        return FileNotFound;
    const QString last = parts.takeLast();
    for (const QString& p : parts) {
        parent = parent->child(p);
        if (!parent)
            return FileNotFound;
    }
    const Key* k = parent->child(last);
    if (!k)
        return FileNotFound;
    if (!k->subkeys.empty())
        return AccessDenied;
    parent->removeChild(last);
    return save(s);
}

QString storePath()
{
    return resolvedPath(store());
}

void setStorePath(const QString& path)
{
    Store& s = store();
    s.path = path;
    s.pathSet = !path.isEmpty();
    s.loaded = false;
    s.handles.clear();
    clearRoots(s);
}

}  // namespace registry
