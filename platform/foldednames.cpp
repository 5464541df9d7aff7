/*
 * Compares names by their case-folded code points and indexes them in an open-addressing hash
 * table. FoldedChars feeds both same and hashOf, so names that same calls equal also hash alike,
 * which the look-up relies on. Table stores positions and mixed hashes, not text: slots_ leads to
 * entries_, whose order never changes.
 */
#include "platform/foldednames.h"

#include <QChar>
#include <QHashFunctions>
#include <QVarLengthArray>
#include <algorithm>

namespace foldednames {

namespace {

// A text's code points, each case-folded; a lone surrogate counts as a character of its own.
class FoldedChars {
public:
    explicit FoldedChars(QStringView s) : s_(s) {}
    bool atEnd() const { return i_ >= s_.size(); }
    char32_t next()
    {
        char32_t c = s_[i_++].unicode();
        // A valid pair is joined before folding, because letters outside the 16-bit range have
        // case too.
        if (QChar::isHighSurrogate(c) && i_ < s_.size() && s_[i_].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), s_[i_++].unicode());
        return QChar::toCaseFolded(c);
    }

private:
    QStringView s_;
    qsizetype i_ = 0;
};

}  // namespace

bool same(QStringView a, QStringView b)
{
    FoldedChars x(a), y(b);
    while (!x.atEnd() && !y.atEnd())
        if (x.next() != y.next())
            return false;
    return x.atEnd() && y.atEnd();
}

std::size_t hashOf(QStringView name)
{
    QVarLengthArray<char32_t, 128> folded;
    for (FoldedChars c(name); !c.atEnd();)
        folded.append(c.next());
    return qHashBits(folded.constData(), std::size_t(folded.size()) * sizeof(char32_t), QHashSeed::globalSeed());
}

quint32 Table::mixed(std::size_t nameHash, quint32 group)
{
    // The group goes into the hash, so one key name used in many sections does not pile up in a
    // single run of slots.
    const quint64 h = quint64(nameHash) ^ (quint64(group) * 0x9E3779B97F4A7C15ull);
    return quint32(h ^ (h >> 32));
}

qsizetype Table::find(QStringView text, quint32 group, QStringView name, std::size_t hash) const
{
    return findMixed(text, group, name, mixed(hash, group));
}

qsizetype Table::findMixed(QStringView text, quint32 group, QStringView name, quint32 hash) const
{
    if (slots_.empty())
        return npos;
    const std::size_t mask = slots_.size() - 1;
    // Ends because at least half the slots are empty; hash and group are compared before the
    // costlier text.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 slot = slots_[i];
        if (slot == 0)
            return npos;
        const Entry& e = entries_[slot - 1];
        if (e.hash == hash && e.group == group && same(text.sliced(e.at, e.length), name))
            return qsizetype(slot - 1);
    }
}

qsizetype Table::add(QStringView text, quint32 group, qsizetype at, qsizetype length, std::size_t hash)
{
    const quint32 h = mixed(hash, group);
    if (const qsizetype found = findMixed(text, group, text.sliced(at, length), h); found != npos)
        return found;
    // Grown before the slot is chosen, as growing moves the slots: with 16 slots the ninth entry
    // makes 18 > 16 and gives 32.
    if (2 * (entries_.size() + 1) > slots_.size())
        grow();
    entries_.push_back({at, length, group, h});
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i] != 0)
        i = (i + 1) & mask;
    slots_[i] = quint32(entries_.size());
    return size() - 1;
}

void Table::grow()
{
    slots_.assign(std::max<std::size_t>(16, 2 * slots_.size()), 0);
    const std::size_t mask = slots_.size() - 1;
    // The stored hashes are enough to place the entries again, so the text is not needed.
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        std::size_t i = entries_[k].hash & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = quint32(k + 1);
    }
}

}  // namespace foldednames
