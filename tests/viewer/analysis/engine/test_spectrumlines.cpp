// The spectrum's steps: the span between the markers, the three windows, the lines and their scaling, checked
// by identities and against an independent reference.
#include "spectrumsignals.h"

#include "platform/fftthis.h"
#include "viewer/analysis/engine/spectrumlines.h"
#include "viewer/analysis/engine/spectrumspan.h"
#include "viewer/analysis/engine/spectrumweights.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <numeric>

using namespace spectrum;
using spectrumtest::sine;

namespace {

// The window codes handed to weightsFor and spectrumLines. They stay plain ints because the tests
// also pass a code outside the list, 7, which counts as Hanning.
enum { rect = 0, geo = 1, hanning = 2 };
// The spectrum type codes. Their values double as indexes into ReferenceCase::lines, so the order
// has to match the one in which readReference files the values.
enum { fft = 0, psd = 1, esd = 2 };
// Names a window for failure traces; like weightsFor, it takes a code other than 0 and 1 as
// Hanning.
const char* windowName(int w)
{
    return w == rect ? "rectangular" : w == geo ? "geo" : "Hanning";
}

// Both ends of a span are inclusive. The expected ends fit (later position + 1) / 15 * samples per
// row - 1, rounded: 3000 at 20 samples per row gives 3001 / 15 * 20 - 1 = 4000.33, so 4000. At one
// sample per row the same position gives 199.07, so 199, one below the start of 200.
TEST(SpectrumSpan, MarkersToSamples)
{
    const struct {
        const char* name;
        double cursor, ref;
        std::int32_t nSamples, nPoints;
        // An empty span has its end one below its start, as in 200 to 199 or 0 to -1, so that end
        // - start + 1 counts 0 samples.
        std::int32_t start, end;
    } cases[] = {
        // 20 samples per display row of 15 twips.
        {"cursor above the reference", 1500, 3000, 10000, 500, 2000, 4000},
        {"reference above the cursor", 3000, 1500, 10000, 500, 2000, 4000},
        {"one twip more at the end, not one row", 3000, 3000, 10000, 500, 4000, 4000},
        {"end lowered to the last sample", 0, 7500, 10000, 500, 0, 9999},
        {"start raised to the first sample", -30, 300, 10000, 500, 0, 400},
        // One sample per row: both lines on one row leave nothing.
        {"lines together, few samples per row", 3000, 3000, 500, 500, 200, 199},
        // Half a sample per row: halves go to the even neighbour, positions first to whole twips.
        {"start 0.5 to 0", 15, 600, 300, 600, 0, 19},
        {"start 1.5 to 2", 45, 600, 300, 600, 2, 19},
        {"position 44.5 to 44, start 1.47 to 1", 44.5, 600, 300, 600, 1, 19},
        {"no samples", 100, 200, 0, 500, 0, -1},
        {"no rows", 100, 200, 1000, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleSpan span = sampleSpan(c.cursor, c.ref, 15, c.nSamples, c.nPoints);
        EXPECT_EQ(span.start, c.start);
        EXPECT_EQ(span.end, c.end);
    }
    // Times are sample index times interval, and the end time is that of the last sample itself:
    // 4000 * 0.001 = 4.0 s, not 4.001.
    const SampleSpan span{2000, 4000};
    EXPECT_DOUBLE_EQ(startTime(span, 0.001), 2.0);
    EXPECT_DOUBLE_EQ(endTime(span, 0.001), 4.0);
}

// The window rises over the first tenth of the span, stays flat and falls in mirror image. With a
// taper of 10 and a flat top of 10/9, weight 5 is 5/10 * 10/9 = 5/9.
TEST(SpectrumWeights, GeoWindowOfAHundredSamples)
{
    EXPECT_EQ(geoTaper(100), 10);
    EXPECT_EQ(geoTaper(25), 2);  // 2.5 to the even neighbour
    EXPECT_EQ(geoTaper(45), 4);
    const auto weights = weightsFor(geo, 100);
    ASSERT_TRUE(weights);
    const std::vector<double>& w = weights->w;
    ASSERT_EQ(w.size(), 100u);
    EXPECT_EQ(w[0], 0.0);
    EXPECT_NEAR(w[99], 0.0, 1e-15);
    EXPECT_NEAR(w[5], 5.0 / 9.0, 1e-15);
    for (int i = 10; i <= 89; ++i)
        EXPECT_NEAR(w[std::size_t(i)], 10.0 / 9.0, 1e-15) << i;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(w[std::size_t(i)], w[std::size_t(99 - i)]) << i;
    // This is the mean of the weights: 80 flat ones of 10/9 add 88.89 and each ramp adds (0 + 1 +
    // ... + 9) / 9 = 5, so 98.89 / 100 = 89/90.
    EXPECT_NEAR(weights->cg, 89.0 / 90.0, 1e-12);
    EXPECT_NEAR(weights->enbw, 1.0920338341, 1e-10);
    EXPECT_EQ(weights->k, 1.0);
}

TEST(SpectrumWeights, HanningAndRectangular)
{
    // One even and one odd length; the three constants are compared exactly at both, so they must
    // not vary with the length.
    for (int n : {1000, 7}) {
        SCOPED_TRACE(n);
        const auto weights = weightsFor(hanning, n);
        ASSERT_TRUE(weights);
        EXPECT_EQ(weights->w.front(), 0.0);
        // The peak lies at n / 2, which is a sample only for an even length: sample 500 of 1000,
        // but 3.5 for a length of 7.
        if (n % 2 == 0) {
            EXPECT_NEAR(weights->w[std::size_t(n / 2)], 1.0, 1e-15);
        }
        EXPECT_EQ(weights->cg, 0.5);
        EXPECT_EQ(weights->enbw, 1.5);
        EXPECT_EQ(weights->k, 1.28);
    }
    // Any code other than 0 and 1 is Hanning.
    EXPECT_EQ(weightsFor(7, 10)->kind, WindowKind::hanning);
    const auto flat = weightsFor(rect, 10);
    // The rectangular window stores no weights, so code that uses w must take an empty vector as a
    // factor of 1 for every sample.
    EXPECT_TRUE(flat->w.empty());
    EXPECT_EQ(flat->cg, 1.0);
    EXPECT_EQ(flat->enbw, 1.0);
    EXPECT_EQ(flat->k, 0.89);
}

// Equality here compares pointers, which shows whether a window was reused or built again. The
// earlier ones are still held meanwhile, so a new window cannot land on an old address and pass
// for a reused one.
TEST(SpectrumWeights, KeptPerLengthAndRefusedWhereNoWindowFits)
{
    SpectrumReuse reuse;
    const auto first = reuse.weights(hanning, 1000);
    EXPECT_EQ(reuse.weights(hanning, 1000), first);
    EXPECT_TRUE(reuse.weights(geo, 1000));  // one kept per window kind
    EXPECT_EQ(reuse.weights(7, 1000), first);
    const auto other = reuse.weights(hanning, 1001);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->w.size(), 1001u);
    // Only the contents are compared, since asking for 1001 samples may have displaced the window
    // for 1000 and caused a rebuild.
    EXPECT_EQ(reuse.weights(hanning, 1000)->w, first->w);
    EXPECT_NE(weightsFor(hanning, 1000), first);  // built afresh without a keeper

    EXPECT_FALSE(weightsFor(rect, 0));
    EXPECT_FALSE(weightsFor(hanning, -1));
    EXPECT_FALSE(weightsFor(geo, 5));  // m = 0
    // The keeper already holds a geo window for 1000 samples; a length that fits no window must
    // still give null and not that one.
    EXPECT_FALSE(reuse.weights(geo, 5));
    EXPECT_TRUE(weightsFor(geo, 6));
}

// The axis depends on the number of lines and the sample interval, not on the samples. Lines hold
// it by pointer, so equal f means one shared vector.
TEST(SpectrumLines, ChannelsOfOneSpanShareTheFrequencyAxisTheyReuse)
{
    SpectrumReuse reuse;
    const std::vector<float> a(1000, 1.0f), b(1000, 2.0f), c(999, 2.0f);
    const Lines first = spectrumLines(a, 0.001, hanning, psd, reuse);
    const Lines second = spectrumLines(b, 0.001, hanning, psd, reuse);
    EXPECT_EQ(first.f, second.f);
    EXPECT_EQ(spectrumLines(c, 0.001, hanning, psd, reuse).f, first.f);  // 999 samples: 512 lines as well
    const Lines otherRate = spectrumLines(b, 0.002, hanning, psd, reuse);
    EXPECT_NE(otherRate.f, first.f);
    // At 0.002 s the sampling rate is 500 Hz and the 512 lines divide 0 to 250 Hz, so the last one
    // lies at 511 * 250 / 512 = 249.51 Hz.
    EXPECT_DOUBLE_EQ((*otherRate.f)[512 - 1], 511 * 500.0 / 2 / 512);
    // What is reused gives what a fresh computation gives.
    EXPECT_EQ(*spectrumLines(b, 0.001, hanning, psd).out, *second.out);
}

// A sine of amplitude 10 on line 50: fs = 1024 Hz, n = 1024, lines 1 Hz apart.
TEST(SpectrumLines, BinCentredSineReadsItsRmsUnderEveryWindow)
{
    const double dt = 1.0 / 1024, amplitude = 10;
    const std::vector<float> x = sine(1024, dt, amplitude, 50);
    // Geo's flat top leaks: its reading is off by 1e-6 of the amplitude.
    const struct {
        int window;
        double tolerance;
        std::int32_t z;
        // A Hanning window gives each neighbour half the reading of the centre line: 7.0710678 / 2
        // = 3.5355339.
        double neighbour;  // lines 49 and 51
    } cases[] = {{rect, 1e-5, 1, 0}, {hanning, 1e-5, 2, 3.5355339}, {geo, 2e-5, 1, 0.7705}};
    for (const auto& c : cases) {
        SCOPED_TRACE(windowName(c.window));
        const Lines lines = spectrumLines(x, dt, c.window, fft);
        // Fatal checks, because the lines below are read through pointers and at fixed indexes.
        ASSERT_EQ(lines.status, LinesStatus::ok);
        ASSERT_EQ(lines.M, 512);
        EXPECT_EQ(lines.z, c.z);
        EXPECT_DOUBLE_EQ((*lines.f)[50], 50.0);
        EXPECT_NEAR((*lines.out)[50], amplitude / std::sqrt(2.0), c.tolerance);
        EXPECT_NEAR((*lines.out)[49], c.neighbour, 1e-4);
        EXPECT_NEAR((*lines.out)[51], c.neighbour, 1e-4);
    }
}

TEST(SpectrumLines, LowestLinesClearedForAThousandSamples)
{
    const double dt = 0.001;
    const std::vector<float> x = sine(1000, dt, 1, 0.4);  // most of its energy in the lowest lines
    for (const auto& [window, z] : {std::pair{rect, 1}, {hanning, 2}, {geo, 2}}) {
        SCOPED_TRACE(windowName(window));
        const Lines lines = spectrumLines(x, dt, window, fft);
        ASSERT_EQ(lines.M, 512);
        EXPECT_EQ(lines.z, z);
        // Line z itself is cleared too, so the first line that may carry a value is z + 1.
        for (int i = 0; i <= z; ++i)
            EXPECT_EQ((*lines.out)[std::size_t(i)], 0.0) << i;
        EXPECT_GT((*lines.out)[std::size_t(z + 1)], 0.0);
    }
    // The results fit k * 2M / n rounded up, which is the window's k scaled by the padding: 0.89 *
    // 1024 / 1000 = 0.911 gives 1, and 1.28 * 1.024 = 1.311 gives 2.
    EXPECT_EQ(lowestClearedLine(0.89, 512, 1000), 1);
    EXPECT_EQ(lowestClearedLine(1.28, 512, 1000), 2);
    EXPECT_EQ(lowestClearedLine(1.0, 512, 1000), 2);  // 1.024 upwards
}

// Sum of PSD lines times the line spacing against the mean square of the span; ESD against the energy.
TEST(SpectrumLines, ParsevalForPsdAndEsd)
{
    // Both tones lie far above the cleared lowest lines, so clearing those takes almost nothing
    // from the sums.
    const double dt = 0.001;
    const int n = 1000;  // padded to 1024
    const std::vector<float> x = spectrumtest::sampled(
        n, dt, [](double t) { return 3 * std::sin(2 * M_PI * 123.4 * t) + 2 * std::sin(2 * M_PI * 321 * t + 0.3); });
    double squares = 0;
    for (float v : x)
        squares += double(v) * v;
    // Exact for the rectangular window; the tapered windows hold it for a stationary signal only.
    for (const auto& [window, tolerance] : {std::pair{rect, 1e-4}, {hanning, 2e-3}, {geo, 2e-3}}) {
        SCOPED_TRACE(windowName(window));
        const Lines p = spectrumLines(x, dt, window, psd);
        const Lines e = spectrumLines(x, dt, window, esd);
        // Half the sampling rate shared among M lines: 500 / 512 = 0.977 Hz.
        const double spacing = 1 / dt / 2 / p.M;
        const double powerSum = std::accumulate(p.out->begin(), p.out->end(), 0.0) * spacing;
        const double energySum = std::accumulate(e.out->begin(), e.out->end(), 0.0) * spacing;
        EXPECT_NEAR(powerSum / (squares / n), 1.0, tolerance);
        EXPECT_NEAR(energySum / (squares * dt), 1.0, tolerance);
        // ESD is PSD times the duration of the samples, 1000 * 0.001 = 1 s, not the padded 1.024
        // s. The tolerance is relative, so the cleared lines, being 0, must match exactly.
        for (std::size_t i = 0; i < p.out->size(); ++i)
            EXPECT_NEAR((*e.out)[i], (*p.out)[i] * n * dt, 1e-12 * (*p.out)[i]) << i;
    }
}

TEST(SpectrumLines, UnknownSpectrumCodeLeavesMagnitudes)
{
    const double dt = 1.0 / 1024;
    const Lines lines = spectrumLines(sine(1024, dt, 10, 50), dt, rect, 3);
    EXPECT_NEAR((*lines.out)[50], 5.0, 1e-5);  // half the amplitude: the input was divided by n
    const Lines rms = spectrumLines(sine(1024, dt, 10, 50), dt, rect, fft);
    // The FFT type differs from the bare magnitudes by the factor sqrt(2) alone: 5 becomes 7.071,
    // the RMS of amplitude 10.
    EXPECT_NEAR((*rms.out)[50], (*lines.out)[50] * std::sqrt(2.0), 1e-15 * (*rms.out)[50]);
}

// Where a row gives M and z, the span is accepted exactly when z is below M. For example, Hanning
// with 4 samples has z = 1.28 * 4 / 4 rounded up = 2, which clears both of its lines.
TEST(SpectrumLines, SpansTheWindowsCannotHandle)
{
    const struct {
        int window;
        int n;
        LinesStatus status;
    } cases[] = {
        {rect, 0, LinesStatus::spanTooShort},     //
        {rect, 1, LinesStatus::spanTooShort},     // M = 1, z = 2
        {rect, 3, LinesStatus::spanTooShort},     // M = 2, z = 2
        {rect, 4, LinesStatus::ok},               // M = 2, z = 1
        {geo, 5, LinesStatus::spanTooShort},      // m = 0
        {geo, 6, LinesStatus::ok},                // m = 1, M = 4, z = 2
        {hanning, 4, LinesStatus::spanTooShort},  // M = 2, z = 2
        {hanning, 8, LinesStatus::ok},            // M = 4, z = 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << windowName(c.window) << " n = " << c.n);
        const std::vector<float> x(std::size_t(c.n), 1.0f);
        const Lines lines = spectrumLines(x, 0.001, c.window, psd);
        EXPECT_EQ(lines.status, c.status);
        // A refused span may leave out null, so it is tested before its size is taken; an accepted
        // one has exactly M lines.
        EXPECT_EQ(lines.out ? lines.out->size() : 0u, c.status == LinesStatus::ok ? std::size_t(lines.M) : 0u);
    }
}

// Spectra of a few short signals against scipy.signal.periodogram (make_spectrum_reference.py).
struct ReferenceCase {
    QString name;
    int window = 0;
    double dt = 0;
    std::vector<float> samples;
    std::vector<double> lines[3];  // FFT, PSD, ESD
};

// Reads records that each start with a "case" line; the lines after it add samples or expected
// values to that record until the next one. Fields are split at spaces, and values of one tag may
// be spread over several lines because they are appended.
std::vector<ReferenceCase> readReference()
{
    QFile file(QStringLiteral(TELLURIX_SOURCE_DIR "/tests/viewer/analysis/engine/spectrum_reference.txt"));
    // Not an ASSERT, which needs a function returning void; a file that fails to open yields no
    // cases, and the caller's count check then stops the test.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::vector<ReferenceCase> cases;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        const QString& tag = fields[0];
        if (tag == QLatin1String("case")) {
            cases.push_back({});
            // value() gives an empty string for a field that is absent, so a short case line reads
            // as 0 here instead of indexing past the list.
            cases.back().name = fields.value(1);
            cases.back().window = fields.value(3).toInt();
            cases.back().dt = fields.value(7).toDouble();
            continue;
        }
        if (cases.empty())
            continue;
        // Taken anew for each line, since adding a case may move the vector's elements and leave
        // an older reference dangling.
        ReferenceCase& c = cases.back();
        for (int i = 1; i < fields.size(); ++i) {
            if (tag == QLatin1String("samples"))
                c.samples.push_back(fields[i].toFloat());
            else if (tag == QLatin1String("fft") || tag == QLatin1String("psd") || tag == QLatin1String("esd"))
                c.lines[tag == QLatin1String("fft")   ? 0
                        : tag == QLatin1String("psd") ? 1
                                                      : 2]
                    .push_back(fields[i].toDouble());
        }
    }
    return cases;
}

