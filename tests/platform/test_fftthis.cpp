// fftthis against a plain discrete Fourier transform written out here, over the lengths the spectra meet: empty,
// one value, powers of two, and lengths that are padded.
#include "platform/fftthis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

// Repeatable noise from -0.5 up to just below 0.5: the same n and seed give the same values. The
// unsigned state wraps by design, and bits 8 to 23 form the value. Seed 1 gives 50814 first, so
// about 0.27536. A negative n gives an empty vector.
std::vector<double> signal(int n, unsigned seed)
{
    std::vector<double> x(std::size_t(std::max(n, 0)));
    unsigned s = seed;
    for (double& v : x) {
        s = s * 1103515245u + 12345u;
        v = double((s >> 8) & 0xffff) / 65536.0 - 0.5;
    }
    return x;
}

// |X_i| / M for i < M of the DFT over 2M points, the n values zero-padded.
std::vector<double> plainDft(const std::vector<double>& x, int lines)
{
    // Values missing between x.size() and this length count as zeros, so the sum can simply stop
    // at the last real value.
    const int length = 2 * lines;
    std::vector<double> result(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        std::complex<double> sum;
        for (std::size_t t = 0; t < x.size(); ++t)
            sum += x[t] * std::polar(1.0, -2 * M_PI * double(i) * double(t) / length);
        result[std::size_t(i)] = std::abs(sum) / lines;
    }
    return result;
}

// Marks untouched output. The lines are magnitudes and so never negative, which means no transform
// can write this value.
constexpr double guard = -12345.0;

// The result of one fftthis call. M starts at -1, which is neither a line count nor the 0 of a
// failure, so an M that was never written shows.
struct Transform {
    std::int32_t M = -1;
    std::vector<double> out;  // n lines of room and four guards after them
};

// Runs fftthis with room for n lines, though it delivers only M of them. An empty x is allowed and
// leaves just the guards.
Transform transform(const std::vector<double>& x)
{
    const int n = int(x.size());
    Transform r;
    r.out.assign(std::size_t(n) + 4, guard);
    fftthis(x.data(), n, r.out.data(), r.M);
    return r;
}

