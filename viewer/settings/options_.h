#pragma once
// Module options_: "option.ini" and the settings object it fills (optionsettings.h).
#include <QString>

#include "viewer/settings/optionsettings.h"

namespace options_ {

QString optionIniPath();  // program folder + "/option.ini"

// The viewer's option settings. The first use reads "option.ini" (after the start-up tables, which the
// full-scale values need); it lives until the program ends.
OptionSettings& settings();

// Sets the persisted settings from "option.ini" (defaults for what is missing or not a number). The spectrum
// full scales, which the file does not hold, stay.
void readinioption();
// Writes every persisted setting, all keys in their fixed order.
void writeinioption();
// The preferredValues entry of the full scale of channel ch, 0..3.
double manualScaleValue(int ch);

// Tests only: the next settings() starts afresh from "option.ini".
void resetForTests();

}  // namespace options_