TEST(SpectrumLines, AgreeWithAnIndependentPeriodogram)
{
    const std::vector<ReferenceCase> cases = readReference();
    ASSERT_EQ(cases.size(), 9u);
    for (const ReferenceCase& c : cases) {
        for (int type : {fft, psd, esd}) {
            SCOPED_TRACE(::testing::Message()
                         << c.name.toStdString() << " " << windowName(c.window) << " type " << type);
            const Lines lines = spectrumLines(c.samples, c.dt, c.window, type);
            ASSERT_EQ(lines.status, LinesStatus::ok);
            const std::vector<double>& expected = c.lines[type];
            // Must hold before the loop, which indexes the expected values up to M.
            ASSERT_EQ(std::size_t(lines.M), expected.size());
            double difference = 0, reference = 0;
            for (std::int32_t i = lines.z + 1; i < lines.M; ++i) {
                const double d = (*lines.out)[std::size_t(i)] - expected[std::size_t(i)];
                difference += d * d;
                reference += expected[std::size_t(i)] * expected[std::size_t(i)];
            }
            // The error is relative to the whole spectrum, not line by line, so tiny lines do not
            // dominate. A case with no non-zero reference line above z would give 0 / 0, and the
            // check fails on NaN.
            EXPECT_LE(std::sqrt(difference / reference), 1e-9);
        }
    }
}

}  // namespace
