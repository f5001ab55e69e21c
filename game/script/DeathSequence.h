#pragma once
// The actions of the automatic trigger that follows the main character's death.
#include "halcyx/string/WideString.h"

namespace kyv {

class Trigger;

// Appends a blocking 3 s "Wait", a blocking "Display World Text" of the death
// text key, a blocking 1 s "Wait" and an "End Mission" to "Death Screen".
void buildDeathSequence(Trigger& trigger, const halcyx::WideString& deathText);

} // namespace kyv
