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
    std::int32_t transform(const double* in, std::int32_t n, double* out)
    {
        std::lock_guard lock(mutex_);
        std::int64_t length = 2;
        while (length < n)
            length *= 2;
        if (length > maxLength || !reserve(length))
            return 0;
        fftw_plan plan = planFor(length);
        if (!plan)
            return 0;

        double* real = real_.get();
        std::memcpy(real, in, std::size_t(n) * sizeof(double));
        std::fill(real + n, real + length, 0.0);
        fftw_execute_dft_r2c(plan, real, complex_.get());
        ++executions_;

        // Lines 0..M-1; the Nyquist line M is not handed out, so M <= n and out never overflows.
        const std::int64_t lines = length / 2;
        const double scale = 1.0 / double(lines);
        const fftw_complex* c = complex_.get();
        for (std::int64_t i = 0; i < lines; ++i)
            out[i] = std::sqrt(c[i][0] * c[i][0] + c[i][1] * c[i][1]) * scale;
        return std::int32_t(lines);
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
    M = layer().transform(in, n, out);
    return M;
}

namespace fftlayer {

std::uint64_t executionCount()
{
    return layer().executions();
}

void releaseAll()
{
    layer().release();
}

}  // namespace fftlayer
