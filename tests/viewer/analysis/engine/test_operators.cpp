// The operators: against reference outputs computed independently with scipy, against identities that need no
// reference (a sine at the corner, a constant, a quartic), and their units, flags, refusals and short records.
#include "enginefixture.h"

#include "viewer/analysis/engine/signalops.h"
#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/session/viewersession.h"

#include <QFile>
#include <QTextStream>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace {

using toolbox_::SampleBlock;

// ---- The reference fixture ----

struct ReferenceCase {
    // Kept exactly as quoted in the fixture file, inner and closing blanks included, because
    // applyOperator parses it in this form.
    QString token;
    int ch = 0;
    int unit = 0;
    // Expected samples of channel ch after the operator has run; the other three channels are
    // expected to keep their input.
    std::vector<float> expected;
};
struct ReferencePeak {
    int ch = 0;
    double value = 0;
    int index = -1;
};
struct ReferenceSet {
    QString name;
    double fs = 0;
    int n = 0;
    // Handed to the block's nSecPerChannel, replacing what OwnedBlock has set there.
    float nsec = 0;
    std::array<std::vector<float>, 4> in;
    std::vector<ReferenceCase> cases;
    std::vector<ReferencePeak> peaks;
};

// Returns the value of the first blank-separated "key=value" part, or an empty string, which the
// callers' conversions turn into 0. Matching the equals sign too keeps "n" from picking up
// "nsec=". A value containing a blank would be cut short.
QString field(const QString& line, const QString& key)
{
    for (const QString& part : line.split(QLatin1Char(' ')))
        if (part.startsWith(key + QLatin1Char('=')))
            return part.mid(key.size() + 1);
    return {};
}

// Skips the first word, whatever it is, and converts the rest.
std::vector<float> numbers(const QString& line)
{
    std::vector<float> values;
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < parts.size(); ++i)
        values.push_back(parts[i].toFloat());
    return values;
}

// Reads line by line and attaches each line to the latest set, so a "set" line has to come before
// its "in", "op" and "peak" lines, and an "op" line before its "out". If the file cannot be opened
// the result is empty, which the caller's count check reports.
std::vector<ReferenceSet> readReference()
{
    QFile file(QStringLiteral(TELLURIX_SOURCE_DIR "/tests/viewer/analysis/engine/operator_reference.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<ReferenceSet> sets;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String("set "))) {
            ReferenceSet s;
            s.name = line.section(QLatin1Char(' '), 1, 1);
            s.fs = field(line, QStringLiteral("fs")).toDouble();
            s.n = field(line, QStringLiteral("n")).toInt();
            s.nsec = field(line, QStringLiteral("nsec")).toFloat();
            sets.push_back(s);
        } else if (line.startsWith(QLatin1String("in "))) {
            // mid(2) drops the keyword so that the channel number becomes the first word, the one
            // numbers() skips. "in 2 0.5 1" thus gives channel 2 the samples 0.5 and 1.
            sets.back().in[std::size_t(line.section(QLatin1Char(' '), 1, 1).toInt())] = numbers(line.mid(2));
        } else if (line.startsWith(QLatin1String("op "))) {
            ReferenceCase c;
            c.ch = field(line, QStringLiteral("ch")).toInt();
            c.unit = field(line, QStringLiteral("unit")).toInt();
            // The token is cut out between the first and last quote, since field() would end it at
            // its first blank: "2 10" would become "2".
            const qsizetype open = line.indexOf(QLatin1Char('"'));
            c.token = line.mid(open + 1, line.lastIndexOf(QLatin1Char('"')) - open - 1);
            sets.back().cases.push_back(c);
        } else if (line.startsWith(QLatin1String("out "))) {
            sets.back().cases.back().expected = numbers(line);
        } else if (line.startsWith(QLatin1String("peak "))) {
            sets.back().peaks.push_back({field(line, QStringLiteral("ch")).toInt(),
                                         field(line, QStringLiteral("value")).toDouble(),
                                         field(line, QStringLiteral("index")).toInt()});
        }
    }
    return sets;
}

// sqrt(sum (a - b)^2 / sum b^2)
double normalisedRms(const std::vector<float>& actual, const std::vector<float>& expected)
{
    double err = 0, ref = 0;
    // The loop runs over the expected samples, so actual must be at least as long.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        err += std::pow(double(actual[i]) - double(expected[i]), 2);
        ref += std::pow(double(expected[i]), 2);
    }
    // The floor avoids 0/0 for a reference of zeros: an exact match then gives 0, and a difference
    // of ordinary size gives a huge value instead of NaN.
    return std::sqrt(err / std::max(ref, 1e-300));
}

