#pragma once
// The entries the toolbox's buttons and dialogs make: the token and the text the chain list shows for it. A
// macro's entries show their fields instead (toolbox_::loadedEntryText), so a low pass of 10 Hz reads
// "Low pass filter ( 10Hz )" when made here and "Low pass filter 10" when loaded.
#include "viewer/session/chainset.h"

namespace toolbox_ {

ChainEntry operatorEntry(int opcode);               // integrate, diff, the comfort weightings, Swedish standard
ChainEntry filterEntry(int opcode, int frequency);  // low pass (2) or high pass (3), whole Hz
ChainEntry resultantSourceEntry(int group);
ChainEntry resultantOutputEntry(int group);

}  // namespace toolbox_
