#pragma once
// Attack execution: an attack that may be made is fired. fireWeapon rolls for
// a critical failure, then fires in the shape of the weapon mode's spread (a
// single shot, projectiles, a burst, a spray, a cone, a radial blast) or, for
// vehicles, applies a direct hit; it decides who is struck by how many rounds
// and hands each struck entity its own copy of the message for damage. The
// number and order of the world generator's draws is part of the lock-step
// contract: every peer fires the same way.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class CombatMessage;

// Carries out the attack in the shape ("vehicle" for vehicle hits, else the mode's spread); afterwards the
// message's hits above 0 tell that something was struck or projectiles fly.
void fireWeapon(CombatMessage& message, const halcyx::WideString& shape);
// A single shot at the target (a burst at the impact point without a target).
void fireSingle(CombatMessage& message);
// The direct hit of a vehicle: one knock-over round of damage, delivered by the vehicle.
void applyDirectHit(CombatMessage& message);
// Projectiles that share one hit roll; a miss scatters the landing point.
void fireProjectile(CombatMessage& message);
// Rounds spread over everyone in the spray by their chances.
void fireSpray(CombatMessage& message);
// Rounds at the target, strays at bystanders.
void fireBurst(CombatMessage& message);
// Every round tested against everyone in the cone.
void fireCone(CombatMessage& message);
// Every round tested against everyone around the attacker.
void fireRadial(CombatMessage& message);
// The target is alive, an actor or a vehicle, and not of a unique shape.
bool canAimAtBodyPart(EntityHandle target);

// Starts a projectile carrying its message to where it lands, where its impact resolves.
using ProjectileLaunch = void (*)(const CombatMessage& copy, bool blocked);
// Installs who starts projectiles (the combat effects); null: projectiles go nowhere.
void setProjectileLaunch(ProjectileLaunch launch);

} // namespace kyv
