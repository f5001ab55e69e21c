/*
 * Answers rule questions from constant tables: an entry is found by name or index, and a number,
 * factor or text key is returned from it. Table texts are plain char strings while callers pass
 * wide strings, so name look-ups go through matchesTableName, which is exact and case-sensitive.
 * An unknown table name gives a neutral result such as 0 or a factor of 1.0; getCost and
 * rankDifference also report it. Results that depend on a character read the attribute block
 * passed in, and isLivingRace also needs the global gameData. Modifier blocks are built anew on
 * each call.
 */
#include "game/core/Tables.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "game/core/AttributeArithmetic.h"
#include "game/core/GameData.h"
#include "game/core/MessageWorld.h"
#include "game/core/PerkTable.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::WideString;

namespace {

using ActionType = Tables::ActionType;
constexpr ActionCategory kOther = ActionCategory::Other;
constexpr ActionCategory kAttack = ActionCategory::Attack;
constexpr ActionCategory kTimed = ActionCategory::TimedSkill;

// Row order matters: find returns the first match and listAttackActions keeps the order. The
// category marks attacks and timed skills, while the kind selects the perks that change the cost,
// so "Set Trap" takes the shooting modifiers.
constexpr std::array<ActionType, Tables::ActionTypes::kCount> kActions = {{
    {kAttack, ActionKind::Unarmed, "H2H (Jab)", 6},
    {kAttack, ActionKind::Unarmed, "H2H (Kick)", 4},
    {kAttack, ActionKind::Unarmed, "H2H (Punch)", 3},
    {kAttack, ActionKind::Unarmed, "H2H (Side Kick)", 4},
    {kAttack, ActionKind::Unarmed, "H2H Expensive (Jab)", 8},
    {kAttack, ActionKind::Unarmed, "H2H Expensive (Punch)", 4},
    {kAttack, ActionKind::Unarmed, "H2H Expensive (Side Kick)", 6},
    {kAttack, ActionKind::Melee, "Melee Cheap", 3},
    {kAttack, ActionKind::Melee, "Melee", 4},
    {kAttack, ActionKind::Melee, "Melee Expensive", 5},
    {kAttack, ActionKind::RangedBurst, "Ranged Burst", 5},
    {kAttack, ActionKind::RangedBurst, "Ranged Spray", 6},
    {kAttack, ActionKind::RangedSingle, "Ranged Single Cheap", 3},
    {kAttack, ActionKind::RangedSingle, "Ranged Single", 4},
    {kAttack, ActionKind::RangedSingle, "Ranged Single Expensive", 6},
    {kAttack, ActionKind::RangedSingle, "Set Trap", 4},
    {kAttack, ActionKind::Throw, "Throw", 3},
    {kAttack, ActionKind::Throw, "Throw Expensive", 6},
    {kOther, ActionKind::General, "drop", 1},
    {kOther, ActionKind::General, "pickup", 1},
    {kOther, ActionKind::General, "moveItem", 1},
    {kOther, ActionKind::General, "reload", 2},
    {kOther, ActionKind::General, "useItem", 1},
    {kOther, ActionKind::General, "activate", 2},
    {kOther, ActionKind::Equipping, "equip", 2},
    {kOther, ActionKind::Equipping, "unEquip", 2},
    {kOther, ActionKind::General, "disembark", 0},
    {kOther, ActionKind::General, "embark", 2},
    {kOther, ActionKind::General, "driver", 3},
    {kOther, ActionKind::General, "getup", 2},
    {kOther, ActionKind::General, "stance", 2},
    {kOther, ActionKind::General, "targeted", 1},
    {kTimed, ActionKind::General, "firstAid", 10},
    {kTimed, ActionKind::General, "doctor", 15},
    {kOther, ActionKind::General, "sneak", 2},
    {kOther, ActionKind::General, "lockpick", 2},
    {kOther, ActionKind::General, "steal", 2},
    {kOther, ActionKind::General, "traps", 4},
    {kOther, ActionKind::General, "science", 2},
    {kTimed, ActionKind::General, "repair", 15},
    {kOther, ActionKind::General, "barter", 2},
    {kOther, ActionKind::General, "", 0},
    {kOther, ActionKind::General, "", 0},
}};

// A row's position in the array is the index that bodyLocationIndex returns.
struct BodyLocation {
    const char* name;
    int32_t aimPenalty;
    int32_t criticalBonus;
};

// Row 0 must stay first and neutral, because a failed name search returns index 0 and the penalty
// and bonus look-ups then read this row.
constexpr std::array<BodyLocation, 9> kBodyLocations = {{
    {"", 0, 0},
    {"Torso", 0, 3},
    {"Head", 20, 10},
    {"Eyes", 30, 30},
    {"Right Arm", 15, 7},
    {"Left Arm", 15, 7},
    {"Groin", 15, 8},
    {"Left Leg", 10, 5},
    {"Right Leg", 10, 5},
}};

struct AmmoVariant {
    const char* name;
    float damage;
    float armour;
};

// "Non-Lethal" has a damage factor of 0, so 0 is a valid answer and not the sign of a miss.
constexpr std::array<AmmoVariant, 12> kAmmoVariants = {{
    {"None", 1.0f, 1.0f},
    {"Ball", 0.9f, 1.2f},
    {"Armour Piercing", 0.75f, 0.5f},
    {"Jacketed Hollow Point", 1.6f, 1.2f},
    {"Full Metal Jacket", 1.0f, 0.85f},
    {"Explosive", 1.6f, 0.9f},
    {"Large Explosive", 2.8f, 0.8f},
    {"Composite", 0.9f, 0.7f},
    {"Non-Lethal", 0.0f, 1.5f},
    {"Flame", 1.0f, 0.8f},
    {"Refined", 1.5f, 0.6f},
    {"Depleted Uranuim", 1.0f, 0.5f}, // spelled so in content
}};

struct HealthStatus {
    const char* key;
    float threshold;
};

// Thresholds must not rise from one row to the next, since healthStatusKey takes the first one the
// fraction reaches. That search ends at the fourth row at the latest; the fifth is the answer for
// fractions of zero or less.
constexpr std::array<HealthStatus, 5> kHealthStatus = {{
    {"healthStatus0", 1.0f},
    {"healthStatus1", 0.66f},
    {"healthStatus2", 0.33f},
    {"healthStatus3", 0.0f},
    {"healthStatus4", 0.0f},
}};

// The position is the rank index, so this order is what rankDifference measures. Every place needs
// a text: a missing one would be a null pointer, which strlen cannot take.
constexpr std::array<const char*, Tables::kRankCount> kRanks = {
    "Civilian",       "Recruit",       "SeniorRecruit", "Private", "SeniorPrivate", "JuniorSergeant", "Sergeant",
    "SeniorSergeant", "SergeantMajor", "JuniorCaptain", "Captain", "Major",         "Colonel",        "General",
};

struct ReputationTitle {
    int32_t threshold;
    const char* key;
};

// Must stay sorted from high to low, because reputationTitle scans from the front for positive
// values and from the back for the others.
constexpr std::array<ReputationTitle, 9> kReputationTitles = {{
    {1000, "SaviorOfTheBarrens"},
    {600, "GuardianOfTheWastes"},
    {300, "ShieldOfHope"},
    {100, "Defender"},
    {0, "Warrior"},
    {-100, "Betrayer"},
    {-300, "SwordOfDespair"},
    {-600, "ScourgeOfTheWastes"},
    {-1000, "DemonSpawn"},
}};

// Exact comparison of a name with a table's text.
bool matchesTableName(const WideString& name, const char* text)
{
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    // Equal lengths are required first, so the loop below never indexes past the end of the name.
    if (name.length() != length)
        return false;
    for (uint32_t i = 0; i < length; ++i) {
        // Going through unsigned char keeps a byte above 127 from being sign-extended into a
        // different 16-bit value.
        if (name[i] != static_cast<char16_t>(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// Index of a rank name, -1 when it is none.
int32_t findRank(const WideString& name)
{
    for (int32_t i = 0; i < Tables::kRankCount; ++i) {
        if (matchesTableName(name, kRanks[i]))
            return i;
    }
    // A miss must differ from index 0, which is "Civilian"; rankDifference relies on that.
    return -1;
}

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed. Null leaves the default factor to the caller.
const AmmoVariant* findAmmoVariant(const WideString& name)
{
    for (const AmmoVariant& variant : kAmmoVariants) {
        if (matchesTableName(name, variant.name))
            return &variant;
    }
    return nullptr;
}

} // namespace

const std::array<Tables::ActionType, Tables::ActionTypes::kCount>& Tables::ActionTypes::entries()
{
    return kActions;
}

const Tables::ActionType* Tables::ActionTypes::find(const WideString& name)
{
    for (const ActionType& entry : kActions) {
        if (matchesTableName(name, entry.name))
            return &entry;
    }
    return nullptr;
}

// "Ranged Single" has base cost 4; with BonusRateofFire and FastShot the modifier is -2 and the
// cost 2. Nothing here stops at zero: "firstAid" with six ranks of PerkIndex::Stat gives 10 - 12 =
// -2.
int32_t Tables::ActionTypes::getCost(const WideString& name, const Attributes& finalBlock)
{
    const ActionType* entry = find(name);
    if (entry == nullptr) {
        // A game message: the world shows it in its message list and logs it.
        MessageWorld::current().printMessage(WideString("Tables::ActionTypes cannot find cost for action: ") + name);
        return 0;
    }
    return saturatingAdd(entry->baseCost, costModifier(*entry, finalBlock));
}

// The adjustments are independent and add up. Some go by the kind of the action, and those for
// "stance", "firstAid" and "doctor" go by name, so renaming these rows would silently drop them.
int32_t Tables::ActionTypes::costModifier(const ActionType& entry, const Attributes& finalBlock)
{
    const int32_t* ranks = finalBlock.perks.ranks;
    const uint8_t* flags = finalBlock.otraits.flags;
    const ActionKind kind = entry.kind;
    const bool closeCombat = kind == ActionKind::Unarmed || kind == ActionKind::Melee;
    // Throwing counts as shooting here, so BonusRateofFire and FastShot make throws cheaper too.
    const bool shooting =
        kind == ActionKind::Throw || kind == ActionKind::RangedSingle || kind == ActionKind::RangedBurst;
    // 64 bits hold twice any 32-bit rank without overflow; the sum is narrowed only at the end.
    int64_t modifier = 0;
    if (ranks[PerkIndex::BonusHtHAttacks] > 0 && closeCombat)
        modifier -= 1;
    if (ranks[PerkIndex::BonusRateofFire] > 0 && shooting)
        modifier -= 1;
    // Integer halving: "equip" costs 2 and loses 1, and a base cost of 3 would also lose 1.
    if (kind == ActionKind::Equipping && ranks[PerkIndex::QuickPockets] > 0)
        modifier -= entry.baseCost / 2;
    if (flags[OTraits::FastShot] && shooting)
        modifier -= 1;
    // Looks at neither kind nor name, so even "drop" rises from 1 to 2.
    if (flags[OTraits::TargetingComputer])
        modifier += 1;
    const auto named = [&entry](const char* text) { return std::strcmp(entry.name, text) == 0; };
    if (ranks[PerkIndex::Flexible] > 0 && named("stance"))
        modifier -= 1;
    // "repair" is a timed skill as well but gets no reduction here. Two ranks bring "doctor" from
    // 15 down to 11.
    if (named("firstAid") || named("doctor"))
        modifier -= 2 * int64_t{ranks[PerkIndex::Stat]};
    return saturatingAdd(0, modifier);
}

void Tables::listAttackActions(std::vector<WideString>& list)
{
    // Adds to whatever the list already holds, without clearing it. The first 18 rows of the table
    // qualify.
    for (const ActionType& entry : kActions) {
        if (entry.category == ActionCategory::Attack)
            list.emplace_back(entry.name);
    }
}

bool Tables::isTimedSkill(const WideString& name)
{
    // The row's category decides, so a new row marked TimedSkill is recognised without a change
    // here.
    const ActionType* entry = ActionTypes::find(name);
    return entry != nullptr && entry->category == ActionCategory::TimedSkill;
}

int32_t Tables::bodyLocationIndex(const WideString& name)
{
    // Starts at 1 because row 0 is the answer for a miss; an empty name ends there as well.
    for (int32_t i = 1; i < static_cast<int32_t>(kBodyLocations.size()); ++i) {
        if (matchesTableName(name, kBodyLocations[i].name))
            return i;
    }
    return 0;
}

WideString Tables::bodyLocationName(int32_t index)
{
    // Clamping keeps the array access in bounds: -3 reads row 0 and 12 reads row 8, "Right Leg".
    const int32_t last = static_cast<int32_t>(kBodyLocations.size()) - 1;
    return WideString(kBodyLocations[index < 0 ? 0 : (index > last ? last : index)].name);
}

int32_t Tables::bodyLocationAimPenalty(const WideString& name)
{
    // Needs no check for a miss, since index 0 is a real row with penalty 0.
    return kBodyLocations[bodyLocationIndex(name)].aimPenalty;
}

int32_t Tables::bodyLocationCriticalBonus(const WideString& name)
{
    return kBodyLocations[bodyLocationIndex(name)].criticalBonus;
}

void Tables::ammoVariantNames(std::vector<WideString>& list)
{
    for (const AmmoVariant& variant : kAmmoVariants)
        list.emplace_back(variant.name);
}

float Tables::ammoVariantDamageFactor(const WideString& name)
{
    const AmmoVariant* variant = findAmmoVariant(name);
    // An unknown name thus behaves like "None".
    return variant != nullptr ? variant->damage : 1.0f;
}

float Tables::ammoVariantArmourFactor(const WideString& name)
{
    const AmmoVariant* variant = findAmmoVariant(name);
    return variant != nullptr ? variant->armour : 1.0f;
}

WideString Tables::healthStatusKey(float fraction)
{
    // 0.5 misses 1.0 and 0.66 but reaches 0.33, giving "healthStatus2", and 0.01 gives
    // "healthStatus3". Zero, negative values and NaN fail this test and take the last key.
    if (fraction > 0.0f) {
        for (const HealthStatus& status : kHealthStatus) {
            if (fraction >= status.threshold)
                return WideString(status.key);
        }
    }
    return WideString(kHealthStatus.back().key);
}

WideString Tables::rankName(int32_t index)
{
    return WideString(index >= 0 && index < kRankCount ? kRanks[index] : "");
}

int32_t Tables::rankIndex(const WideString& name)
{
    const int32_t index = findRank(name);
    return index < 0 ? 0 : index;
}

int32_t Tables::rankDifference(const WideString& a, const WideString& b)
{
    // Uses findRank because rankIndex would turn an unknown name into "Civilian" and hide the
    // error.
    const int32_t indexA = findRank(a);
    if (indexA < 0) {
        HX_WARNING("Invalid rank given to KYVRank: %s", a.toUtf8().c_str());
        return 0;
    }
    const int32_t indexB = findRank(b);
    if (indexB < 0) {
        HX_WARNING("Invalid rank given to KYVRank: %s", b.toUtf8().c_str());
        return 0;
    }
    // Positive when b is the higher rank: "Private" (3) against "Captain" (10) gives 7.
    return indexB - indexA;
}

WideString Tables::reputationTitle(int32_t reputation)
{
    // A positive value has to exceed the threshold: 100 is still "Warrior" and 101 is "Defender".
    if (reputation > 0) {
        for (const ReputationTitle& title : kReputationTitles) {
            if (reputation > title.threshold)
                return WideString(title.key);
        }
    }
    // Zero and negative values climb from the lowest row and need only be at or below the
    // threshold: -100 is "Betrayer", while -99 passes it and becomes "Warrior".
    for (auto it = kReputationTitles.rbegin(); it != kReputationTitles.rend(); ++it) {
        if (reputation <= it->threshold)
            return WideString(it->key);
    }
    return WideString(kReputationTitles[4].key);
}

void Tables::maxThrowPoint(const Attributes& finalBlock, const halcyx::Vector3& position, const halcyx::Vector3& facing,
                           halcyx::Vector3& point, float& range)
{
    // Perception 6 gives a range of 17 and a point 6.8 along the facing. That distance holds only
    // for a facing of length 1, as it is not normalised here.
    range = static_cast<float>(finalBlock.stats.values[Stats::Perception]) * 2.5f + 2.0f;
    point = position + facing * (0.4f * range);
}

float Tables::throwDistance(const Attributes& finalBlock)
{
    // Widened to 64 bits so that the doubling cannot overflow. Strength 5 with one HeaveHo rank
    // gives (5 + 2) x 2 + 10 = 24.
    const int64_t strength = finalBlock.stats.values[Stats::Strength];
    const int64_t heaveHo = finalBlock.perks.ranks[PerkIndex::HeaveHo];
    return static_cast<float>((strength + 2 * heaveHo) * 2 + 10);
}

int32_t Tables::recruitCost(int32_t pointValue)
{
    // Integer division drops the remainder: 1239 costs 123, and values below 10 in size cost 0.
    return pointValue / 10;
}

namespace {

// A new block with only the listed values set.
Attributes modifierBlock(std::initializer_list<std::pair<int32_t, int32_t>> stats,
                         std::initializer_list<std::pair<int32_t, int32_t>> derived,
                         std::initializer_list<std::pair<int32_t, int32_t>> skills)
{
    // Each pair is an index and an amount. Indexes are not checked, so pass the enum values; an
    // index listed twice keeps its last amount.
    Attributes block;
    for (const auto& [index, amount] : stats)
        block.stats.values[index] = amount;
    for (const auto& [index, amount] : derived)
        block.derived.values[index] = amount;
    for (const auto& [index, amount] : skills)
        block.skills.values[index] = amount;
    return block;
}

} // namespace

Attributes Tables::crouchModifiers()
{
    return modifierBlock({}, {{Derived::ArmorClass, 2}},
                         {{Skills::SmallGuns, 5},
                          {Skills::BigGuns, 5},
                          {Skills::EnergyWeapons, 5},
                          {Skills::Unarmed, -30},
                          {Skills::MeleeWeapons, -20}});
}

Attributes Tables::proneModifiers()
{
    return modifierBlock({}, {{Derived::ArmorClass, 4}},
                         {{Skills::SmallGuns, 15},
                          {Skills::BigGuns, 15},
                          {Skills::EnergyWeapons, 15},
                          {Skills::Unarmed, -50},
                          {Skills::MeleeWeapons, -50}});
}

Attributes Tables::skillBonusModifiers()
{
    Attributes block;
    block.skills.addToAll(10);
    return block;
}

Attributes Tables::agilityArmourModifiers()
{
    return modifierBlock({{Stats::Agility, 1}}, {{Derived::ArmorClass, 10}}, {});
}

Attributes Tables::perceptionPenaltyModifiers()
{
    return modifierBlock({{Stats::Perception, -2}}, {}, {});
}

Attributes Tables::stunModifiers()
{
    return modifierBlock({{Stats::Perception, -4}, {Stats::Agility, -1}}, {}, {{Skills::Pilot, -20}});
}

bool isLivingRace(int32_t raceIndex)
{
    // Negative indexes are answered before gameData is asked about them.
    if (raceIndex < 0)
        return false;
    if (matchesTableName(gameData.getTraitType(raceIndex), "RobotHumanoid"))
        return false;
    const WideString race = gameData.getRaceType(raceIndex);
    // Machines are recognised by exact race name, so a new turret or vehicle race has to be added
    // here or it counts as living.
    for (const char* machine :
         {"GunTurret01", "GunTurret02", "Tank", "Runabout", "Scouter", "APC", "Car", "DuneBuggy"}) {
        if (matchesTableName(race, machine))
            return false;
    }
    return true;
}

const std::array<WideString, 7>& weaponSkillNames()
{
    // The six weapon skills lead the skill list; the seventh choice is none.
    static const std::array<WideString, 7> names = [] {
        std::array<WideString, 7> list;
        // The last element is never written and stays empty. Throwing must remain the final weapon
        // skill, and an index above 6 would run past the array.
        for (int32_t i = 0; i <= Skills::Throwing; ++i)
            list[static_cast<size_t>(i)] = WideString(Skills::names.name(i));
        return list;
    }();
    return names;
}

// Special cases come first and the joined name last. The baton, powerFist, club, prod and ripper
// cases ignore the attack type.
WideString weaponSoundName(const WideString& weaponType, const WideString& attackType)
{
    if (matchesTableName(weaponType, "baton"))
        return WideString("club");
    if (matchesTableName(weaponType, "powerFist") || matchesTableName(weaponType, "club") ||
        matchesTableName(weaponType, "prod"))
        return weaponType;
    if (matchesTableName(weaponType, "ripper"))
        return WideString("single");
    // A thrown spear or knife fails this test and falls through to the joined name.
    if ((matchesTableName(weaponType, "spear") || matchesTableName(weaponType, "knife")) &&
        !matchesTableName(attackType, "Throw"))
        return WideString("Stab");
    // Case matters: "throw" is the weapon type, "Throw" the attack and the resulting sound name.
    if (matchesTableName(weaponType, "throw"))
        return WideString("Throw");
    return WideString::concatenate(weaponType, attackType);
}

} // namespace kyv
