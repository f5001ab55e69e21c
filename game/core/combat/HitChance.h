#pragma once
// The two questions asked of an attacker, a weapon and a target before and
// while an attack is made: may the attack be made at all (the attack check),
// and how likely is it to hit. Both answers come in an AttackCheck. Every
// operation here is a pure query of the world: nothing draws from the world's
// generator, so the interface and the AI may ask at any time.
//
// Entities are passed resolved from their handles; a missing target is the
// world's null entity. Distances are in world units, map searches in quarter
// units; angles in half turns (0 the same direction, 1 the opposite one).
#include <cstdint>

#include "game/core/AttackCheck.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Entity;

// The attack distance: the gap between the two boxes for a living target, else from the attacker's edge to the
// point (0 for the point (0, 0, 0)); the plain horizontal distance when it exceeds 6 and the attacker stands more
// than 2 above the target (or point).
float rangeFactor(Entity& attacker, Entity& target, const halcyx::Vector3& point);

// The attack check: the failure flags only (chance and raw chance 0).
AttackCheck baseHitChance(Entity& attacker, Entity& target, const halcyx::Vector3& impact, Entity& weapon,
                          const halcyx::WideString& bodyLocation, bool skipSequenceTest, bool forgiveDestroyedTarget);

// The full chance to hit (0 .. 95) with the check's flags and the arc test; bodyLocation "" for an unaimed attack.
AttackCheck hitChance(Entity& attacker, Entity& target, const halcyx::Vector3& impact, Entity& weapon,
                      const halcyx::WideString& bodyLocation);

// hitChance at the target's position with the attacker's active item, unaimed.
AttackCheck attackHitChance(Entity& attacker, Entity& target);

// The chance (0 .. 70) that an area attack aimed at the impact point strikes the candidate; friends lying close
// by and candidates outside the spread's arc are spared.
AttackCheck shapeHitChance(Entity& attacker, const halcyx::Vector3& impact, Entity& candidate, Entity& weapon);

// True when a candidate at the angle (half turns) from the aim lies outside the arc of the spread.
bool isOutsideArc(const halcyx::WideString& spread, float angle);

// The angle between two directions in half turns; 0 when either has no length.
float halfTurnAngle(const halcyx::Vector3& a, const halcyx::Vector3& b);

// The cover in front of the target toward a point 3 units off in the direction of `from`: four line searches
// from the target's box, 30 x (those that meet a blocking object) / 4 (0, 7, 15, 22 or 30).
int32_t coverBetween(Entity& target, const halcyx::Vector3& from);

// The point 0.9 of the box height above the entity's position.
halcyx::Vector3 eyePoint(Entity& entity);

// ---- Terms the bystander chance shares
// The actors and vehicles crossing the line of fire (the attacker's eye to the target's, or to the point 0.25
// above the impact for a target that is not alive; both excluded).
int32_t lineOfFireCrossings(Entity& attacker, Entity& target, const halcyx::Vector3& impact);
// The light the attacker sees the target by with the weapon, 0 .. 1.
float lightOnTargetFor(Entity& attacker, Entity& target, Entity& weapon);
// The target's defence with its active melee or unarmed weapon against a weapon at a distance below 3; else 0.
int32_t closeDefenceAt(Entity& target, Entity& weapon, float distance);
// The bystander's armour class as the stray chance counts it: an actor's or vehicle's final one, else
// the entity's own at most 80.
int32_t armourClassAgainst(Entity& target);
// The gap between the two boxes (at least 0.001).
float gapBetween(Entity& a, Entity& b);
// A sum held within the raw chance's 16 bits.
int16_t rawChanceOf(int32_t sum);

} // namespace kyv
