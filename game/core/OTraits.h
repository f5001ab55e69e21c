#pragma once
// A character's flag bytes: the optional traits a player may pick (0-26),
// the race flags (27-32) and the "do" flags that switch on special
// behaviours of perks (33-37), addressed by index or by name.
#include <cstdint>

#include "game/core/NameList.h"
#include "game/entity/stream/EntityStreamStruct.h"

namespace halcyx {
class WideString;
}

namespace kyv {

class OTraits : public EntityStreamStruct {
public:
    // Indexes of the flags.
    enum Index : int32_t {
        FastMetabolism,
        Bruiser,
        SmallFrame,
        OneHander,
        Finesse,
        Kamikaze,
        HeavyHanded,
        FastShot,
        BloodyMess,
        Jinxed,
        GoodNatured,
        ChemReliant,
        ChemResistant,
        NightPerson,
        Skilled,
        Gifted,
        Lumwight,
        TechWizard,
        FearTheReaper,
        VatSkin,
        HamFisted,
        Domesticated,
        Rabid,
        TightNuts,
        TargetingComputer,
        BetaSoftware,
        EmpShielding,
        Human,
        Sallowkin,
        Hulker,
        RobotHumanoid,
        Hornmaw,
        Dog,
        DoAdrenalineRush,
        DoLastStand,
        DoHthEvade,
        DoTipsyBrawler,
        DoNightPerson,
        Count
    };
    // The optional traits a player picks are the flags before this index.
    static constexpr int32_t OptionalCount = Human;
    // The most optional traits a character may have.
    static constexpr int32_t MaxOptional = 2;

    // The flag names in index order.
    static const NameList names;

    // Every flag 0.
    OTraits() = default;

    // The flag at an index (0-37).
    int32_t value(int32_t index) const { return flags[index]; }
    // The index of a name (exact), -1 when it is not a flag.
    static int32_t indexOf(const halcyx::WideString& name);
    // The flag of a name, 0 when it is not a flag.
    int32_t valueByName(const halcyx::WideString& name) const;
    // Sets the flag of a name to the byte given; nothing when it is not a flag.
    void setByName(const halcyx::WideString& name, int32_t value);
    // 2 minus the optional traits set (negative when more than two are).
    int32_t traitsAvailable() const;

    // Group "Optional Traits", one boolean per flag.
    void describeProperties(EntityStream& stream) override;

    uint8_t flags[Count] = {};
};

} // namespace kyv