TEST(Fftthis, MatchesAPlainDftOverEveryKindOfLength)
{
    // M is half the smallest power of two that holds n, and at least 1. So 5 is padded to 8 and
    // gives 4, 1024 stays as it is and gives 512, and 1025 goes up to 2048 and gives 1024.
    const struct {
        int n;
        int M;
    } cases[] = {{1, 1}, {2, 1},  {3, 2},    {4, 2},      {5, 4},      {7, 4},      {8, 4},
                 {9, 8}, {16, 8}, {100, 64}, {1000, 512}, {1023, 512}, {1024, 512}, {1025, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const std::vector<double> x = signal(c.n, unsigned(c.n));
        const Transform r = transform(x);
        ASSERT_EQ(r.M, c.M);
        const std::vector<double> expected = plainDft(x, c.M);
        for (int i = 0; i < c.M; ++i)
            EXPECT_NEAR(r.out[std::size_t(i)], expected[std::size_t(i)], 1e-12) << "line " << i;
        // The check begins at n, not at M: the entries between them belong to the caller's room
        // for n lines and are not examined.
        for (int i = c.n; i < c.n + 4; ++i)
            EXPECT_EQ(r.out[std::size_t(i)], guard) << "written past out(n-1) at " << i;
    }
}

TEST(Fftthis, ExactLinesOfSimpleBlocks)
{
    // An impulse has magnitude 1 on every line, and divided by M = 4 that is 0.25. Padding 5
    // values to 8 changes nothing, as the added values are zeros.
    const std::vector<double> impulse8 = {1, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<double> impulse5 = {1, 0, 0, 0, 0};
    const std::vector<double> constant8(8, 1.0);
    std::vector<double> cosine8(8);
    for (int t = 0; t < 8; ++t)
        cosine8[std::size_t(t)] = std::cos(2 * M_PI * t / 8);
    const struct {
        const char* name;
        const std::vector<double>& in;
        std::vector<double> lines;
    } cases[] = {
        {"impulse", impulse8, {0.25, 0.25, 0.25, 0.25}},
        {"impulse padded from 5 to 8", impulse5, {0.25, 0.25, 0.25, 0.25}},
        {"constant", constant8, {2, 0, 0, 0}},
        {"cosine on line 1", cosine8, {0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Transform r = transform(c.in);
        ASSERT_EQ(r.M, std::int32_t(c.lines.size()));
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_NEAR(r.out[i], c.lines[i], 1e-15) << "line " << i;
    }
}

TEST(Fftthis, FailureWritesMZeroAndNothingElse)
{
    std::vector<double> in = {1, 2, 3};
    std::vector<double> out(3, guard);
    struct {
        const char* name;
        const double* in;
        std::int32_t n;
        double* out;
    } cases[] = {
        {"n = 0", in.data(), 0, out.data()},
        {"n < 0", in.data(), -5, out.data()},
        {"no input", nullptr, 3, out.data()},
        {"no output", in.data(), 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover value from an earlier channel; unless the failure overwrites it, a caller
        // would take 77 lines as valid.
        std::int32_t M = 77;  // callers do not reset it between channels
        EXPECT_EQ(fftthis(c.in, c.n, c.out, M), 0);
        EXPECT_EQ(M, 0);
        // The same out serves all cases, so a write by any of them shows here.
        EXPECT_EQ(out, std::vector<double>(3, guard));
    }
}

TEST(Fftthis, KeptPlansAndBuffersGiveWhatFreshOnesGive)
{
    // Lengths repeat, and short ones follow long ones: 3 after 4096 would pick up old values if a
    // kept buffer were not cleared behind the input.
    const int lengths[] = {1000, 8, 4096, 3, 1000, 8, 4096, 17};
    std::vector<Transform> kept;
    for (int n : lengths)
        kept.push_back(transform(signal(n, 7)));
    for (std::size_t k = 0; k < std::size(lengths); ++k) {
        SCOPED_TRACE(lengths[k]);
        // Dropped before each length, so the comparison transform has to build its plan and buffer
        // anew.
        fftlayer::releaseAll();
        const Transform fresh = transform(signal(lengths[k], 7));
        EXPECT_EQ(fresh.M, kept[k].M);
        // Compared exactly, guards included: reuse may not change even the last bit.
        EXPECT_EQ(fresh.out, kept[k].out);
    }
}

TEST(Fftthis, CountsEveryTransformAndNoRefusal)
{
    // The counter runs on through the whole process, so only the difference says anything.
    const std::uint64_t before = fftlayer::executionCount();
    transform(signal(10, 1));
    transform(signal(300, 1));
    // No values, so the call is refused and not counted; the expected 2 are the transforms of 10
    // and 300.
    transform({});
    EXPECT_EQ(fftlayer::executionCount() - before, 2u);
}

// One transform started while another lives, as a caller that holds a Transform may call fftthis: each keeps
// its own block and result, and nothing waits on the other.
TEST(Fftthis, TransformsWithinOneAnotherKeepTheirOwnBlocks)
{
    // Different lengths and seeds, so a block or result taken from the wrong transform cannot
    // pass. 1000 is padded to 1024 and gives 512 lines, 300 to 512 and gives 256.
    const std::vector<double> outer = signal(1000, 3), inner = signal(300, 4);
    const std::vector<double> outerLines = plainDft(outer, 512), innerLines = plainDft(inner, 256);
    const struct {
        const char* name;
        bool innerAsTransform;  // else through fftthis
        bool releaseBetween;    // the plans and spares dropped while the outer one lives
    } cases[] = {
        {"fftthis inside a transform", false, false},
        {"a transform inside a transform", true, false},
        {"plans dropped while a transform lives", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fftlayer::Transform t(1000);
        ASSERT_EQ(t.lines(), 512);
        // Only the 1000 values are filled in; the expected lines treat the rest of the block as
        // zeros.
        std::copy(outer.begin(), outer.end(), t.input());

        // Room for n values, as fftthis is given elsewhere, although only 256 lines are compared.
        std::vector<double> innerOut(inner.size());
        if (c.innerAsTransform) {
            fftlayer::Transform u(300);
            ASSERT_EQ(u.lines(), 256);
            EXPECT_NE(u.input(), t.input());
            std::copy(inner.begin(), inner.end(), u.input());
            const std::span<const std::complex<double>> lines = u.run();
            // The result has one entry more than lines(), the one at half the sampling rate, which
            // fftthis does not deliver. The magnitudes are copied out while u still lives, so
            // nothing depends on its buffer afterwards.
            ASSERT_EQ(lines.size(), 257u);
            for (std::size_t i = 0; i < 256; ++i)
                innerOut[i] = fftlayer::magnitude(lines[i], 256);
        } else {
            std::int32_t M = 0;
            fftthis(inner.data(), 300, innerOut.data(), M);
            ASSERT_EQ(M, 256);
        }
        // The outer transform has its input but has not run yet, so it must hold on to its plan
        // and block by itself.
        if (c.releaseBetween)
            fftlayer::releaseAll();
        for (std::size_t i = 0; i < 256; ++i)
            EXPECT_NEAR(innerOut[i], innerLines[i], 1e-12) << "inner line " << i;

        // Run only now, after the inner transform has finished: input overwritten in between would
        // show as wrong outer lines.
        const std::span<const std::complex<double>> lines = t.run();
        ASSERT_EQ(lines.size(), 513u);
        for (std::size_t i = 0; i < 512; ++i)
            EXPECT_NEAR(fftlayer::magnitude(lines[i], 512), outerLines[i], 1e-12) << "outer line " << i;
        // A Transform is good for one run; a second gives an empty span instead of old lines.
        EXPECT_TRUE(t.run().empty());  // once
    }
}

TEST(Fftthis, InjectedFailureGivesMZeroAndTheNextTransformWorks)
{
    // The injector sees the length asked for, not the padded one: 300 fails while 299, also padded
    // to 512, succeeds.
    fftlayer::setFailureInjector([](std::int32_t n) { return n == 300; });
    const std::uint64_t before = fftlayer::executionCount();
    std::vector<double> in = signal(300, 5), out(300, guard);
    std::int32_t M = 77;
    EXPECT_EQ(fftthis(in.data(), 300, out.data(), M), 0);
    EXPECT_EQ(M, 0);
    EXPECT_EQ(out, std::vector<double>(300, guard));
    // A Transform that could not be set up reports itself by zero lines, so callers must check
    // lines() before they fill the input.
    EXPECT_EQ(fftlayer::Transform(300).lines(), 0);
    EXPECT_EQ(transform(signal(299, 5)).M, 256);
    // No ASSERT stands before this line, so it is reached even after a failed check and later
    // tests run without the injector.
    fftlayer::setFailureInjector({});
    EXPECT_EQ(transform(in).M, 256);
    // The two that count are 299 and the last 300; the refused attempts do not.
    EXPECT_EQ(fftlayer::executionCount() - before, 2u);
}

}  // namespace
