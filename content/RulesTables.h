#pragma once
// The character rules' tables: the per-race statistic limits, hit-location
// maps and natural weapons (core/tables/races.txt) and the AI vocabulary
// with its weight tables (core/tables/aitable.txt).
#include "content/Generator.h"

namespace kyvcontent {

// Writes the two rules tables; 0 on success.
int generateRulesTables(const GeneratorContext& context);

} // namespace kyvcontent
