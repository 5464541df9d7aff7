/*
 * Keeps many lines in one long text with a table of start positions: line i runs from starts_[i]
 * to starts_[i + 1], so an edit changes the text and then moves the starts behind it. SectionIndex
 * hashes upper-case section names to section numbers. It holds no names itself, so callers pass
 * the list and rebuild the index when numbers change.
 */
#include "comm/instruments/inifiledata.h"

#include <QHashFunctions>
#include <algorithm>
#include <limits>

#include "platform/vberror.h"

namespace {

// The starts are 32-bit: a record holds at most 4G characters, far beyond any file that fits in memory.
void checkRoom(qsizetype size)
{
    if (size > qsizetype(std::numeric_limits<std::uint32_t>::max()))
        throw vb::Error(vb::errOutOfMemory);
}

std::uint32_t hashOf(const QString& upperName)
{
    return std::uint32_t(qHash(upperName, QHashSeed::globalSeed()));
}

}  // namespace

void IniLines::set(std::size_t i, QStringView line)
{
    const qsizetype at = starts_[i];
    const qsizetype old = qsizetype(starts_[i + 1]) - at;
    // Checked before anything changes, so a refusal leaves the lines as they were.
    checkRoom(text_.size() - old + line.size());
    text_.replace(at, old, line.data(), line.size());
    shift(i + 1, line.size() - old);
}

void IniLines::push_back(QStringView line)
{
    checkRoom(text_.size() + line.size());
    text_.append(line);
    starts_.push_back(std::uint32_t(text_.size()));
}

void IniLines::insert(std::size_t i, QStringView line)
{
    checkRoom(text_.size() + line.size());
    const std::uint32_t at = starts_[i];
    text_.insert(at, line.data(), line.size());
    starts_.insert(starts_.begin() + std::ptrdiff_t(i), at);
    shift(i + 1, line.size());
}

void IniLines::erase(std::size_t first, std::size_t last)
{
    if (first >= last)
        return;
    const std::uint32_t from = starts_[first];
    const std::uint32_t to = starts_[last];
    text_.remove(from, qsizetype(to - from));
    // The entry for last slides to first, and the shift then lowers it to from.
    starts_.erase(starts_.begin() + std::ptrdiff_t(first), starts_.begin() + std::ptrdiff_t(last));
    shift(first, -qsizetype(to - from));
}

void IniLines::truncate(std::size_t count)
{
    text_.truncate(starts_[count]);
    starts_.resize(count + 1);
}

void IniLines::clear()
{
    text_.clear();
    // Two zeros make one empty line at index 0, so the first line pushed gets number 1.
    starts_.assign(2, 0);
}

void IniLines::shift(std::size_t from, qsizetype by)
{
    if (by == 0)
        return;
    for (std::size_t k = from; k < starts_.size(); ++k)
        starts_[k] = std::uint32_t(qsizetype(starts_[k]) + by);
}

bool operator==(const IniLines& a, const IniLines& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a.view(i) != b.view(i))
            return false;
    return true;
}

std::int32_t SectionIndex::find(const IniLines& names, const QString& upperName) const
{
    return find(names, upperName, hashOf(upperName));
}

std::int32_t SectionIndex::find(const IniLines& names, const QString& upperName, std::uint32_t hash) const
{
    if (slots_.empty())
        return -1;
    // The size is 16 or a doubling of it, so the mask acts as a modulo. At least half the slots
    // stay empty, so the walk ends.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.section == 0)
            return -1;
        if (s.hash == hash && names[std::size_t(s.section)].toUpper() == upperName)
            return s.section;
    }
}

void SectionIndex::add(const IniLines& names, std::int32_t k)
{
    const QString upper = names[std::size_t(k)].toUpper();
    const std::uint32_t hash = hashOf(upper);
    // The first section of a name keeps its entry, so sections must be added in rising order.
    if (find(names, upper, hash) >= 0)
        return;
    // The ninth name gives 18 > 16 and doubles the table to 32.
    if (2 * (count_ + 1) > slots_.size()) {
        const std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(16, 2 * old.size()), Slot{});
        for (const Slot& s : old)
            if (s.section != 0)
                place(s);
    }
    place({hash, k});
    ++count_;
}

void SectionIndex::place(Slot slot)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot.hash & mask;
    while (slots_[i].section != 0)
        i = (i + 1) & mask;
    slots_[i] = slot;
}

// Emptying a single slot instead would cut off names placed beyond it, since a search stops at the
// first gap.
void SectionIndex::rebuild(const IniLines& names, std::int32_t count)
{
    clear();
    for (std::int32_t k = 1; k <= count; ++k)
        add(names, k);
}

void SectionIndex::clear()
{
    slots_.clear();
    count_ = 0;
}
