#pragma once
// Operator tokens: the text form of one entry of an operator chain, fields separated by single blanks, field 0
// the opcode. The chain lists and the macro files hold them; the chain runner hands them to the engine.
//   "0"        integrate          "4"  comfort (DIN)       "6 s 3"  source entry of resultant group 3
//   "1"        diff               "5"  comfort (SCAND)     "6 d 3"  output entry of resultant group 3
//   "2 10"     low pass 10 Hz     "7"  Swedish standard    "6 0 1 " resultant call: inputs 0 and 1, closing blank
//   "3 10"     high pass 10 Hz
#include <QString>
#include <QStringList>
#include <optional>

namespace toolbox_ {

enum Opcode : int {
    opIntegrate = 0,
    opDiff = 1,
    opLowPass = 2,
    opHiPass = 3,
    opComfortDin = 4,
    opComfortScand = 5,
    opResultant = 6,
    opSwedishStandard = 7,
};
inline constexpr int opcodeCount = 8;

// The fields of a token, split at every blank: two blanks in a row give an empty field, a closing blank an
// empty last field.
QStringList tokenFields(const QString& token);

// The opcode a field 0 names: a number equal to one of 0..7. Anything else (empty, not a number, 8, 2.5) names
// no operator.
std::optional<int> opcodeOf(const QString& field);

// A parameter field read as a number from its start, as the lists write them ("10"); an empty field reads 0.
double parameterValue(const QString& field);

// A resultant entry of a chain (field 0 is 6): its role and group. Role and group are only what the fields
// say; an entry may name neither role.
struct ResultantEntry {
    bool source = false;  // field 1 is "s"
    bool output = false;  // field 1 is "d"
    double group = 0;     // field 2 as a number
};
std::optional<ResultantEntry> resultantEntry(const QString& token);

}  // namespace toolbox_
