// The printer data reduction: the vertices of a reduced trace, against vertices computed independently by
// fixtures/make_reduced_vertices.py, the edges of the rule, and the promise on the printout ("max 1 %
// deviation"): every sample lies within the tolerance of the line drawn.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "viewer/render/waveformbands.h"

namespace {

struct ReducedCase {
    QString name;
    double fs = 0, t = 0, tol = 0;
    std::vector<float> samples;
    std::vector<std::int32_t> vertices;
};

std::vector<ReducedCase> readReducedCases()
{
    QFile file(QStringLiteral(TELLURIX_SOURCE_DIR "/tests/viewer/render/fixtures/reduced_vertices.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<ReducedCase> cases;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QStringList f = QString::fromLatin1(raw).split(' ', Qt::SkipEmptyParts);
        if (f.isEmpty() || f[0].startsWith('#'))
            continue;
        if (f[0] == "case") {
            cases.push_back({f[1], f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), {}, {}});
        } else if (f[0] == "samples") {
            for (qsizetype i = 1; i < f.size(); ++i)
                cases.back().samples.push_back(f[i].toFloat());
        } else if (f[0] == "vertices") {
            for (qsizetype i = 1; i < f.size(); ++i)
                cases.back().vertices.push_back(f[i].toInt());
        }
    }
    return cases;
}

// The farthest any sample of the range lies from the reduced trace, as a part of tol. The trace is drawn
// across a column from 0 to 2000 twips (bands::Amplitude: held on the edges, not-a-number on the centre line)
// through the first sample, the vertices and the last sample, each at its own sample; the distance is read
// across the column at each sample and given back in physical units, before any rounding to whole twips.
double farthestDeviation(const std::vector<float>& s, const bands::SampleRange& range, double fs, double tol)
{
    const bands::Amplitude column(0, 2000, fs);
    const double twipsPerUnit = 1000 / fs;
    std::vector<std::int32_t> points = {range.first};
    for (std::int32_t v : bands::reducedVertices(s, range, tol, fs))
        points.push_back(v);
    points.push_back(range.last);
    double farthest = 0;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const std::int32_t p = points[k], q = points[k + 1];
        EXPECT_LT(p, q);
        if (p >= q)
            return HUGE_VAL;
        const double xp = column.x(s[std::size_t(p)]), xq = column.x(s[std::size_t(q)]);
        for (std::int32_t j = p; j <= q; ++j) {
            const double onTrace = xp + (xq - xp) * double(j - p) / double(q - p);
            const double deviation = std::fabs(onTrace - column.x(s[std::size_t(j)])) / twipsPerUnit;
            farthest = std::max(farthest, deviation / tol);
        }
    }
    return farthest;
}

TEST(ReducedTrace, EverySampleLiesWithinTheToleranceOfTheTraceDrawn)
{
    const double fs = 1;
    struct Trace {
        std::string name;
        std::vector<float> samples;
        bands::SampleRange range;
    };
    std::vector<Trace> traces;
    // One spike on a quiet record, on every position: on an anchor, on each sample after one, on the last but
    // one and the last. A spike of 0.625 is 31 times the tolerance at 1 %; one of -2.5 lies beyond full scale.
    // A range that starts later moves the anchors against the spikes.
    for (const float spike : {0.625f, -2.5f}) {
        for (std::int32_t at = 0; at < 100; ++at) {
            std::vector<float> s(100, 0.0f);
            s[std::size_t(at)] = spike;
            traces.push_back({"spike " + std::to_string(spike) + " at " + std::to_string(at), s, {0, 99}});
            if (at >= 7)
                traces.push_back(
                    {"spike " + std::to_string(spike) + " at " + std::to_string(at) + " from 7", s, {7, 99}});
        }
    }
    std::vector<float> ramp(300), steepRamp(300), sine(600), slowSine(1500), walk(3000);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = float(-0.9 + 1.8 * double(i) / 299);
        steepRamp[i] = float(-3 + 6 * double(i) / 299);  // off the column at both ends
    }
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = float(1.5 * fs * std::sin(2 * std::numbers::pi * double(i) / 37.3));
    for (std::size_t i = 0; i < slowSine.size(); ++i)
        slowSine[i] = float(1.5 * fs * std::sin(2 * std::numbers::pi * double(i) / 400));
    std::mt19937 rng(1149);
    std::normal_distribution<double> step(0, 0.03);
    double at = 0;
    for (float& v : walk) {
        at += step(rng);
        v = float(at);
    }
    traces.push_back({"ramp", ramp, {0, 299}});
    traces.push_back({"ramp beyond full scale", steepRamp, {0, 299}});
    traces.push_back({"sine of 1.5 full scale", sine, {0, 599}});
    traces.push_back({"slow sine of 1.5 full scale", slowSine, {0, 1499}});
    traces.push_back({"random walk", walk, {0, 2999}});
    traces.push_back({"random walk from 1000 to 1999", walk, {1000, 1999}});

    for (int entry = 1; entry <= 3; ++entry) {
        const double tol = 2 * bands::reductionFactor(entry) * fs;
        for (const Trace& trace : traces) {
            SCOPED_TRACE(trace.name + " at " + std::to_string(bands::reductionFactor(entry)));
            EXPECT_LE(farthestDeviation(trace.samples, trace.range, fs, tol), 1 + 1e-9);
        }
    }
    // The walk strays beyond full scale, so its trace meets the column's edges too.
    EXPECT_GT(*std::max_element(walk.begin(), walk.end()) - *std::min_element(walk.begin(), walk.end()), 2 * fs);

    // A ramp inside the column: each vertex is the 30th sample after the one before.
    const std::vector<std::int32_t> vertices = bands::reducedVertices(ramp, {0, 299}, 0.02, fs);
    ASSERT_EQ(vertices.size(), 10u);
    for (std::size_t k = 0; k + 1 < vertices.size(); ++k)
        EXPECT_EQ(vertices[k], std::int32_t(30 * (k + 1)));
    EXPECT_EQ(vertices.back(), 298);  // the last but one sample; the last ends the trace
}

