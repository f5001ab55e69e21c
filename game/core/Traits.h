#pragma once
// A character's experience, points to spend, rank, reputation, age, sex and
// race, addressed by index or by name ("experience" ... "race").
#include <cstdint>

#include "game/core/NameList.h"
#include "game/entity/stream/EntityStreamStruct.h"

namespace halcyx {
class WideString;
}

namespace kyv {

class Traits : public EntityStreamStruct {
public:
    // Indexes of the values.
    enum Index : int32_t {
        Experience,
        SkillPoints,
        TagsAvailable,
        StatsAvailable,
        PerksToTake,
        Rank,
        Reputation,
        Age,
        BonusAC,
        Sex,
        Race,
        Count
    };
    // Values of "sex".
    enum Sex : int32_t { Male, Female, Androgynous };

    // The value names in index order.
    static const NameList names;

    // Every value 0.
    Traits() = default;

    // The value at an index (0-10).
    int32_t value(int32_t index) const { return values[index]; }
    // The index of a name (exact), -1 when it is not a trait value.
    static int32_t indexOf(const halcyx::WideString& name);
    // The value of a name, 0 when it is not a trait value.
    int32_t valueByName(const halcyx::WideString& name) const;

    // Group "Traits": the first nine values as integers, "sex" as a choice; "race" is not listed.
    void describeProperties(EntityStream& stream) override;

    int32_t values[Count] = {};
};

} // namespace kyv
