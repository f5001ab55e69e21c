#pragma once
// Damage resolution: when a round strikes, the combat message that describes
// the hit becomes hit points of damage. resolveImpact decides who is struck
// (one target, or everyone a blast reaches), applyAttackDamage works the
// damage out round by round against the target's armour, with critical hits,
// perks, cover and the difficulty, applyDamageKinds adds the weapon's special
// effect, and the struck entity takes its message. Every number comes from
// the world's generator in the order given here (the lock-step contract).
#include <cstdint>

namespace halcyx {
class MapManager;
struct Vector3;
} // namespace halcyx

namespace kyv {

class CombatMessage;
class Entity;

// Resolves one impact at the factor; the message's hits when something was struck, else 0.
int32_t resolveImpact(CombatMessage& message, float factor);
// Adds the damage of all the message's rounds at the factor (clamped to 0.2 .. 2.5) to its damage.
void applyAttackDamage(CombatMessage& message, float factor);
// Applies the weapon's special damage kind (radiation, poison, knock-over, stun) to the living target.
void applyDamageKinds(CombatMessage& message);
// The ranged and general critical roll: may set critical-hit effect flags.
void rollCriticalHit(CombatMessage& message);
// The melee critical roll of unarmed and melee attacks at close range: may set critical-hit effect flags.
void rollMeleeCritical(CombatMessage& message);
// True when a solid object of the map lies on the segment between the two world points (the excluded entity aside).
bool isSegmentBlocked(halcyx::MapManager& map, const halcyx::Vector3& from, const halcyx::Vector3& to,
                      Entity& excluded);

} // namespace kyv
