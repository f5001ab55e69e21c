#pragma once
// The perk table compiled into the program: 111 records in a fixed order,
// the first 101 with a perk, the last 10 empty and never available. A
// record's name is the perk's key, also the key of its texts behind "name_"
// and "desc_" in the rules text table. Ranks are stored and streamed by a
// record's index, so the order never changes.
#include <array>
#include <cstdint>

namespace halcyx {
class WideString;
}

namespace kyv {

class Attributes;

// How the two skill requirements of a perk combine.
enum class PerkSkillRule : int32_t { FirstOnly = 0, Either = 1, Both = 2 };

// A statistic requirement below the race's maximum for that statistic.
inline constexpr int32_t kBelowRaceMaximum = -1000;

struct PerkRecord {
    const char* name = "";       // the perk's key; empty for the unused records
    int32_t ranks = -1;          // how often it can be taken; -1 never
    int32_t minLevel = 0;        // lowest level it can be taken at; -1 never
    const char* changeName = ""; // attribute raised when taken (empty: none)
    int32_t changeAmount = 0;    // by how much
    const char* skill1 = "";     // first required skill (empty: none)
    int32_t skill1Min = 0;
    int32_t skillRule = 0;   // a PerkSkillRule value
    const char* skill2 = ""; // second required skill (empty: none)
    int32_t skill2Min = 0;
    // Per primary statistic: 0 none, m > 0 at least m, -n below n, kBelowRaceMaximum below the race maximum.
    std::array<int32_t, 7> statRequirement = {};
    const char* excludedRaces = ""; // race trait types, blank-separated, that may not take it
    const char* requiredRace = "";  // the race trait type that alone may take it (empty: any)
};

// The number of records.
inline constexpr int32_t kPerkCount = 111;

// Table indices of the perks, for the rules that ask a perk's rank.
struct PerkIndex {
    enum : int32_t {
        Awareness,
        BonusHtHAttacks,
        BonusHtHDamage,
        BonusMove,
        BonusRangedDamage,
        BonusRateofFire,
        FasterHealing,
        MoreCriticals,
        NightVision,
        RadResistance,
        Toughness,
        StrongBack,
        Sharpshooter,
        SilentRunning,
        Survivalist,
        MasterTrader,
        Educated,
        Healer,
        FortuneFinder,
        BetterCriticals,
        Slayer,
        Sniper,
        SilentDeath,
        ActionBoy,
        Lifegiver,
        Dodger,
        Snakeater,
        MrFixit,
        Medic,
        MasterThief,
        HeaveHo,
        Pickpocket,
        Ghost,
        Explorer,
        FlowerChild,
        Pathfinder,
        Scout,
        UnexpectedAlly,
        Ranger,
        QuickPockets,
        SwiftLearner,
        Tag,
        Mutate,
        AdrenalineRush,
        CautiousNature,
        Comprehension,
        DemolitionExpert,
        Gambler,
        GainStrength,
        GainPerception,
        GainEndurance,
        GainCharisma,
        GainIntelligence,
        GainAgility,
        GainLuck,
        Harmless,
        HereandNow,
        HthEvade,
        LightStep,
        LivingAnatomy,
        Negotiator,
        PackRat,
        Pyromaniac,
        QuickRecovery,
        Salesman,
        Stonewall,
        Thief,
        WeaponHandling,
        StuntMan,
        CrazyBomber,
        RoadHardened,
        Gunner,
        LeadFoot,
        TunnelRat,
        Bracing,
        Flexible,
        BendTheRules,
        BreakTheRules,
        Loner,
        TeamPlayer,
        Leader,
        HitTheDeck,
        BoneHead,
        BrownNoser,
        LastStand,
        TipsyBrawler,
        Stat,
        RadChild,
        CancerousGrowth,
        Bonsai,
        SteadyArm,
        Psychotic,
        ToughHide,
        DeathSense,
        BrutishHulk,
        TalonOfFear,
        HideOfScars,
        WayOfTheFruit,
        TwitchGamer,
        BluffMaster,
        DivineFavour,
    };
};

// The records, in table order.
extern const std::array<PerkRecord, kPerkCount> perkTable;

// The record of an index; null outside 0..110.
const PerkRecord* perkRecord(int32_t index);
// True when the record exists and its name is exactly the given one.
bool perkIsNamed(int32_t index, const halcyx::WideString& name);
// Whether a character with this final block and level may take the perk now.
bool isPerkAvailable(const Attributes& finalBlock, int32_t index, int32_t level);
// Takes the perk into a base block, unchecked: rank +1, perksToTake -1 and the perk's own changes.
void takePerk(Attributes& base, int32_t index);

} // namespace kyv
