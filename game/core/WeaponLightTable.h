#pragma once
// The lights of a shot: for each weapon light effect named by a mode's
// "Light FX", the entity files of the muzzle flash, the glow that travels
// with the projectile and the flash at the impact. An empty file name means
// no light of that kind. Callers read the column they want of a row.
#include <array>
#include <cstdint>
#include <vector>

#include "halcyx/string/WideString.h"

namespace kyv {

// One effect: its name and its three light files, each under "entities/lights/weapons/" or empty.
struct WeaponLightEffect {
    const char* name;
    const char* muzzle;
    const char* projectile;
    const char* impact;
};

// The number of effects in the table.
constexpr int32_t weaponLightEffectCount = 23;

// The constant table, in row order ("None" first).
const std::array<WeaponLightEffect, weaponLightEffectCount>& weaponLightEffects();
// Appends the effect names in row order, keeping what the list already holds.
void lightEffectNames(std::vector<halcyx::WideString>& list);
// The row of the first effect of that name; -1 when no effect has it.
int32_t lightEffectIndex(const halcyx::WideString& name);
// The full path of a light file of the table ("entities/lights/weapons/" + file); empty for an empty file.
halcyx::WideString weaponLightPath(const char* file);

} // namespace kyv