class Operators : public EngineTest {};

TEST_F(Operators, AgreeWithTheReferenceOutputs)
{
    const std::vector<ReferenceSet> sets = readReference();
    // Fixed counts of sets and cases keep a truncated or unreadable fixture from passing simply
    // because the loops have less to do.
    ASSERT_EQ(sets.size(), 3u);
    for (const ReferenceSet& s : sets) {
        ASSERT_EQ(s.cases.size(), 13u);
        for (const ReferenceCase& c : s.cases) {
            SCOPED_TRACE(
                QStringLiteral("set %1, token \"%2\" on channel %3").arg(s.name, c.token).arg(c.ch).toStdString());
            // Operators work in place, so each case needs a fresh block with the original input in
            // all four rows.
            OwnedBlock b(s.n, s.fs);
            b.block.nSecPerChannel = s.nsec;
            for (int ch = 0; ch < 4; ++ch)
                b.setRow(ch, s.in[std::size_t(ch)]);
            // Units belong to the session and not to the block. They must be set before the call,
            // because an operator may convert or refuse by unit.
            viewerSession().analysis().toolboxUnit.fill(std::uint8_t(c.unit));
            toolbox_::applyOperator(b.block, c.token, c.ch);
            EXPECT_TRUE(messageTexts().isEmpty());
            ASSERT_EQ(c.expected.size(), std::size_t(s.n));
            EXPECT_LT(normalisedRms(b.row(c.ch), c.expected), 1e-5);
            for (int other = 0; other < 4; ++other) {
                if (other != c.ch) {
                    // Compared exactly, not within a tolerance: an operator may write to its
                    // output channel alone.
                    EXPECT_EQ(b.row(other), s.in[std::size_t(other)]);
                }
            }
        }
        for (const ReferencePeak& p : s.peaks) {
            SCOPED_TRACE(QStringLiteral("set %1, peak of channel %2").arg(s.name).arg(p.ch).toStdString());
            OwnedBlock b(s.n, s.fs);
            b.setRow(p.ch, s.in[std::size_t(p.ch)]);
            // No sample has index -7, so a match below proves that the call set the index.
            std::int32_t index = -7;
            EXPECT_NEAR(toolbox_::interpolatedMax(b.block, p.ch, index), p.value, 1e-9 * p.value);
            EXPECT_EQ(index, p.index);
        }
    }
}

// ---- Identities ----

// Amplitude of the sine at f over x[from..], fitted by least squares on sin and cos.
double fittedAmplitude(const std::vector<float>& x, std::size_t from, double f, double fs)
{
    // Sums for the normal equations of x[k] = a sin + b cos. Counting k from the start of the
    // record rather than from `from` shifts the phase but not the amplitude.
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    for (std::size_t k = from; k < x.size(); ++k) {
        const double w = 2 * std::numbers::pi * f * double(k) / fs;
        const double s = std::sin(w), c = std::cos(w);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        xs += x[k] * s;
        xc += x[k] * c;
    }
    // Solves the two equations by Cramer's rule. The amplitude is the length of (a, b), so the
    // phase shift a filter introduces does not matter.
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det;
    const double b = (xc * ss - xs * sc) / det;
    return std::hypot(a, b);
}

TEST_F(Operators, SineAtTheCornerLeavesBothTwoPoleFiltersAtOneOverRootTwo)
{
    const struct {
        double fs, f;
    } cases[] = {{1000, 10}, {500, 5}, {2000, 20}, {4000, 40}, {1000, 2}, {1024, 3}};
    for (const auto& c : cases) {
        for (const char* kind : {"2", "3"}) {
            SCOPED_TRACE(QStringLiteral("fs %1, corner %2, opcode %3").arg(c.fs).arg(c.f).arg(kind).toStdString());
            // The lowest corner, 2 Hz, still completes eight periods in this time, four of them in
            // the half that is fitted.
            const std::int32_t n = std::int32_t(4 * c.fs);  // four seconds
            OwnedBlock b(n, c.fs);
            std::vector<float> sine(static_cast<std::size_t>(n));
            for (std::int32_t k = 0; k < n; ++k)
                sine[std::size_t(k)] = float(2.5 * std::sin(2 * std::numbers::pi * c.f * k / c.fs));
            b.setRow(1, sine);
            toolbox_::applyOperator(b.block, QStringLiteral("%1 %2").arg(kind).arg(c.f), 1);
            // The settled second half, clear of the ends the filter copies.
            const std::vector<float> y = b.row(1);
            // The last two filtered samples are copies and not filter output; dropping three keeps
            // them out of the fit.
            const std::vector<float> settled(y.begin(), y.end() - 3);
            // Dividing by the input amplitude 2.5 gives the gain, which has to lie within 0.1
            // percent of 0.7071.
            EXPECT_NEAR(fittedAmplitude(settled, std::size_t(n / 2), c.f, c.fs) / 2.5, 1 / std::sqrt(2.0),
                        0.001 / std::sqrt(2.0));
        }
    }
}

