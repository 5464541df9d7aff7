#include "platform/fftthis.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Beyond this the line count would not fit the caller's 32-bit M, and the buffers would take gigabytes.
constexpr std::int64_t maxLength = std::int64_t(1) << 30;

struct PlanDeleter {
    void operator()(fftw_plan_s* plan) const { fftw_destroy_plan(plan); }
};
struct BufferDeleter {
    void operator()(void* p) const { fftw_free(p); }
};
using Plan = std::unique_ptr<fftw_plan_s, PlanDeleter>;

// One real input buffer and one complex output buffer, as large as the longest transform so far. Plans are
// executed on them through FFTW's new-array interface, which needs only the alignment fftw_alloc gives.
class Layer {
public:
    std::mutex& mutex() { return mutex_; }

    // The caller holds the mutex. 0 when no transform of n values is possible.
    std::int64_t prepare(std::int32_t n, fftw_plan& plan)
    {
        std::int64_t length = 2;
        while (length < n)
            length *= 2;
        if (length > maxLength || !reserve(length))
            return 0;
        plan = planFor(length);
        return plan ? length : 0;
    }
    double* real() { return real_.get(); }
    fftw_complex* complex() { return complex_.get(); }
    void execute(fftw_plan plan)
    {
        fftw_execute_dft_r2c(plan, real_.get(), complex_.get());
        ++executions_;
    }

    std::uint64_t executions()
    {
        std::lock_guard lock(mutex_);
        return executions_;
    }

    void release()
    {
        std::lock_guard lock(mutex_);
        plans_.clear();
        real_.reset();
        complex_.reset();
        capacity_ = 0;
    }

private:
    bool reserve(std::int64_t length)
    {
        if (length <= capacity_)
            return true;
        std::unique_ptr<double, BufferDeleter> real(fftw_alloc_real(std::size_t(length)));
        std::unique_ptr<fftw_complex, BufferDeleter> complex(fftw_alloc_complex(std::size_t(length / 2 + 1)));
        if (!real || !complex)
            return false;
        real_ = std::move(real);
        complex_ = std::move(complex);
        capacity_ = length;
        return true;
    }

    fftw_plan planFor(std::int64_t length)
    {
        auto found = plans_.find(length);
        if (found != plans_.end())
            return found->second.get();
        // FFTW_ESTIMATE neither takes long nor touches the buffers while planning.
        Plan plan(fftw_plan_dft_r2c_1d(int(length), real_.get(), complex_.get(), FFTW_ESTIMATE));
        if (!plan)
            return nullptr;
        return plans_.emplace(length, std::move(plan)).first->second.get();
    }

    std::mutex mutex_;
    std::map<std::int64_t, Plan> plans_;
    std::unique_ptr<double, BufferDeleter> real_;
    std::unique_ptr<fftw_complex, BufferDeleter> complex_;
    std::int64_t capacity_ = 0;
    std::uint64_t executions_ = 0;
};

Layer& layer()
{
    static Layer instance;
    return instance;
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

Transform::Transform(std::int32_t n) : lock_(layer().mutex()), n_(n)
{
    if (n < 1)
        return;
    fftw_plan plan = nullptr;
    const std::int64_t length = layer().prepare(n, plan);
    if (length == 0)
        return;
    lines_ = std::int32_t(length / 2);
    plan_ = plan;
    input_ = layer().real();
    // FFTW's complex is two doubles, as std::complex<double> is laid out.
    output_ = reinterpret_cast<std::complex<double>*>(layer().complex());
}

std::span<const std::complex<double>> Transform::run()
{
    if (lines_ == 0 || !plan_)
        return {};
    std::fill(input_ + n_, input_ + 2 * std::int64_t(lines_), 0.0);
    layer().execute(static_cast<fftw_plan>(plan_));
    plan_ = nullptr;
    return {output_, std::size_t(lines_) + 1};
}

std::uint64_t executionCount()
{
    return layer().executions();
}

void releaseAll()
{
    layer().release();
}

}  // namespace fftlayer
