#pragma once
// The vehicle test mission: a yard with steps of a quarter and half a unit,
// a ledge, a wall, a dummy, a large creature, a buggy to drive, a second
// vehicle and raiders.
#include "content/Generator.h"

namespace kyvcontent {

int generateVehicleMission(const GeneratorContext& context);

} // namespace kyvcontent
