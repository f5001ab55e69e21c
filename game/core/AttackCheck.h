#pragma once
// The answer of an attack check: the chance to hit in percent, the chance
// before clamping and the failure flags.
#include <cstdint>

namespace kyv {

class AttackCheck {
public:
    // The failure flags, bit by bit.
    static constexpr uint16_t IsBlocked = 0x001;   // a solid object blocks the line of fire
    static constexpr uint16_t IsDead = 0x002;      // the target is dead or not on the map
    static constexpr uint16_t BadWeapon = 0x004;   // no weapon, a disabled mode, or not the attacker's to use
    static constexpr uint16_t BadAmmo = 0x008;     // no ammunition for one attack
    static constexpr uint16_t BadRange = 0x010;    // out of range or outside the spread's arc
    static constexpr uint16_t BadTarget = 0x020;   // the attacker itself, the weapon, or the attacker's vehicle
    static constexpr uint16_t BadSequence = 0x040; // the attacker is busy
    static constexpr uint16_t BadAP = 0x080;       // not enough action points for one attack
    static constexpr uint16_t BadStats = 0x100;    // reserved
    static constexpr uint16_t TooInjured = 0x200;  // both arms injured, or unconscious
    static constexpr uint16_t TooClose = 0x400;    // closer than the weapon's minimum range
    // The number of failure flags.
    static constexpr int32_t FlagCount = 11;

    // Chance 0, no failure.
    AttackCheck() = default;
    // A check with the given values.
    AttackCheck(uint8_t chance_, int16_t rawChance_, uint16_t failureFlags_)
        : chance(chance_), rawChance(rawChance_), failureFlags(failureFlags_)
    {
    }

    uint8_t chance = 0;
    int16_t rawChance = 0;
    uint16_t failureFlags = 0; // bit i: failure reason i applies
};

} // namespace kyv
