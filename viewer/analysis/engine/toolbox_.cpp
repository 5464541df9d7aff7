/*
 * Applies operators to one channel of a four-channel block in place, and keeps that channel's unit
 * and rms flag in the viewer session in step. applyOperator parses and checks a token and
 * dispatches it; the operators can also be called directly, so they check their own arguments and
 * leave the arithmetic to signalops. Refusals end in two message functions, which show a text at
 * once or, while a RefusalTally lives, count it for a later report.
 */
#include "viewer/analysis/engine/toolbox_.h"

#include "platform/ui.h"
#include "viewer/analysis/engine/signalops.h"
#include "viewer/analysis/engine/token.h"
#include "viewer/eventdata/global.h"
#include "viewer/settings/ini.h"
#include "viewer/session/viewersession.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace toolbox_ {

namespace {

// Unit codes of unitName that the operators convert between.
enum Unit : std::uint8_t {
    unitMicrometre = 0,
    unitMillimetre = 1,
    unitMmPerS = 2,
    unitIps = 3,
    unitMPerS2 = 4,
    unitG = 5,
    unitPa = 6,
    unitPaS = 16,
    unitPaPerS = 17,
    unitInch = 18,
};

// One row of a conversion table: a channel in unit before comes out in unit after, with factor
// handed to the kernel to match the number to the new unit.
struct UnitStep {
    std::uint8_t before;
    std::uint8_t after;
    double factor;
};

// One g in inches per second squared, so that integrating g gives inches per second.
constexpr double inchesPerSecondSquaredPerG = 386.09;

// Tried in this order; the first unit that matches decides.
constexpr std::array<UnitStep, 5> integrationSteps{{
    {unitMmPerS, unitMicrometre, 1000},
    {unitMPerS2, unitMmPerS, 1000},
    {unitPa, unitPaS, 1},
    {unitIps, unitInch, 1},
    {unitG, unitIps, inchesPerSecondSquaredPerG},
}};
// Differentiating an integral leads back to its unit, except for unitPaS, which has no row here
// and is refused. Millimetre is the extra row, since integration yields micrometres.
constexpr std::array<UnitStep, 6> differentiationSteps{{
    {unitMmPerS, unitMPerS2, 1.0 / 1000},
    {unitMicrometre, unitMmPerS, 1.0 / 1000},
    {unitMillimetre, unitMmPerS, 1},
    {unitPa, unitPaPerS, 1},
    {unitInch, unitIps, 1},
    {unitIps, unitG, 1.0 / inchesPerSecondSquaredPerG},
}};

template <std::size_t N>
std::optional<UnitStep> unitStep(const std::array<UnitStep, N>& steps, std::uint8_t unit)
{
    for (const UnitStep& s : steps)
        if (s.before == unit)
            return s;
    return std::nullopt;
}

// Indexed by opcode, so the order must follow the Opcode enum.
const std::array<const char*, opcodeCount> captionKeys{"integrate",  "diff",         "lowPass",   "hiPass",
                                                       "comfortDin", "comfortScand", "resultant", "swedishStandard"};

// A corner frequency the two-pole filter can use: the high pass divides by it, and below 0 Hz the recursion
// grows without bound.
bool usableCorner(double f)
{
    return std::isfinite(f) && f > 0;
}

bool validChannel(int ch)
{
    return ch >= 0 && ch < 4;
}

// The input channels of a resultant call token: every field after the 6, the empty field behind the closing
// blank excepted. nullopt when a field names no channel 0..3.
std::optional<std::vector<int>> resultantInputs(const QStringList& fields)
{
    // The token "6 0 1 " splits into "6", "0", "1" and an empty field; dropping the last leaves
    // inputs 0 and 1. An empty field elsewhere is read as channel 0.
    qsizetype end = fields.size();
    if (end > 1 && fields.last().isEmpty())
        --end;
    std::vector<int> inputs;
    for (qsizetype i = 1; i < end; ++i) {
        const double v = std::nearbyint(parameterValue(fields[i]));  // halves to even
        // Written as a negation so that NaN is refused too. Rounding comes first: 2.5 becomes
        // channel 2, while 3.5 becomes 4 and is refused.
        if (!(v >= 0 && v < 4))
            return std::nullopt;
        inputs.push_back(int(v));
    }
    return inputs;
}

// Runs a kernel that needs the sample interval; a block without one (no samples, no duration) stays as it is.
template <class Kernel>
void withInterval(SampleBlock& block, int ch, Kernel kernel)
{
    const std::span<float> x = block.row(ch);
    const double dt = block.dt();
    if (!x.empty() && std::isfinite(dt) && dt > 0)
        kernel(x, dt);
}

// Integration and differentiation: the channel's unit decides the factor and the unit of the result; a unit
// without a step is refused. The kernel returns whether it changed the samples.
template <std::size_t N, class Kernel>
void withUnitStep(int ch, int opcode, const std::array<UnitStep, N>& steps, Kernel kernel)
{
    if (!validChannel(ch))
        return;
    // A reference into the session, so the assignment below changes the channel's unit for every
    // later operator.
    std::uint8_t& unit = viewerSession().analysis().toolboxUnit[std::size_t(ch)];
    const std::optional<UnitStep> step = unitStep(steps, unit);
    if (!step) {
        illegalUnitMessage(opcode, ch);
        return;
    }
    // The unit moves on only if the samples did; otherwise the two would no longer agree.
    if (kernel(step->factor))
        unit = step->after;
}

// Like withInterval, but for kernels that take the block's own rate frq, so they also run on a
// block without a duration.
template <class Kernel>
void withRate(SampleBlock& block, int ch, Kernel kernel)
{
    const std::span<float> x = block.row(ch);
    if (!x.empty() && std::isfinite(block.frq) && block.frq > 0)
        kernel(x, block.frq);
}

}  // namespace

