#pragma once
// Names matched without regard to case, each character case-folded on its own (the rule of profile files and
// the registry store), and a table of them kept as positions in the text they were read from: a file of
// hundreds of thousands of section or key names costs a few words a name, not a string each, and finding one
// takes the same time however many there are.
#include <QStringView>
#include <QtGlobal>
#include <cstddef>
#include <vector>

namespace foldednames {

// The same name without regard to case.
bool same(QStringView a, QStringView b);
// A hash of the folded name, seeded once per process, so that a hostile file cannot choose names that collide.
std::size_t hashOf(QStringView name);

// Names in groups (a section's keys are a group of their own): the first one added of each folded name
// counts. The names are read from a text the caller keeps and passes in, unchanged, to every call.
class Table {
public:
    static constexpr qsizetype npos = -1;

    // The number of the entry of `name` in `group`, or npos; hash is hashOf(name).
    qsizetype find(QStringView text, quint32 group, QStringView name, std::size_t hash) const;
    // Adds text[at, at + length) as a name of `group` unless it is there: returns the entry's number, the
    // count of entries before it, or the one found.
    qsizetype add(QStringView text, quint32 group, qsizetype at, qsizetype length, std::size_t hash);
    qsizetype size() const { return qsizetype(entries_.size()); }
    qsizetype at(qsizetype entry) const { return entries_[std::size_t(entry)].at; }
    qsizetype length(qsizetype entry) const { return entries_[std::size_t(entry)].length; }

private:
    struct Entry {
        qsizetype at;
        qsizetype length;
        quint32 group;
        quint32 hash;  // of the name and its group
    };
    static quint32 mixed(std::size_t nameHash, quint32 group);
    qsizetype findMixed(QStringView text, quint32 group, QStringView name, quint32 hash) const;
    void grow();

    std::vector<Entry> entries_;
    std::vector<quint32> slots_;  // 0: empty, else an entry's number + 1; a power of two, at most half full
};

}  // namespace foldednames
