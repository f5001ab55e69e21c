#pragma once
// The character rules' table: the per-race statistic limits, hit-location
// maps and natural weapons (core/tables/races.txt).
#include <string>
#include <vector>

#include "content/Generator.h"

namespace kyvcontent {

// Writes the races table; 0 on success.
int generateRulesTables(const GeneratorContext& context);
// The entity files of the natural weapons the table names: "entities/weapons/Punches/<name>.ent" and
// "entities/weapons/Kicks/<name>.ent", punches first, in table order.
std::vector<std::string> naturalWeaponPaths();

} // namespace kyvcontent