std::span<float> SampleBlock::row(int ch) const
{
    // The rows lie one after another: with n = 100, channel 2 is samples 200..299. A negative
    // count is taken as 0, and a block too small for all four rows gives an empty row for each
    // channel.
    const std::size_t n = nSamplesPerChannel > 0 ? std::size_t(nSamplesPerChannel) : 0;
    if (!validChannel(ch) || samples.size() < 4 * n)
        return {};
    return samples.subspan(std::size_t(ch) * n, n);
}

double SampleBlock::dt() const
{
    // Without samples this is NaN or infinite, which withInterval filters out.
    return double(nSecPerChannel) / double(nSamplesPerChannel);
}

void applyOperator(SampleBlock& block, const QString& token, int ch)
{
    const QStringList fields = tokenFields(token);
    const std::optional<int> op = opcodeOf(fields.value(0));
    if (!op || !validChannel(ch)) {
        illegalOperatorMessage();
        return;
    }
    // Describes the last operator applied: an integration after a comfort filter clears the flag
    // again. Tokens refused in this function return early and leave it as it was.
    bool rms = false;
    switch (*op) {
    case opIntegrate: integrate(block, ch); break;
    case opDiff: diff(block, ch); break;
    case opLowPass:
    case opHiPass: {
        const double f = parameterValue(fields.value(1));
        // twoPoleFilter makes the same check, but refusing here also keeps the rms flag untouched.
        if (!usableCorner(f)) {
            illegalOperatorMessage();
            return;
        }
        twoPoleFilter(block, ch, f, *op == opLowPass);
        break;
    }
    case opComfortDin:
        comfortDin(block, ch);
        rms = true;
        break;
    case opComfortScand:
        comfortScand(block, ch);
        rms = true;
        break;
    case opResultant: {
        const std::optional<std::vector<int>> inputs = resultantInputs(fields);
        // A token must name two inputs at least, whereas resultant itself accepts a single one.
        if (!inputs || inputs->size() < 2) {
            illegalOperatorMessage();
            return;
        }
        resultant(block, ch, *inputs);
        break;
    }
    case opSwedishStandard: swedishStandard(block, ch); break;
    }
    // Also reached when integrate or diff refused the channel's unit, as they return nothing.
    viewerSession().analysis().rmsFlag[std::size_t(ch)] = rms;
}

void integrate(SampleBlock& block, int ch)
{
    withUnitStep(ch, opIntegrate, integrationSteps, [&](double factor) {
        const std::span<float> x = block.row(ch);
        // An event without duration integrates to zeros; the unit still follows the integral.
        if (!x.empty())
            signalops::integrate(x, block.dt(), factor);
        // Without samples the unit stays too.
        return !x.empty();
    });
}

void diff(SampleBlock& block, int ch)
{
    withUnitStep(ch, opDiff, differentiationSteps, [&](double factor) {
        // Set only if withInterval ran the kernel, so a block without a usable interval keeps both
        // samples and unit.
        bool done = false;
        withInterval(block, ch, [&](std::span<float> x, double dt) {
            signalops::diff(x, dt, factor);
            done = true;
        });
        return done;
    });
}

void lowPass(SampleBlock& block, int ch, double f)
{
    twoPoleFilter(block, ch, f, true);
}

void hiPass(SampleBlock& block, int ch, double f)
{
    twoPoleFilter(block, ch, f, false);
}

void twoPoleFilter(SampleBlock& block, int ch, double f, bool lowPass)
{
    // Guards the direct calls, including those through lowPass and hiPass. An unusable corner is
    // reported; an unusable interval passes silently.
    if (!usableCorner(f)) {
        illegalOperatorMessage();
        return;
    }
    withInterval(block, ch, [&](std::span<float> x, double dt) { signalops::twoPoleFilter(x, dt, f, lowPass); });
}

void highPass1(SampleBlock& block, int ch, double f)
{
    withRate(block, ch, [&](std::span<float> x, double fs) { signalops::highPass1(x, fs, f); });
}

