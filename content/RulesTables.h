#pragma once
// The character rules' table: the per-race statistic limits, hit-location
// maps and natural weapons (core/tables/races.txt).
#include "content/Generator.h"

namespace kyvcontent {

// Writes the races table; 0 on success.
int generateRulesTables(const GeneratorContext& context);

} // namespace kyvcontent
