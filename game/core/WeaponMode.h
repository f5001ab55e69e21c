#pragma once
// A weapon's firing mode; its values come with the weapons, read from their
// properties of the same names.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace kyv {

class WeaponMode {
public:
    // The neutral mode: no skill, range class or spread, no bonus, enabled, knock-over multiplier 1.
    WeaponMode() = default;

    halcyx::WideString weaponSkill; // "Weapon Skill": the skill name the attack uses
    halcyx::WideString
        rangeClass;             // "Range Class": "Hand2Hand", "Melee", "Thrown", "Short", "Long", "Scoped", "OnlyLong"
    halcyx::WideString spread;  // "Spread (Arc)": "None", "Straight", "Cone", "Burst", "Spray", "Radial"
    int32_t accuracyBonus = 0;  // "Accuracy Bonus"
    uint8_t enabled = 1;        // "Enable this mode"
    int32_t criticalChance = 0; // "Critical Chance": the mode's critical bonus
    float knockOverMultiplier = 1.0f; // "KnockOver Multiplier"
    float maximumRange = 0.0f;        // "Maximum Range": how far a close-range attack reaches, world units
    uint8_t hasProjectile = 0;        // "Has Projectile": rounds fly as projectiles
    halcyx::WideString impactSound;   // "Impact Sound FX": "bullet" for rounds that ricochet
    halcyx::WideString animationName; // "Animation Name": the attack animation ("Throw" for thrown items)
    int32_t ammoUsage = 1;            // "Ammo Usage": rounds one attack takes
    uint8_t destroyOnUse = 0;         // "Destroy On Use": the item is gone after one attack
    halcyx::WideString lightFx;       // "Light FX": the muzzle light's name in the weapon light table
};

} // namespace kyv