TEST_F(Operators, LowPassKeepsAConstantExactly)
{
    for (const float value : {5.0f, -0.375f, 1234.5f}) {
        OwnedBlock b(500, 1000);
        b.setRow(2, std::vector<float>(500, value));
        toolbox_::lowPass(b.block, 2, 7);
        // Exact equality is intended: a gain at 0 Hz even slightly off 1, or an error building up
        // in the recursion, would move the value.
        EXPECT_EQ(b.row(2), std::vector<float>(500, value));
    }
}

TEST_F(Operators, QuarticIsInterpolatedExactly)
{
    // Five points determine a polynomial of degree four, so interpolation through five samples has
    // to reproduce this one between samples as well. At 7.5, for instance, it must give 322.15625.
    const auto p = [](double x) { return 0.5 * std::pow(x, 4) - 3 * std::pow(x, 3) + x * x - 7 * x + 2; };
    OwnedBlock b(21, 1000);
    std::vector<float> y(21);
    for (int k = 0; k < 21; ++k)
        y[std::size_t(k)] = float(p(k));  // whole numbers and halves: exact in single precision
    b.setRow(0, y);
    // With 21 samples, 2 and 18 are the outermost positions that still have two neighbours on
    // either side.
    for (const std::int32_t i : {2, 7, 18})
        for (const double t : {0.0, 0.2, 0.5, 0.8, -0.3, 1.0}) {
            SCOPED_TRACE(i + t);
            EXPECT_NEAR(toolbox_::interpolate(b.block, 0, i, t), p(i + t), 1e-12 * std::max(1.0, std::fabs(p(i + t))));
        }
    // With no offset the sample itself comes back, without rounding.
    EXPECT_EQ(toolbox_::interpolate(b.block, 0, 9, 0), double(y[9]));
}

TEST_F(Operators, InterpolatedMaxFindsAPeakBetweenSamples)
{
    OwnedBlock b(30, 1000);
    std::vector<float> y(30);
    for (int k = 0; k < 30; ++k)
        y[std::size_t(k)] = float(-5 * std::exp(-std::pow((k - 12.4) / 3, 2)));
    b.setRow(3, y);
    std::int32_t index = -1;
    // The bump points downwards and the result is positive, so the search goes by absolute value.
    // The interpolated curve reaches 4.997631, slightly short of the true 5 at 12.4, and the index
    // names the sample before the peak.
    EXPECT_NEAR(toolbox_::interpolatedMax(b.block, 3, index), 4.997631, 1e-6);
    EXPECT_EQ(index, 12);

    // A peak near i + 0.8 is found at that position, the fifth of the sample.
    for (int k = 0; k < 30; ++k)
        y[std::size_t(k)] = float(3 * std::exp(-std::pow((k - 20.8) / 2, 2)));
    b.setRow(3, y);
    const double m = toolbox_::interpolatedMax(b.block, 3, index);
    EXPECT_EQ(index, 20);
    // Exact, because the maximum must be the very value that interpolate() returns at that offset.
    EXPECT_EQ(m, std::fabs(toolbox_::interpolate(b.block, 3, 20, 0.8)));

    // Nothing above 0: the result is 0 and the index stays; below five samples nothing is evaluated.
    b.setRow(3, std::vector<float>(30, 0.0f));
    index = 17;
    EXPECT_EQ(toolbox_::interpolatedMax(b.block, 3, index), 0.0);
    EXPECT_EQ(index, 17);
    OwnedBlock shortBlock(4, 1000);
    // Evaluating these samples would give 9, so the 0 below shows that the short record was
    // skipped. The index still holds 17 from the check before.
    shortBlock.setRow(0, {9, 9, 9, 9});
    EXPECT_EQ(toolbox_::interpolatedMax(shortBlock.block, 0, index), 0.0);
    EXPECT_EQ(index, 17);
}

