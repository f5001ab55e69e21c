#include "game/core/Tables.h"

#include <cstring>

#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::WideString;

namespace {

using ActionType = Tables::ActionType;
constexpr ActionCategory kOther = ActionCategory::Other;
constexpr ActionCategory kAttack = ActionCategory::Attack;
constexpr ActionCategory kTimed = ActionCategory::TimedSkill;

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

struct BodyLocation {
    const char* name;
    int32_t aimPenalty;
    int32_t criticalBonus;
};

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

constexpr std::array<HealthStatus, 5> kHealthStatus = {{
    {"healthStatus0", 1.0f},
    {"healthStatus1", 0.66f},
    {"healthStatus2", 0.33f},
    {"healthStatus3", 0.0f},
    {"healthStatus4", 0.0f},
}};

constexpr std::array<const char*, Tables::kRankCount> kRanks = {
    "Civilian",       "Recruit",       "SeniorRecruit", "Private", "SeniorPrivate", "JuniorSergeant", "Sergeant",
    "SeniorSergeant", "SergeantMajor", "JuniorCaptain", "Captain", "Major",         "Colonel",        "General",
};

struct ReputationTitle {
    int32_t threshold;
    const char* key;
};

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
bool isNamed(const WideString& name, const char* text)
{
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    if (name.length() != length)
        return false;
    for (uint32_t i = 0; i < length; ++i) {
        if (name[i] != static_cast<char16_t>(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// Index of a rank name, -1 when it is none.
int32_t findRank(const WideString& name)
{
    for (int32_t i = 0; i < Tables::kRankCount; ++i) {
        if (isNamed(name, kRanks[i]))
            return i;
    }
    return -1;
}

const AmmoVariant* findAmmoVariant(const WideString& name)
{
    for (const AmmoVariant& variant : kAmmoVariants) {
        if (isNamed(name, variant.name))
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
        if (isNamed(name, entry.name))
            return &entry;
    }
    return nullptr;
}

void Tables::listAttackActions(std::vector<WideString>& list)
{
    for (const ActionType& entry : kActions) {
        if (entry.category == ActionCategory::Attack)
            list.emplace_back(entry.name);
    }
}

bool Tables::isTimedSkill(const WideString& name)
{
    const ActionType* entry = ActionTypes::find(name);
    return entry != nullptr && entry->category == ActionCategory::TimedSkill;
}

int32_t Tables::bodyLocationIndex(const WideString& name)
{
    for (int32_t i = 1; i < static_cast<int32_t>(kBodyLocations.size()); ++i) {
        if (isNamed(name, kBodyLocations[i].name))
            return i;
    }
    return 0;
}

WideString Tables::bodyLocationName(int32_t index)
{
    const int32_t last = static_cast<int32_t>(kBodyLocations.size()) - 1;
    return WideString(kBodyLocations[index < 0 ? 0 : (index > last ? last : index)].name);
}

int32_t Tables::bodyLocationAimPenalty(const WideString& name)
{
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
    return variant != nullptr ? variant->damage : 1.0f;
}

float Tables::ammoVariantArmourFactor(const WideString& name)
{
    const AmmoVariant* variant = findAmmoVariant(name);
    return variant != nullptr ? variant->armour : 1.0f;
}

WideString Tables::healthStatusKey(float fraction)
{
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
    return indexB - indexA;
}

WideString Tables::reputationTitle(int32_t reputation)
{
    if (reputation > 0) {
        for (const ReputationTitle& title : kReputationTitles) {
            if (reputation > title.threshold)
                return WideString(title.key);
        }
    }
    for (auto it = kReputationTitles.rbegin(); it != kReputationTitles.rend(); ++it) {
        if (reputation <= it->threshold)
            return WideString(it->key);
    }
    return WideString(kReputationTitles[4].key);
}

int32_t Tables::recruitCost(int32_t pointValue)
{
    return pointValue / 10;
}

const std::array<WideString, 7>& weaponSkillNames()
{
    static const std::array<WideString, 7> names = {
        WideString("smallGuns"),
        WideString("bigGuns"),
        WideString("energyWeapons"),
        WideString("unarmed"),
        WideString("meleeWeapons"),
        WideString("throwing"),
        WideString(),
    };
    return names;
}

WideString weaponSoundName(const WideString& weaponType, const WideString& attackType)
{
    if (isNamed(weaponType, "baton"))
        return WideString("club");
    if (isNamed(weaponType, "powerFist") || isNamed(weaponType, "club") || isNamed(weaponType, "prod"))
        return weaponType;
    if (isNamed(weaponType, "ripper"))
        return WideString("single");
    if ((isNamed(weaponType, "spear") || isNamed(weaponType, "knife")) && !isNamed(attackType, "Throw"))
        return WideString("Stab");
    if (isNamed(weaponType, "throw"))
        return WideString("Throw");
    return WideString::concatenate(weaponType, attackType);
}

} // namespace kyv