void runningRms(SampleBlock& block, int ch, double tau)
{
    withRate(block, ch, [&](std::span<float> x, double fs) { signalops::runningRms(x, fs, tau); });
}

void comfortDin(SampleBlock& block, int ch)
{
    // The high pass must come first: a constant offset still in the samples would count into the
    // running RMS.
    highPass1(block, ch, 5.6);
    runningRms(block, ch, 1.0 / 8);
}

void comfortScand(SampleBlock& block, int ch)
{
    highPass1(block, ch, 5.6);
    runningRms(block, ch, 1);
}

void swedishStandard(SampleBlock& block, int ch)
{
    highPass1(block, ch, 3.28);
}

void resultant(SampleBlock& block, int out, std::span<const int> inputs)
{
    if (!validChannel(out) || inputs.empty())
        return;
    std::vector<const float*> rows;
    for (const int in : inputs) {
        if (!validChannel(in))
            return;
        // These point into the block itself, and out may be among the inputs, so the target row
        // can be the same memory as a source. If the rows are empty the pointers go unused,
        // because the target is then empty as well.
        rows.push_back(block.row(in).data());
    }
    const std::span<float> target = block.row(out);
    if (!target.empty())
        signalops::rootSumSquare(target, rows);
    // The unit is decided from the inputs' units before the output's unit (maybe one of them) changes.
    std::array<std::uint8_t, 4>& units = viewerSession().analysis().toolboxUnit;
    const std::uint8_t first = units[std::size_t(inputs[0])];
    bool same = true;
    for (const int in : inputs)
        same = same && units[std::size_t(in)] == first;
    // Two inputs in mm/s give mm/s; one in mm/s and one in g give the undefined unit. This happens
    // even when the block holds no samples.
    units[std::size_t(out)] = same ? first : std::uint8_t(Global::unitUndef);
}

void resultant(SampleBlock& block, int out, int a, int b)
{
    const int inputs[] = {a, b};
    resultant(block, out, inputs);
}

void resultant(SampleBlock& block, int out, int a, int b, int c)
{
    const int inputs[] = {a, b, c};
    resultant(block, out, inputs);
}

double interpolate(const SampleBlock& block, int ch, std::int32_t i, double t)
{
    return signalops::interpolate(block.row(ch), i, t);
}

double interpolatedMax(const SampleBlock& block, int ch, std::int32_t& index)
{
    return signalops::interpolatedMax(block.row(ch), index);
}

QString toolboxText(const QString& key)
{
    return ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("toolbox"), key);
}

QString operatorCaption(int opcode)
{
    if (opcode < 0 || opcode >= opcodeCount)
        return {};
    return toolboxText(QLatin1String(captionKeys[std::size_t(opcode)]));
}

QString illegalUnitText(int opcode, int ch)
{
    const QString crlf = QStringLiteral("\r\n");
    // Channels are shown from 1, so ch = 0 reads "c = 1".
    return toolboxText(QStringLiteral("genIllegalUnit")) + crlf + QStringLiteral("f = ") + operatorCaption(opcode) +
           crlf + QStringLiteral("c = ") + QString::number(ch + 1);
}

namespace {
// The innermost living tally; null means that refusals are shown at once.
RefusalTally* tally = nullptr;

QString refusedEntriesLine(long long count)
{
    return QStringLiteral("\r\n") + toolboxText(QStringLiteral("refusedEntries")) + QLatin1Char(' ') +
           QString::number(count);
}
}  // namespace

void illegalUnitMessage(int opcode, int ch)
{
    if (tally)
        tally->addUnit(opcode, ch);
    else
        ui::message(illegalUnitText(opcode, ch));
}

void illegalOperatorMessage()
{
    if (tally)
        tally->add();
    else
        ui::message(toolboxText(QStringLiteral("illegalOperator")));
}

// Tallies nest: each remembers the one it displaces and its destructor puts that one back. They
// must therefore end in the reverse order of their creation, as local variables do.
RefusalTally::RefusalTally() : outer_(tally)
{
    tally = this;
}

RefusalTally::~RefusalTally()
{
    tally = outer_;
}

void RefusalTally::addUnit(int opcode, int ch)
{
    // Only the first refusal's opcode and channel are remembered; later ones just raise the count.
    if (unitCount_++ == 0) {
        firstUnitOpcode_ = opcode;
        firstUnitChannel_ = ch;
    }
}

// Goes to ui::message directly, since the message functions would count again while this tally is
// active. A single unit refusal reads as it would without a tally, and from two on a line with the
// count follows; illegal operators carry that line even for one. The counts are not reset, so a
// second call repeats the messages.
void RefusalTally::report() const
{
    if (count_ > 0)
        ui::message(toolboxText(QStringLiteral("illegalOperator")) + refusedEntriesLine(count_));
    if (unitCount_ > 0)
        ui::message(illegalUnitText(firstUnitOpcode_, firstUnitChannel_) +
                    (unitCount_ > 1 ? refusedEntriesLine(unitCount_) : QString()));
}

}  // namespace toolbox_
