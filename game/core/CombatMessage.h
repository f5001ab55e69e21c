#pragma once
// The record of one attack: who attacked whom with what, from where to
// where, the damage, the critical effects and injuries, the body location
// and the number of hits. Attack resolution fills it, every struck entity
// gets its own copy, and actors, vehicles and effects in flight keep one and
// store it as a "<combatMessage>" block.
#include <cstdint>
#include <vector>

#include "game/core/Messages.h"
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

// The critical effects of an attack, cleared together by the damage code.
struct CombatEffects {
    uint16_t criticalHit = 0; // critical-hit effect flags
    uint8_t criticalMiss = 0; // critical-miss effect flags
    uint32_t extra = 0;       // injury flags (bits 0-7), extra damage (8-23), death (24)
};

class CombatMessage : public Messages {
public:
    // The block's tag and the version written.
    static constexpr const char* Tag = "<combatMessage>";
    static constexpr int32_t Version = 1;
    // Bytes of the fields before the values.
    static constexpr uint32_t FixedFieldBytes = 63;

    // Critical-hit flags.
    static constexpr uint16_t HitBypassArmour = 0x001;
    static constexpr uint16_t HitDoubleDamage = 0x002;
    static constexpr uint16_t HitKnockOver = 0x004;
    static constexpr uint16_t HitInjury = 0x008;
    static constexpr uint16_t HitDropWeapon = 0x010;
    static constexpr uint16_t HitDropWeaponToo = 0x020;
    static constexpr uint16_t HitKnockout = 0x040;
    static constexpr uint16_t HitWeaponDamage = 0x080;
    static constexpr uint16_t HitMegaDamage = 0x100;
    static constexpr uint16_t HitStunned = 0x200;
    // Critical-miss flags.
    static constexpr uint8_t MissFumble = 0x01;
    static constexpr uint8_t MissLoseAmmo = 0x02;
    static constexpr uint8_t MissDropAmmo = 0x04;
    static constexpr uint8_t MissLoseAP = 0x08;
    static constexpr uint8_t MissDropWeapon = 0x10;
    static constexpr uint8_t MissHitSelf = 0x20;
    static constexpr uint8_t MissWeaponDamage = 0x40;
    static constexpr uint8_t MissCriticalSelf = 0x80;
    // The death bit of extra.
    static constexpr uint32_t ExtraDied = 0x01000000;

    // Null handles, zero vectors and effects, no damage, location 0, one hit, no values.
    CombatMessage() = default;

    // True.
    bool isCombatMessage() const override { return true; }
    // Appends the text lines of the attack (main line, extra injuries, death) and shows them, with pop-ups.
    void display(std::vector<halcyx::WideString>& lines) override;

    // Writes the "<combatMessage>" block; true.
    bool writeBinary(halcyx::BOStream& out) const;
    // Reads a "<combatMessage>" block of any version; false, the message
    // unchanged, on another tag, a failed stream or a values count beyond the
    // bytes left.
    bool readBinary(halcyx::BIStream& in);

    // The body-location phrase of a location for an entity; empty below location 1.
    static halcyx::WideString locationText(EntityHandle entity, int32_t location);

    // The main line: who did what to whom, with the amount, location and critical tokens still in it.
    halcyx::WideString mainText();
    // Appends a line per injured location, per extra amount and for a death of the subject.
    void extraLines(EntityHandle subject, const halcyx::WideString& subjectType,
                    std::vector<halcyx::WideString>& lines);
    // Floats the pop-up words of the critical effects and injuries over the target.
    void showPopups();

    EntityHandle attacker;
    EntityHandle target;
    EntityHandle weapon;
    EntityHandle auxiliary;
    halcyx::Vector3 origin;
    halcyx::Vector3 impact;
    int32_t damage = 0;
    CombatEffects effects;
    int32_t location = 0;
    int32_t hits = 1;
    std::vector<int32_t> values;
};

} // namespace kyv
