#include "platform/fftthis.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

// Beyond this the line count would not fit the caller's 32-bit M, and the buffers would take gigabytes.
constexpr std::int64_t maxLength = std::int64_t(1) << 30;
// Spare buffer pairs kept for the next transforms: one per transform alive at a time in practice, and one more.
constexpr std::size_t sparesKept = 2;

struct PlanDeleter {
    void operator()(fftw_plan_s* plan) const { fftw_destroy_plan(plan); }
};
struct BufferDeleter {
    void operator()(void* p) const { fftw_free(p); }
};
using Plan = std::unique_ptr<fftw_plan_s, PlanDeleter>;

// A real input buffer and a complex output buffer for transforms of up to `length` points. Plans run on any
// such pair through FFTW's new-array interface, which needs only the alignment fftw_alloc gives.
struct Buffers {
    std::unique_ptr<double, BufferDeleter> real;
    std::unique_ptr<fftw_complex, BufferDeleter> complex;
    std::int64_t length = 0;
};

// What the transforms keep between calls. Used from the program's one thread only, so without a lock; nothing
// stays borrowed across a call into the layer, and a transform that lives while another starts has buffers of
// its own.
class Layer {
public:
    // Buffers for `length` points: the smallest spare that holds them, else new ones; none without memory.
    Buffers borrow(std::int64_t length)
    {
        auto best = spares_.end();
        for (auto s = spares_.begin(); s != spares_.end(); ++s)
            if (s->length >= length && (best == spares_.end() || s->length < best->length))
                best = s;
        if (best != spares_.end()) {
            Buffers taken = std::move(*best);
            spares_.erase(best);
            return taken;
        }
        Buffers fresh;
        fresh.real.reset(fftw_alloc_real(std::size_t(length)));
        fresh.complex.reset(fftw_alloc_complex(std::size_t(length / 2 + 1)));
        if (!fresh.real || !fresh.complex)
            return {};
        fresh.length = length;
        return fresh;
    }

    // Kept for the next transforms; beyond the spares kept, the smallest goes.
    void giveBack(Buffers buffers)
    {
        if (!buffers.real)
            return;
        spares_.push_back(std::move(buffers));
        if (spares_.size() > sparesKept)
            spares_.erase(std::min_element(spares_.begin(), spares_.end(),
                                           [](const Buffers& a, const Buffers& b) { return a.length < b.length; }));
    }

    // The plan for `length` points, made on the given buffers the first time; nullptr when FFTW makes none.
    fftw_plan planFor(std::int64_t length, double* real, fftw_complex* complex)
    {
        auto found = plans_.find(length);
        if (found != plans_.end())
            return found->second.get();
        // FFTW_ESTIMATE neither takes long nor touches the buffers while planning.
        Plan plan(fftw_plan_dft_r2c_1d(int(length), real, complex, FFTW_ESTIMATE));
        if (!plan)
            return nullptr;
        return plans_.emplace(length, std::move(plan)).first->second.get();
    }

    void release()
    {
        plans_.clear();
        spares_.clear();
    }

    std::uint64_t executions = 0;
    fftlayer::FailureInjector failureInjector;

private:
    std::map<std::int64_t, Plan> plans_;
    std::vector<Buffers> spares_;
};

Layer& layer()
{
    static Layer instance;
    return instance;
}

// The pair a transform borrowed, handed back: its pointers and length are all the transform keeps of it.
Buffers adopt(double* real, std::complex<double>* complex, std::int64_t length)
{
    Buffers buffers;
    buffers.real.reset(real);
    buffers.complex.reset(reinterpret_cast<fftw_complex*>(complex));
    buffers.length = length;
    return buffers;
}

}  // namespace

std::int32_t fftthis(const double* in, std::int32_t n, double* out, std::int32_t& M)
{
    M = 0;
    if (n < 1 || !in || !out)
        return M;
    fftlayer::Transform transform(n);
    const std::int32_t lines = transform.lines();
    if (lines == 0)
        return M;
    std::memcpy(transform.input(), in, std::size_t(n) * sizeof(double));
    // Lines 0..M-1; the Nyquist line M is not handed out, so M <= n and out never overflows.
    const std::span<const std::complex<double>> c = transform.run();
    for (std::int32_t i = 0; i < lines; ++i)
        out[i] = fftlayer::magnitude(c[std::size_t(i)], lines);
    M = lines;
    return M;
}

namespace fftlayer {

Transform::Transform(std::int32_t n) : n_(n)
{
    if (n < 1)
        return;
    Layer& l = layer();
    if (l.failureInjector && l.failureInjector(n))
        return;
    std::int64_t length = 2;
    while (length < n)
        length *= 2;
    if (length > maxLength)
        return;
    Buffers buffers = l.borrow(length);
    if (!buffers.real)
        return;
    if (!l.planFor(length, buffers.real.get(), buffers.complex.get())) {
        l.giveBack(std::move(buffers));
        return;
    }
    lines_ = std::int32_t(length / 2);
    capacity_ = buffers.length;
    input_ = buffers.real.release();
    // FFTW's complex is two doubles, as std::complex<double> is laid out.
    output_ = reinterpret_cast<std::complex<double>*>(buffers.complex.release());
}

Transform::~Transform()
{
    if (input_)
        layer().giveBack(adopt(input_, output_, capacity_));
}

std::span<const std::complex<double>> Transform::run()
{
    if (lines_ == 0 || ran_)
        return {};
    ran_ = true;
    const std::int64_t length = 2 * std::int64_t(lines_);
    std::fill(input_ + n_, input_ + length, 0.0);
    fftw_complex* output = reinterpret_cast<fftw_complex*>(output_);
    // Looked up now, not kept: releaseAll may have dropped the plans since the constructor.
    const fftw_plan plan = layer().planFor(length, input_, output);
    if (!plan)
        return {};
    fftw_execute_dft_r2c(plan, input_, output);
    ++layer().executions;
    return {output_, std::size_t(lines_) + 1};
}

std::uint64_t executionCount()
{
    return layer().executions;
}

void releaseAll()
{
    layer().release();
}

void setFailureInjector(FailureInjector injector)
{
    layer().failureInjector = std::move(injector);
}

}  // namespace fftlayer
