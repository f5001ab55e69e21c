#pragma once
// A weapon's firing mode; its values come with the weapons, read from their
// properties of the same names. A default-constructed mode is the neutral
// one entities without weapons answer; a weapon gives each of its six modes
// the starting values of makeWeaponSlot before a template fills them.
#include <cstdint>
#include <vector>

#include "game/entity/stream/EntityStreamStruct.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class WeaponMode : public EntityStreamStruct {
public:
    // The version of a mode's binary record.
    static constexpr int32_t RecordVersion = 1;

    // The neutral mode: no skill, range class or spread, no bonus, enabled, knock-over multiplier 1.
    WeaponMode() = default;

    // A weapon's mode as the weapon constructs it: disabled, "smallGuns", "Single", range 1, no ammunition use.
    static WeaponMode makeWeaponSlot();

    // "Enable this mode", then the other keys while the mode is enabled or an editor sheet is built or applied.
    void describeProperties(EntityStream& stream) override;
    // Writes the mode's record: version, Enabled, and the other fields when enabled.
    void writeRecord(halcyx::BOStream& out) const;
    // Reads the mode's record (the version is not checked); the stream's state tells a short record.
    void readRecord(halcyx::BIStream& in);

    // The choices of "Animation Name", "Range Class", "Spread (Arc)" and "Impact Sound FX".
    static void animationNames(std::vector<halcyx::WideString>& list);
    static void rangeClassNames(std::vector<halcyx::WideString>& list);
    static void spreadNames(std::vector<halcyx::WideString>& list);
    static void impactSoundNames(std::vector<halcyx::WideString>& list);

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
    halcyx::WideString displayName;   // "Display Name": the name the hand slot shows
    float damageMultiplier = 1.0f;    // "Damage Multiplier": scales the weapon's damage
    halcyx::WideString actionCost;    // "Action Cost (type)": the attack row of the action table
    uint8_t canCallShot = 0;          // "Can Call Shot": aimed shots allowed
    halcyx::WideString impactFx;      // "Impact fx": sprite of the impact
};

} // namespace kyv
