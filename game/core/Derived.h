#pragma once
// A character's derived statistics, damage thresholds and resistances,
// addressed by index or by name ("maxHitPoints" ... "levelsPerPerk").
#include <cstdint>

#include "game/core/NameList.h"
#include "game/entity/stream/EntityStreamStruct.h"

namespace halcyx {
class WideString;
}

namespace kyv {

class Derived : public EntityStreamStruct {
public:
    // Indexes of the values; each damage kind has a threshold (8-13) and a resistance (14-19) in the same order.
    enum Index : int32_t {
        MaxHitPoints,
        MaxCarryWeight,
        MaxActionPoints,
        RadiationResist,
        PoisonResist,
        ArmorClass,
        CriticalChance,
        Fallover,
        NormalThresh,
        EnergyThresh,
        FireThresh,
        GasThresh,
        ExplodeThresh,
        ElectricalThresh,
        NormalResist,
        EnergyResist,
        FireResist,
        GasResist,
        ExplodeResist,
        ElectricalResist,
        Camoflage,
        HealRate,
        MeleeDamage,
        BonusDamage,
        SkillPerLevel,
        LevelsPerPerk,
        Count
    };

    // The value names in index order.
    static const NameList names;

    // Every value 0.
    Derived() = default;

    // The value at an index (0-25).
    int32_t value(int32_t index) const { return values[index]; }
    // The index of a name (exact), -1 when it is not a derived value.
    static int32_t indexOf(const halcyx::WideString& name);
    // The value of a name, 0 when it is not a derived value.
    int32_t valueByName(const halcyx::WideString& name) const;
    // Adds other x factor to every value (the sum in float, truncated toward zero).
    void addScaled(const Derived& other, float factor);
    // Subtracts other x factor from every value the same way.
    void subtractScaled(const Derived& other, float factor);

    // Group "Derived", one integer per value.
    void describeProperties(EntityStream& stream) override;

    int32_t values[Count] = {};
};

} // namespace kyv