// ---- Units, flags and messages ----

TEST_F(Operators, IntegrateAndDiffConvertTheUnitsOfTheirTables)
{
    // Alternating +1/-1 has mean 0, so integration's first output is factor * dt; a ramp k differentiates to
    // factor / dt. fs 1000: dt = 0.001.
    struct Step {
        int op, before, after;  // after -1: refused
        // Scale that goes with the unit change. Integrating unit 5 to unit 3 uses 386.09, so the
        // first output is 386.09 * 0.001 = 0.38609; differentiating unit 3 back to 5 uses the
        // reciprocal.
        double factor;
    };
    const Step steps[] = {
        {0, 2, 0, 1000}, {0, 4, 2, 1000}, {0, 6, 16, 1},         {0, 3, 18, 1},   {0, 5, 3, 386.09}, {0, 0, -1, 0},
        {0, 1, -1, 0},   {0, 19, -1, 0},  {0, 16, -1, 0},        {1, 2, 4, 1e-3}, {1, 0, 2, 1e-3},   {1, 1, 2, 1},
        {1, 6, 17, 1},   {1, 18, 3, 1},   {1, 3, 5, 1 / 386.09}, {1, 4, -1, 0},   {1, 5, -1, 0},     {1, 19, -1, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QStringLiteral("opcode %1 on unit %2").arg(s.op).arg(s.before).toStdString());
        script->messages.clear();
        OwnedBlock b(10, 1000);
        std::vector<float> x(10);
        for (int k = 0; k < 10; ++k)
            x[std::size_t(k)] = s.op == 0 ? (k % 2 ? -1.0f : 1.0f) : float(k);
        b.setRow(1, x);
        // The neighbours carry a different unit, 7, so a conversion applied to the wrong channel
        // can be detected.
        viewerSession().analysis().toolboxUnit = {7, std::uint8_t(s.before), 7, 7};
        // Set beforehand, because a flag that was already false could not show that the operator
        // clears it.
        viewerSession().analysis().rmsFlag[1] = true;
        toolbox_::applyOperator(b.block, QString::number(s.op), 1);
        EXPECT_FALSE(viewerSession().analysis().rmsFlag[1]);  // also after a refusal
        if (s.after < 0) {
            // A refusal reports the message and leaves unit and samples alone; the rms flag is the
            // one thing it still resets.
            EXPECT_EQ(messageTexts(), QStringList{toolbox_::illegalUnitText(s.op, 1)});
            EXPECT_EQ(viewerSession().analysis().toolboxUnit[1], s.before);
            EXPECT_EQ(b.row(1), x);
            continue;
        }
        EXPECT_TRUE(messageTexts().isEmpty());
        EXPECT_EQ(viewerSession().analysis().toolboxUnit[1], s.after);
        const std::vector<float> y = b.row(1);
        // The block stores the duration of the record, so dividing by its ten samples gives the
        // interval, 0.001 at 1000 Hz.
        const double dt = double(b.block.nSecPerChannel) / 10;
        EXPECT_NEAR(y[0], s.op == 0 ? s.factor * dt : s.factor / dt, 1e-5 * std::fabs(y[0]));
        if (s.op == 1) {
            // The last sample has no successor to form a difference with, and is set to 0.
            EXPECT_EQ(y[9], 0.0f);
        }
        EXPECT_EQ(viewerSession().analysis().toolboxUnit[0], 7);
    }
}

TEST_F(Operators, UnitMessageNamesTheOperatorAndTheChannel)
{
    // Channels count from 0 in code and from 1 in the message, so channel 1 is reported as "c =
    // 2".
    EXPECT_EQ(toolbox_::illegalUnitText(0, 1), text("genIllegalUnit") + QStringLiteral("\r\nf = Integrate\r\nc = 2"));
    EXPECT_EQ(toolbox_::illegalUnitText(1, 3), text("genIllegalUnit") + QStringLiteral("\r\nf = Derive\r\nc = 4"));
    const QStringList captions = {"Integrate",     "Derive",          "Low pass filter", "Hi pass filter",
                                  "Comfort (DIN)", "Comfort (SCAND)", "Resultant",       "Swedish standard"};
    for (int op = 0; op < 8; ++op)
        EXPECT_EQ(toolbox_::operatorCaption(op), captions[op]);
    // Opcodes on either side of the range 0 to 7 give an empty caption instead of reading past the
    // table.
    EXPECT_TRUE(toolbox_::operatorCaption(8).isEmpty());
    EXPECT_TRUE(toolbox_::operatorCaption(-1).isEmpty());
}

