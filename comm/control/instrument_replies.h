#pragma once
// Payloads the main window sends to the instrument and the replies it shows: clock (command 3), calibration
// date (4), registration parameters (7), thresholds (8), status and battery (9), identification (14).
// Pure functions: bytes in, typed values out; a reply that does not decode gives nullopt.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace instrument_replies {

// Command 3 / 4: decimal digits yyyymmddhhmmss / yyyymmdd.
std::optional<QDateTime> clockReply(const QByteArray& payload);
std::optional<QDate> calibrationReply(const QByteArray& payload);
QByteArray clockSetRequest(const QDateTime& pcTime);  // "1" + yyyymmdd + hhmmss
QString dateText(const QDate& date);                  // "Mon 11 Mar 2024"
QString timeText(const QTime& time);                  // "   08:05:09"

// Command 9: clock-set refusal at position 1, battery millivolts as four hex digits at positions 3-6.
bool clockLocked(const QByteArray& payload);
std::optional<int> batteryMillivolts(const QByteArray& payload);
QString batteryText(double volts);  // "2.90 V"
// The battery bar runs from empty at 1.5 V to full at 3.0 V, in hundredths of a volt.
constexpr int BatteryBarEmpty = 150;
constexpr int BatteryBarFull = 300;
int batteryBarValue(double volts);

// Command 14: up to ten leading blanks skipped, twenty characters taken, zero bytes dropped; the version is
// major_minor_revision. Parsing stops at the first missing "_" or part that is not a number fitting 16 bits;
// the parts read before stay.
struct Identification {
    QByteArray text;
    std::optional<std::int16_t> major, minor, revision;
    bool complete() const { return major && minor && revision; }
};
Identification identification(const QByteArray& payload);
// True when a.b.c is below major.minor.revision, comparing 100 x major + 10 x minor + revision (32 bits).
bool versionAbove(int a, int b, int c, int major, int minor, int revision);

// Command 7. The registration length by list index of reg_time_combo (index 0 = "Auto" = 0 s).
constexpr std::array<int, 16> RegistrationSeconds = {0, 1, 2, 3, 4, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
struct RegistrationParams {
    int lengthIndex = 0;     // reg_time_combo list index
    int frequencyIndex = 0;  // samp_freq_combo list index
};
// Newer instruments (above 1.2.5) report Hz in four hex digits, older ones kHz in two.
std::optional<RegistrationParams> registrationParamsReply(const QByteArray& payload, bool newerFirmware);
QByteArray registrationParamsRequest(int lengthIndex, int frequencyIndex);  // "1" + seconds + code, 5 characters

// Command 8: four IEEE singles V, T, L, Mic, each little-endian as eight hex digits.
std::optional<std::array<float, 4>> thresholdsReply(const QByteArray& payload);
QByteArray thresholdsRequest(const std::array<float, 4>& thresholds);  // "1" + 32 upper-case digits

// The value kept for a threshold read from the instrument: 0 for "off" (0.5 and below), 1001 for the
// microphone's "off" (above 1000.5), else the value itself.
float storedThreshold(int channel, float value);
// How a threshold box shows a value read from the instrument, and the value kept for it.
struct ShownThreshold {
    QString text;
    float stored = 0;
};
ShownThreshold shownThreshold(int channel, float value, const QString& offText, const QString& micOffText);

}  // namespace instrument_replies
