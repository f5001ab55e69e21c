#pragma once
// A weapon's firing mode; its values come with the weapons.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace kyv {

class WeaponMode {
public:
    // The neutral mode: no skill, no range class, no critical bonus, knock-over multiplier 1.
    WeaponMode() = default;

    halcyx::WideString weaponSkill;   // "Weapon Skill": the skill the mode uses
    halcyx::WideString rangeClass;    // "Range Class": "Hand2Hand", "Melee", "Thrown", "Short", "Long" ...
    int32_t criticalChance = 0;       // "Critical Chance": the mode's critical bonus
    float knockOverMultiplier = 1.0f; // "KnockOver Multiplier"
};

} // namespace kyv