TEST_F(Operators, RmsFlagMarksOnlyTheComfortWeightings)
{
    const struct {
        const char* token;
        bool rms;
    } cases[] = {{"0", false}, {"1", false}, {"2 10", false},   {"3 10", false},
                 {"4", true},  {"5", true},  {"6 0 2 ", false}, {"7", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        OwnedBlock b(50, 1000);
        // Integrate and Derive both accept unit 2, so no case in this table ends in a unit
        // refusal.
        viewerSession().analysis().toolboxUnit.fill(2);
        // Starts the flag at the opposite of the expected value, so each operator has to write it;
        // leaving it alone fails in both directions.
        viewerSession().analysis().rmsFlag = {false, !c.rms, false, false};
        toolbox_::applyOperator(b.block, QString::fromLatin1(c.token), 1);
        EXPECT_EQ(viewerSession().analysis().rmsFlag[1], c.rms);
        EXPECT_FALSE(viewerSession().analysis().rmsFlag[0] || viewerSession().analysis().rmsFlag[2] ||
                     viewerSession().analysis().rmsFlag[3]);
    }
}

TEST_F(Operators, TokensThatNameNoUsableOperatorChangeNothing)
{
    // Hand-edited macro files reach the engine with anything in a token: each of these is refused with the
    // message, and samples, units and flags stay as they were.
    const char* tokens[] = {"8",   "9 1",  "-1",    "x",       "",  " 2 10", "2.5",  "2",      "2 0",
                            "3 0", "3 -5", "3 abc", "2 1e999", "6", "6 ",    "6 0 ", "6 0 4 ", "6 -1 2 "};
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        script->messages.clear();
        OwnedBlock b(40, 1000);
        // Seeded anew for each token, so every pass starts from the same samples.
        std::mt19937 rng(5);
        std::vector<float> x(40);
        for (float& v : x)
            v = float(std::uniform_real_distribution<>(-3, 3)(rng));
        for (int ch = 0; ch < 4; ++ch)
            b.setRow(ch, x);
        viewerSession().analysis().toolboxUnit = {2, 2, 6, 2};
        // The output channel starts out flagged. A refused unit clears this flag, but a token that
        // cannot be used must leave it set.
        viewerSession().analysis().rmsFlag = {false, false, true, false};
        toolbox_::applyOperator(b.block, QString::fromLatin1(token), 2);
        EXPECT_EQ(messageTexts(), QStringList{text("illegalOperator")});
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(b.row(ch), x);
        EXPECT_EQ(viewerSession().analysis().toolboxUnit, (std::array<std::uint8_t, 4>{2, 2, 6, 2}));
        EXPECT_EQ(viewerSession().analysis().rmsFlag, (std::array<bool, 4>{false, false, true, false}));
    }
}

TEST_F(Operators, ResultantCombinesEveryListedInput)
{
    const struct {
        const char* token;
        int out;
        float value;
        std::array<std::uint8_t, 4> units;
        std::uint8_t unit;
    } cases[] = {
        {"6 0 1 ", 2, float(std::sqrt(5.0)), {2, 2, 4, 2}, 2},   // two inputs: the four-field form
        {"6 0 1 ", 2, float(std::sqrt(5.0)), {2, 4, 2, 2}, 19},  // mm/s with m/s2: undef
        {"6 0 1 2 ", 0, 3, {2, 2, 2, 4}, 2},                     // three inputs, output one of them
        {"6 0 1 2 ", 0, 3, {2, 2, 6, 2}, 19},                    // three units must all agree
        {"6 3 1 ", 1, float(std::sqrt(20.0)), {0, 6, 0, 6}, 6},  // output one of two inputs
        {"6 0 1 2 3 ", 3, 5, {2, 2, 2, 2}, 2},                   // groups sharing a number: all four combined
        {"6 0 1 2 3 ", 3, 5, {2, 2, 2, 19}, 19},
        {"6 0 1", 3, float(std::sqrt(5.0)), {2, 2, 2, 2}, 2},  // no closing blank: the inputs listed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        OwnedBlock b(6, 1000);
        const float values[4] = {1, 2, 2, 4};
        for (int ch = 0; ch < 4; ++ch)
            b.setRow(ch, std::vector<float>(6, ch == 0 ? -values[ch] : values[ch]));
        viewerSession().analysis().toolboxUnit = c.units;
        toolbox_::applyOperator(b.block, QString::fromLatin1(c.token), c.out);
        EXPECT_TRUE(messageTexts().isEmpty());
        // Where the output is also an input, its old sample has to enter the sum before it is
        // overwritten.
        EXPECT_EQ(b.row(c.out), std::vector<float>(6, c.value));
        // The output takes the unit its inputs share, whatever it had before: in the first case
        // channel 2 goes from 4 to 2. Inputs that disagree give 19.
        EXPECT_EQ(viewerSession().analysis().toolboxUnit[std::size_t(c.out)], c.unit);
    }
}