TEST(ReducedTrace, VerticesMatchTheIndependentComputation)
{
    const std::vector<ReducedCase> cases = readReducedCases();
    ASSERT_EQ(cases.size(), 6u);
    for (const ReducedCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " at " + std::to_string(c.t));
        // The options' entries 1, 2 and 3 give the fixture's deviations, and the tolerance is 2 t fs.
        const int entry = c.t == 0.01 ? 1 : c.t == 0.02 ? 2 : 3;
        EXPECT_EQ(bands::reductionFactor(entry), c.t);
        EXPECT_EQ(2 * bands::reductionFactor(entry) * c.fs, c.tol);
        const bands::SampleRange all{0, std::int32_t(c.samples.size()) - 1};
        EXPECT_EQ(bands::reducedVertices(c.samples, all, c.tol, c.fs), c.vertices);
    }
    // The fixture's ramp runs from -12 to 12 over a full scale of 10: flat on the edges, then every 30th
    // sample from where it leaves the edge.
    EXPECT_EQ(cases[2].vertices, (std::vector<std::int32_t>{30, 60, 90, 120, 150, 180, 198}));
    // Finer deviations keep more vertices.
    EXPECT_GT(cases[3].vertices.size(), cases[4].vertices.size());
    EXPECT_GT(cases[4].vertices.size(), cases[5].vertices.size());
}

TEST(ReducedTrace, EdgesOfTheRule)
{
    const std::vector<float> ramp = [] {
        std::vector<float> s(100);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = float(i) * 0.1f;
        return s;
    }();
    const double fs = 25;
    const double tol = 2 * bands::reductionFactor(1) * fs;  // exactly 0.5
    ASSERT_EQ(tol, 0.5);
    const struct {
        const char* what;
        std::vector<float> samples;
        bands::SampleRange range;
        std::vector<std::int32_t> vertices;
    } cases[] = {
        {"a ramp from a later first sample counts from there", ramp, {10, 99}, {40, 70, 98}},
        {"two samples: one straight line", {0, 9}, {0, 1}, {}},
        {"three samples: the middle one is kept", {0, 9, -9}, {0, 2}, {1}},
        {"three samples inside a longer record", ramp, {50, 52}, {51}},
        {"four samples: the last but one", {0, 1, 2, 3}, {0, 3}, {2}},
        // Chord 0 -> 2 passes the sample 1.5 at exactly tol: it is kept going; 0 -> 2 over three fails.
        {"a deviation equal to tol passes", {0, 1.5f, 2, 2, 2}, {0, 4}, {2, 3}},
        {"a deviation just above tol fails at once", {0, 1.5001f, 2, 2, 2}, {0, 4}, {1, 3}},
        // Drawn on the edge, 40 and 25 are the same: the chord 25 -> 25 passes over them.
        {"values beyond full scale count where they are drawn", {25, 40, 60, 25, 25}, {0, 4}, {3}},
        // Drawn on the centre line, a sample that is not a number is 1 away from the chord 1 -> 1.
        {"a sample that is not a number counts as zero", {1, std::nanf(""), 1, 1}, {0, 3}, {1, 2}},
        {"an empty range", ramp, {5, 4}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bands::reducedVertices(c.samples, c.range, tol, fs), c.vertices);
    }
}

}  // namespace
