#pragma once
// A character's eighteen skill values and their tag flags, addressed by
// index or by name ("smallGuns" ... "outdoorsman"), and the price of a skill
// point at a skill value.
#include <cstdint>

#include "game/core/NameList.h"
#include "game/entity/stream/EntityStreamStruct.h"

namespace halcyx {
class WideString;
}

namespace kyv {

class Stats;

class Skills : public EntityStreamStruct {
public:
    // Indexes of the values (and of the tag flags).
    enum Index : int32_t {
        SmallGuns,
        BigGuns,
        EnergyWeapons,
        Unarmed,
        MeleeWeapons,
        Throwing,
        FirstAid,
        Doctor,
        Sneak,
        Lockpick,
        Steal,
        Traps,
        Science,
        Repair,
        Pilot,
        Barter,
        Gambling,
        Outdoorsman,
        Count
    };

    // The price of one skill point at a value and the points left at that price.
    struct CostBand {
        int32_t price = 0;
        int32_t pointsLeft = 0;
    };

    // The value names in index order.
    static const NameList names;

    // Every value and tag flag 0.
    Skills() = default;

    // The value at an index (0-17).
    int32_t value(int32_t index) const { return values[index]; }
    // The index of a name (exact), -1 when it is not a skill.
    static int32_t indexOf(const halcyx::WideString& name);
    // The directly usable skill of an index clamped to 0..7: "sneak", "lockpick", ... "repair".
    static halcyx::WideString usableSkillName(int32_t index);
    // The value of a name, 0 when it is not a skill.
    int32_t valueByName(const halcyx::WideString& name) const;
    // Sets the value of a name; nothing when it is not a skill.
    void setByName(const halcyx::WideString& name, int32_t value);
    // Adds other x factor to every value (the sum in float, truncated toward zero); tags stay.
    void addScaled(const Skills& other, float factor);
    // Subtracts other x factor from every value the same way.
    void subtractScaled(const Skills& other, float factor);
    // Adds one amount to all eighteen values.
    void addToAll(int32_t amount);
    // Adds the skill formulas of the primary statistics, and 20 to each tagged skill.
    void addFromStats(const Stats& stats);

    // The price band of a skill point at the current value.
    static CostBand skillCostBand(int32_t value);
    // The price of a skill point at the current value.
    static int32_t skillCost(int32_t value);

    // Group "Skills" with one integer per value, then group "Tag Skills" with "tg" + name per flag.
    void describeProperties(EntityStream& stream) override;

    int32_t values[Count] = {};
    uint8_t tags[Count] = {}; // 1: the skill is tagged
};

} // namespace kyv
