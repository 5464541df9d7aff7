#include "viewer/analysis/engine/chainpasses.h"

#include "viewer/analysis/engine/token.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace toolbox_ {

namespace {

// The chains' entries parsed once: a resultant entry's role and group, nothing for any other entry.
struct Walk {
    std::array<std::vector<std::optional<ResultantEntry>>, 4> marks;
    std::array<std::size_t, 4> pos{};

    std::size_t count(int c) const { return marks[std::size_t(c)].size(); }
    bool finished(int c) const { return pos[std::size_t(c)] >= count(c); }
    const std::optional<ResultantEntry>& at(int c, std::size_t i) const { return marks[std::size_t(c)][i]; }
    const std::optional<ResultantEntry>& current(int c) const { return at(c, pos[std::size_t(c)]); }

    bool isSource(int c, std::size_t i, double n) const
    {
        const auto& m = at(c, i);
        return m && m->source && m->group == n;
    }
    bool isOutput(int c, std::size_t i, double n) const
    {
        const auto& m = at(c, i);
        return m && m->output && m->group == n;
    }

    bool ready(double n) const
    {
        for (int j = 0; j < 4; ++j) {
            const std::size_t p = pos[std::size_t(j)];
            for (std::size_t i = p + 1; i < count(j); ++i)
                if (isSource(j, i, n))
                    return false;
            // An output entry still ahead must be one this combination consumes; one further down would later
            // stand alone, with no inputs left.
            for (std::size_t i = p; i < count(j); ++i)
                if (isOutput(j, i, n) && !(i == p || (i == p + 1 && isSource(j, p, n))))
                    return false;
        }
        return true;
    }
};

}  // namespace

PassOutcome runPasses(const ChainSet& chains, const ApplyToken& apply)
{
    Walk walk;
    for (int c = 0; c < 4; ++c)
        for (const ChainEntry& e : chains.chains[std::size_t(c)].entries)
            walk.marks[std::size_t(c)].push_back(resultantEntry(e.token));

    for (;;) {
        // Run phase: every chain up to its next resultant entry.
        for (int c = 0; c < 4; ++c) {
            std::size_t& p = walk.pos[std::size_t(c)];
            for (; p < walk.count(c) && !walk.current(c); ++p)
                apply(chains.chains[std::size_t(c)].entries[p].token, c);
        }
        bool all = true;
        for (int c = 0; c < 4; ++c)
            all = all && walk.finished(c);
        if (all)
            return PassOutcome::finished;

        // Readiness: every unfinished chain stands at a resultant entry now.
        int finder = -1;
        double n = 0;
        for (int c = 0; c < 4 && finder < 0; ++c) {
            // A resultant entry with neither role belongs to no combination: its chain stands there for good.
            if (walk.finished(c) || !(walk.current(c)->source || walk.current(c)->output))
                continue;
            n = walk.current(c)->group;
            if (walk.ready(n))
                finder = c;
        }
        if (finder < 0)
            return PassOutcome::cannotSync;  // they wait on each other: another pass would change nothing

        QString token = QStringLiteral("6 ");
        int out = finder;
        const std::array<std::size_t, 4> before = walk.pos;
        for (int j = 0; j < 4; ++j) {
            std::size_t& p = walk.pos[std::size_t(j)];
            if (p < walk.count(j) && walk.isSource(j, p, n)) {
                token += QString::number(j) + QLatin1Char(' ');
                ++p;
            }
            if (p < walk.count(j) && walk.isOutput(j, p, n)) {
                out = j;
                ++p;
            }
        }
        // The finder's own entry is always consumed; should a pass ever consume nothing, the next would repeat it.
        if (walk.pos == before)
            return PassOutcome::cannotSync;
        apply(token, out);
    }
}

}  // namespace toolbox_
