#include "viewer/ppvzx/peaks.h"

#include "platform/ui.h"
#include "platform/vb.h"
#include "platform/vberror.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/sampledata.h"

#include <algorithm>
#include <new>

namespace extraGraph_ {

namespace {

// A sample that is not a number has no sign: like a zero it belongs to no half cycle.
int sign(float v)
{
    return (v > 0) - (v < 0);
}

// n slots, each replaced only by a larger peak. The smallest slot is kept at hand, so a peak that does not
// beat it costs one comparison.
class SlotStore {
public:
    explicit SlotStore(PeakLists& lists) : lists_(lists) { findSmallest(); }

    void offer(double peak, double frequency)
    {
        if (lists_.highAmps.empty() || !(peak > lists_.highAmps[smallest_]))
            return;
        lists_.highAmps[smallest_] = peak;
        lists_.highAmpFrqs[smallest_] = frequency;
        findSmallest();
    }

private:
    void findSmallest()
    {
        smallest_ = 0;
        for (std::size_t k = 1; k < lists_.highAmps.size(); ++k)
            if (lists_.highAmps[k] < lists_.highAmps[smallest_])
                smallest_ = k;
    }

    PeakLists& lists_;
    std::size_t smallest_ = 0;
};

// Index of the end of the run that starts at i: the first sample at or after i whose sign is not sg, or n.
// Its largest magnitude goes to peak. Split by sign so the loop is one comparison and one max per sample.
std::size_t runEnd(const float* x, std::size_t i, std::size_t n, int sg, float& peak)
{
    if (sg > 0) {
        float hi = peak;
        for (; i < n && x[i] > 0; ++i)
            hi = std::max(hi, x[i]);
        peak = hi;
    } else {
        float lo = -peak;
        for (; i < n && x[i] < 0; ++i)
            lo = std::min(lo, x[i]);
        peak = -lo;
    }
    return i;
}

template <class Store>
void scanHalfCycles(std::span<const float> x, double dt, double unitFactor, Store&& store)
{
    const std::size_t n = x.size();
    if (n < 2)
        return;  // no event loaded, or one sample: nothing to read
    const float* s = x.data();

    // The first run is partial: skip it.
    std::size_t i = 1;
    const int first = sign(s[0]);
    while (i < n && sign(s[i]) == first)
        ++i;
    if (i >= n)
        return;
    if (sign(s[i]) != 0)
        --i;  // the last sample before the first whole half cycle

    // Afterwards s[i + 1] starts a run; false at the end of the record.
    const auto skipZeros = [&] {
        while (sign(s[i]) == 0) {
            if (i + 1 >= n)
                return false;
            if (sign(s[i + 1]) != 0)
                break;
            ++i;
        }
        return true;
    };
    if (!skipZeros())
        return;
    for (;;) {
        if (i + 2 >= n)
            return;
        const int sg = sign(s[i + 1]);
        float peak = std::abs(s[i + 1]);
        const std::size_t j = runEnd(s, i + 2, n, sg, peak);
        if (j >= n)
            return;  // runs into the end of the record
        store(double(peak) * unitFactor, sampleData::halfWaveFrq(x, std::int32_t(i), std::int32_t(j), dt));
        i = sign(s[j]) != 0 ? j - 1 : j;
        if (!skipZeros())
            return;
    }
}

}  // namespace

PeakCount PeakCount::fromEntry(const QString& text, bool lastEntry)
{
    if (lastEntry)
        return every();
    // The list offers "16"; a number no list of slots could hold counts as none rather than overflowing.
    const double n = vb::val(text);
    return count(n >= 0 && n <= 1e6 ? int(n) : 0);
}

void collectHalfCyclePeaks(std::span<const float> x, double dt, double unitFactor, PeakCount count, PeakLists& lists)
{
    if (count.all) {
        scanHalfCycles(x, dt, unitFactor, [&](double peak, double frequency) {
            lists.highAmps.push_back(peak);
            lists.highAmpFrqs.push_back(frequency);
        });
        return;
    }
    const std::size_t n = std::size_t(count.n);
    if (lists.highAmps.size() != n || lists.highAmpFrqs.size() != n) {
        lists.highAmps.assign(n, 0.0);
        lists.highAmpFrqs.assign(n, 0.0);
    }
    SlotStore store(lists);
    scanHalfCycles(x, dt, unitFactor, [&](double peak, double frequency) { store.offer(peak, frequency); });
}

void calchighamps(int ch, PeakCount count)
{
    try {
        if (ch < 0 || ch > 3)
            throw vb::Error(vb::errSubscript);
        const EventData& ev = eventData;
        const std::int32_t n = std::max<std::int32_t>(ev.nSamplesPerChannel, 0);
        if (ev.samples.size() < 4 * std::size_t(n))
            throw vb::Error(vb::errSubscript);
        const double factor = ev.chInfo[std::size_t(ch)].unit == unitIps ? ipsToMmPerS : 1.0;
        const std::span<const float> x(ev.samples.data() + std::size_t(ch) * std::size_t(n), std::size_t(n));
        collectHalfCyclePeaks(x, ev.dt, factor, count, state().peaks[std::size_t(ch)]);
    } catch (const vb::Error& e) {
        ui::message(QStringLiteral("calchighampserror %1\r\n%2").arg(e.number()).arg(e.description()));
    } catch (const std::bad_alloc&) {
        ui::message(QStringLiteral("calchighampserror %1\r\n%2")
                        .arg(vb::errOutOfMemory)
                        .arg(vb::errorDescription(vb::errOutOfMemory)));
    }
}

bool collectPeaks(PeakCount count)
{
    if (count.all && eventData.nSamplesPerChannel > slowRunSamples &&
        ui::ask(QStringLiteral("This operation might be slow. Do you want to continue?"), QStringLiteral("Continue?"),
                ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
        return false;
    for (int ch = 0; ch < 4; ++ch) {
        PeakLists& lists = state().peaks[std::size_t(ch)];
        const std::size_t n = count.all ? 0 : std::size_t(count.n);
        lists.highAmps.assign(n, 0.0);
        lists.highAmpFrqs.assign(n, 0.0);
        calchighamps(ch, count);
    }
    return true;
}

}  // namespace extraGraph_
