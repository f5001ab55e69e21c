#pragma once
// A quantity a trigger asks about: its type name ("Kills", "Alive",
// "Attribute", ...) and the subject the type refers to (an attribute, a
// skill, an item tag; "hitPoints" makes a squad's answer a mean). The
// trigger's further fields are passed on untouched to the units it asks.
#include "halcyx/string/WideString.h"

namespace kyv {

class QuantityDescription {
public:
    halcyx::WideString type;
    halcyx::WideString subject;
};

} // namespace kyv
