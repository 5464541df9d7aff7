#pragma once
// Module toolbox_: the operators of the toolbox, each transforming one channel of a sample block in place. The
// result's unit and whether it is a running RMS are kept per channel in the session's analysis state
// (toolboxUnit, rmsFlag). Refusals (a unit an operator cannot convert, a token that names no usable operator) are
// told with a message box and leave the channel as it was.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace toolbox_ {

// Four channels of samples, channel-major: sample k of channel ch is samples[ch * nSamplesPerChannel + k].
// The operators take their sample interval as nSecPerChannel / nSamplesPerChannel and the sampling rate of the
// one-pole high pass and the running RMS as frq, as the event states them. A block over eventData.samples is used
// inside changeSamples (viewer/eventdata/samplechange.h), the one way the event's samples change.
struct SampleBlock {
    std::span<float> samples;
    std::int32_t nSamplesPerChannel = 0;
    float nSecPerChannel = 0;
    double frq = 0;

    // Channel ch's samples; empty for a channel outside 0..3 or a block too short to hold it, which every
    // operator then leaves alone.
    std::span<float> row(int ch) const;
    double dt() const;
};

// Runs one token on channel ch (see token.h for the forms) and sets the channel's rmsFlag: true after a comfort
// weighting, else false, also when integrate or diff refused the unit. A token that names no usable operator
// shows "illegalOperator" and changes nothing, the flag included: field 0 not one of 0..7, a filter corner not
// above 0 Hz, a resultant with fewer than two inputs or an input that is no channel 0..3.
// A resultant call token lists its input channels after the 6, each followed by a blank ("6 0 2 "); all listed
// inputs are combined, so two groups sharing a number (four inputs) are combined too.
void applyOperator(SampleBlock& block, const QString& token, int ch);

// Integration and differentiation convert the unit (mm/s -> µm, m/s2 -> mm/s, g -> ips, ...); a unit they
// cannot convert shows the unit message and leaves channel and unit unchanged.
void integrate(SampleBlock& block, int ch);
void diff(SampleBlock& block, int ch);
// Two-pole filters with a corner frequency f in Hz; the unit stays. A corner not above 0 Hz shows
// "illegalOperator" and leaves the channel unchanged.
void lowPass(SampleBlock& block, int ch, double f);
void hiPass(SampleBlock& block, int ch, double f);
void twoPoleFilter(SampleBlock& block, int ch, double f, bool lowPass);
void highPass1(SampleBlock& block, int ch, double f);
void runningRms(SampleBlock& block, int ch, double tau);
void comfortDin(SampleBlock& block, int ch);       // one-pole high pass 5.6 Hz, running RMS 1/8 s
void comfortScand(SampleBlock& block, int ch);     // one-pole high pass 5.6 Hz, running RMS 1 s
void swedishStandard(SampleBlock& block, int ch);  // one-pole high pass 3.28 Hz
// Root of the sum of squares of the inputs into channel out (which may be one of them). The unit is the
// inputs' common unit, or 19 (undef) when they differ.
void resultant(SampleBlock& block, int out, std::span<const int> inputs);
void resultant(SampleBlock& block, int out, int a, int b);
void resultant(SampleBlock& block, int out, int a, int b, int c);

// The value at i + t of the quartic through the samples i-2 .. i+2 of channel ch.
double interpolate(const SampleBlock& block, int ch, std::int32_t i, double t);
// The largest interpolated magnitude of channel ch; index becomes the sample of that peak, and stays as it was
// when no value exceeds 0.
double interpolatedMax(const SampleBlock& block, int ch, std::int32_t& index);

// The caption of the operator button of opcode 0..7 (section "toolbox" of the chosen language); empty for a
// number that is no opcode.
QString operatorCaption(int opcode);
// The language text of key in section "toolbox" of the chosen language file.
QString toolboxText(const QString& key);
// "genIllegalUnit", then the operator's caption and the 1-based channel: what integrate and diff show.
QString illegalUnitText(int opcode, int ch);
// The unit message: shown at once, or counted by the refusal tally that lives.
void illegalUnitMessage(int opcode, int ch);
// "illegalOperator": shown at once, or counted by the refusal tally that lives.
void illegalOperatorMessage();

// While a tally lives, the entries that name no usable operator are counted in it instead of told one message
// each: a damaged macro may hold a hundred thousand of them. report() then tells them in one message,
// "illegalOperator" and on the next line "refusedEntries" with their number (nothing when none was refused).
// Operators refused for the channel's unit are told the same way, in a message of their own: the first one's
// unit message, and when there were more, "refusedEntries" with their number. The texts are looked up once, when
// it reports.
class RefusalTally {
public:
    RefusalTally();
    ~RefusalTally();
    RefusalTally(const RefusalTally&) = delete;
    RefusalTally& operator=(const RefusalTally&) = delete;

    void add() { ++count_; }
    void addUnit(int opcode, int ch);
    long long count() const { return count_; }
    void report() const;

private:
    long long count_ = 0;
    long long unitCount_ = 0;
    int firstUnitOpcode_ = 0;  // the first refusal for a unit: its operator and channel
    int firstUnitChannel_ = 0;
    RefusalTally* outer_;
};

}  // namespace toolbox_
