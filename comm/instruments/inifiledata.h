#pragma once
// The lines of one ini file with the index of its sections. The caller owns it and passes it to every
// clsIniFile operation. Arrays are 1-based: element 0 is unused, so Lines[LineCount] is the last line.
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <vector>

// A 1-based array of lines (element 0 unused and empty) kept in one text: a line costs its characters and one
// number, not a string of its own, so a damaged file of millions of short lines takes a few times its size.
// Lines hold no line breaks (the operations never store one).
class IniLines {
public:
    IniLines() { clear(); }

    std::size_t size() const { return starts_.size() - 1; }  // element 0 included
    QString operator[](std::size_t i) const { return view(i).toString(); }
    QStringView view(std::size_t i) const { return QStringView(text_).sliced(starts_[i], starts_[i + 1] - starts_[i]); }

    void set(std::size_t i, QStringView line);
    void push_back(QStringView line);
    void insert(std::size_t i, QStringView line);     // before element i
    void erase(std::size_t first, std::size_t last);  // elements first .. last - 1
    void truncate(std::size_t count);                 // keeps elements 0 .. count - 1
    void clear();                                     // element 0 alone
    void reserve(std::size_t lines) { starts_.reserve(lines + 2); }

    friend bool operator==(const IniLines& a, const IniLines& b);

private:
    void shift(std::size_t from, qsizetype by);  // moves the starts of elements from .. on

    QString text_;
    std::vector<std::uint32_t> starts_;  // where each element starts, and where the last one ends
};

// The first section of each name, found by the name's upper-case form as the operations compare names. The
// clsIniFile operations keep it with the section arrays.
class SectionIndex {
public:
    // The section whose upper-case name is upperName, or -1.
    std::int32_t find(const IniLines& names, const QString& upperName) const;
    // Section k of names, unless an earlier section has its name.
    void add(const IniLines& names, std::int32_t k);
    void rebuild(const IniLines& names, std::int32_t count);
    void clear();

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::int32_t section = 0;  // 0: empty
    };
    std::int32_t find(const IniLines& names, const QString& upperName, std::uint32_t hash) const;
    void place(Slot slot);

    std::vector<Slot> slots_;  // a power of two, at most half full
    std::size_t count_ = 0;
};

struct IniFileData {
    QString FilePath;
    std::int32_t LineCount = 0;
    IniLines Lines;  // 1..LineCount, in file order
    std::int32_t SectionCount = 0;
    IniLines SectionNames;                          // header line of each section, brackets included
    std::vector<std::int32_t> SectionStart{0};      // index in Lines of each header
    std::vector<std::int32_t> SectionLineCount{0};  // lines after the header that belong to the section
    SectionIndex Index;                             // the sections by name
};
