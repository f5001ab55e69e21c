#pragma once
// The small constant rule tables and their look-ups: action-point costs,
// body locations, ammunition variants, health status, ranks and reputation
// titles, throwing, the fixed modifier blocks of stances and states and the
// natural-weapon sound names. Everything is compiled in; the look-ups that
// read a character take its final attribute block.
#include <array>
#include <cstdint>
#include <vector>

#include "game/core/Attributes.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

// What an action is for: 0 other, 1 attack (a weapon mode may use it), 2 a
// timed skill whose cost is paid in parts while it runs.
enum class ActionCategory : int32_t { Other = 0, Attack = 1, TimedSkill = 2 };
// The kind of an action, which decides the trait and perk cost modifiers.
enum class ActionKind : int32_t {
    General = 0,
    Unarmed = 1,
    Melee = 2,
    Throw = 3,
    RangedSingle = 4, // and setting traps
    RangedBurst = 5,  // bursts and sprays
    Equipping = 6,
};

class Tables {
public:
    // One entry of the action table.
    struct ActionType {
        ActionCategory category = ActionCategory::Other;
        ActionKind kind = ActionKind::General;
        const char* name = "";
        int32_t baseCost = 0;
    };

    // The action table: 41 actions and two empty entries.
    class ActionTypes {
    public:
        static constexpr int32_t kCount = 43;
        // The entries in table order.
        static const std::array<ActionType, kCount>& entries();
        // The first entry of that exact name; null when none (an empty name finds the first empty entry).
        static const ActionType* find(const halcyx::WideString& name);
        // Base cost plus modifier for a character's final block; 0 and a warning for an unknown name.
        static int32_t getCost(const halcyx::WideString& name, const Attributes& finalBlock);
        // The trait and perk modifier of an entry's cost (not clamped).
        static int32_t costModifier(const ActionType& entry, const Attributes& finalBlock);
    };

    // Appends the names of the attack actions (category 1) in table order.
    static void listAttackActions(std::vector<halcyx::WideString>& list);
    // True for the timed skills "firstAid", "doctor" and "repair".
    static bool isTimedSkill(const halcyx::WideString& name);

    // Body location index of a name (1 "Torso" .. 8 "Right Leg"); 0 for any other name.
    static int32_t bodyLocationIndex(const halcyx::WideString& name);
    // Name of a body location, the index clamped to 0..8 (0: the empty name).
    static halcyx::WideString bodyLocationName(int32_t index);
    // Aimed-shot penalty of a body location by name.
    static int32_t bodyLocationAimPenalty(const halcyx::WideString& name);
    // Critical bonus of a body location by name.
    static int32_t bodyLocationCriticalBonus(const halcyx::WideString& name);

    // Appends the twelve ammunition variant names in table order.
    static void ammoVariantNames(std::vector<halcyx::WideString>& list);
    // Damage factor of an ammunition variant; 1.0 for an unknown name.
    static float ammoVariantDamageFactor(const halcyx::WideString& name);
    // Armour factor of an ammunition variant; 1.0 for an unknown name.
    static float ammoVariantArmourFactor(const halcyx::WideString& name);

    // Text key of the health status at a hit-point fraction ("healthStatus0".."healthStatus4").
    static halcyx::WideString healthStatusKey(float fraction);

    // The fourteen rank names, "Civilian" .. "General".
    static constexpr int32_t kRankCount = 14;
    // Name of a rank index; the empty name outside 0..13.
    static halcyx::WideString rankName(int32_t index);
    // Index of a rank name; 0 for a name not in the list.
    static int32_t rankIndex(const halcyx::WideString& name);
    // index(b) - index(a); 0 and a warning when either is not a rank.
    static int32_t rankDifference(const halcyx::WideString& a, const halcyx::WideString& b);

    // Title key of a reputation value.
    static halcyx::WideString reputationTitle(int32_t reputation);

    // The throwing range (perception x 2.5 + 2) and the farthest point a throw
    // reaches from a position along a facing direction (0.4 x range along it).
    static void maxThrowPoint(const Attributes& finalBlock, const halcyx::Vector3& position,
                              const halcyx::Vector3& facing, halcyx::Vector3& point, float& range);
    // How far a character throws: (strength + 2 x heaveHo rank) x 2 + 10.
    static float throwDistance(const Attributes& finalBlock);

    // The price of recruiting a character of a point value: value / 10.
    static int32_t recruitCost(int32_t pointValue);

    // Crouching: armorClass +2; smallGuns, bigGuns, energyWeapons +5; unarmed -30; meleeWeapons -20.
    static Attributes crouchModifiers();
    // Lying prone: armorClass +4; smallGuns, bigGuns, energyWeapons +15; unarmed and meleeWeapons -50.
    static Attributes proneModifiers();
    // Every skill +10.
    static Attributes skillBonusModifiers();
    // agility +1, armorClass +10.
    static Attributes agilityArmourModifiers();
    // perception -2.
    static Attributes perceptionPenaltyModifiers();
    // Stunned: perception -4, agility -1, pilot -20.
    static Attributes stunModifiers();
};

// The weapon skills a weapon mode may use, "smallGuns" .. "throwing" and an empty seventh entry.
const std::array<halcyx::WideString, 7>& weaponSkillNames();

// Whether a race is living (the organic test): not robots, turrets or vehicles.
bool isLivingRace(int32_t raceIndex);

// The name part of a weapon's attack sound from its sound type and the mode's animation name.
halcyx::WideString weaponSoundName(const halcyx::WideString& weaponType, const halcyx::WideString& attackType);

} // namespace kyv