// ---- Edge cases of single operators ----

TEST_F(Operators, EdgesOfTheRecords)
{
    std::mt19937 rng(11);
    std::vector<float> x(300);
    for (float& v : x)
        v = float(std::uniform_real_distribution<>(-10, 10)(rng));

    OwnedBlock b(300, 1000);
    viewerSession().analysis().toolboxUnit.fill(2);
    for (const char* filter : {"2 25", "3 25"}) {
        SCOPED_TRACE(filter);
        // The row is refilled on each pass because the previous operator has overwritten it.
        b.setRow(0, x);
        toolbox_::applyOperator(b.block, QString::fromLatin1(filter), 0);
        const std::vector<float> y = b.row(0);
        EXPECT_EQ(y[0], x[1]);  // the recursion starts from the input's second sample
        EXPECT_EQ(y[1], x[1]);
        // Sample 297 is the last one the filter computes out of 300; the two after it repeat its
        // value.
        EXPECT_EQ(y[298], y[297]);
        EXPECT_EQ(y[299], y[297]);
    }
    for (const char* weighting : {"4", "5", "7"}) {
        SCOPED_TRACE(weighting);
        b.setRow(0, x);
        toolbox_::applyOperator(b.block, QString::fromLatin1(weighting), 0);
        const std::vector<float> y = b.row(0);
        EXPECT_EQ(y[0], 0.0f);
        // Opcodes 4 and 5 yield rms values, which cannot be negative. Opcode 7 does not set the
        // rms flag and is not held to this.
        if (weighting[0] != '7') {
            for (const float v : y)
                ASSERT_GE(v, 0.0f);
        }
    }

    // A constant integrates to zeros.
    b.setRow(0, std::vector<float>(300, 4.25f));
    // The mean is taken off before summing. Without that a constant 4.25 would integrate to a
    // rising ramp.
    toolbox_::integrate(b.block, 0);
    EXPECT_EQ(b.row(0), std::vector<float>(300, 0.0f));
}

TEST_F(Operators, RecordsTooShortForAnOperatorStayUnchanged)
{
    const struct {
        const char* token;
        std::int32_t n;
    } cases[] = {{"2 10", 2}, {"3 10", 2}, {"2 10", 1}, {"3 10", 0},  {"1", 0},
                 {"0", 0},    {"4", 0},    {"7", 0},    {"6 0 1 ", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 on %2 samples").arg(c.token).arg(c.n).toStdString());
        script->messages.clear();
        OwnedBlock b(c.n, 1000);
        std::vector<float> x(std::size_t(c.n));
        // Values start at 3, so a record cleared to zeros or shifted by a sample would not pass as
        // unchanged.
        for (std::size_t k = 0; k < x.size(); ++k)
            x[k] = float(k + 3);
        for (int ch = 0; ch < 4; ++ch)
            b.setRow(ch, x);
        viewerSession().analysis().toolboxUnit.fill(2);
        toolbox_::applyOperator(b.block, QString::fromLatin1(c.token), 0);
        EXPECT_EQ(b.row(0), x);
        // A short record is passed over silently, unlike an unusable token, which produces a
        // message.
        EXPECT_TRUE(messageTexts().isEmpty());
    }
    // Three samples are enough for the two-pole filter: the first and the last two take x(1) and x(0).
    OwnedBlock b(3, 1000);
    b.setRow(0, {1, 2, 3});
    toolbox_::hiPass(b.block, 0, 10);
    // Sample 0 takes x(1) = 2, and the last two samples copy sample 0, so the whole record becomes
    // 2.
    EXPECT_EQ(b.row(0), (std::vector<float>{2, 2, 2}));
}

}  // namespace
