// fuzz-libs: tlx_platform
// fuzz-runs: 300
// fuzz-max-len: 16384
// The registry store on any file: it is read, written back by a change that is then undone, and read again;
// the second writing must give the same text as the first (the same tree), or, for a file the store refuses,
// the file must stay as it was. Keys are walked without recursion, so a deep file costs no stack here.
#include "platform/registry.h"
#include "platform/ui.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_registry: %s\n", what);
        std::abort();
    }
}

QByteArray readFile(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Writes the tree as read: a value set on a root and deleted again leaves the tree as it was.
long writeBack()
{
    const QString name = QStringLiteral("\x02 fuzz write");
    if (const long r = registry::setString(registry::HKEY_CURRENT_USER, name, QStringLiteral("x"));
        r != registry::Success)
        return r;
    return registry::deleteValue(registry::HKEY_CURRENT_USER, name);
}

// Every key below the roots, opened and enumerated through the calls the programs use.
void walk()
{
    std::vector<registry::Handle> open{registry::HKEY_CLASSES_ROOT, registry::HKEY_CURRENT_USER,
                                       registry::HKEY_LOCAL_MACHINE};
    std::size_t visited = 0;
    while (!open.empty() && visited < 4096) {
        const registry::Handle key = open.back();
        open.pop_back();
        ++visited;
        QString name;
        for (std::uint32_t i = 0; registry::enumKey(key, i, &name) == registry::Success; ++i) {
            registry::Handle sub = 0;
            check(registry::openKey(key, name, registry::KEY_READ, &sub) == registry::Success,
                  "an enumerated key does not open");
            registry::Type type = registry::REG_NONE;
            QByteArray value;
            (void)registry::queryValue(sub, QString(), &type, &value);
            open.push_back(sub);
        }
        registry::closeKey(key);
    }
    for (const registry::Handle h : open)
        registry::closeKey(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("registry.reg"));
    static ui::ScopedScript script;  // the store's refusal of a file is a message
    script->messages.clear();

    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile::remove(path);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(input) != input.size())
            return 0;
    }
    registry::setStorePath(path);
    walk();
    if (writeBack() != registry::Success) {
        check(readFile(path) == input, "a refused store file was rewritten");
        check(!script->messages.isEmpty(), "a store file was refused without a message");
        registry::setStorePath({});
        return 0;
    }
    const QByteArray first = readFile(path);
    registry::setStorePath(path);  // read the written file afresh
    walk();
    check(writeBack() == registry::Success, "a file the store wrote is refused");
    check(readFile(path) == first, "the tree changed between two writings");
    registry::setStorePath({});
    return 0;
}
