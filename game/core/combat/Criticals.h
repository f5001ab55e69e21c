#pragma once
// Critical hits and critical misses: the chance that a hit is critical, the
// effects picked from per-body-location weight tables (one for ranged hits,
// two for melee hits, armed and unarmed), their application to the target
// or to a clumsy attacker, and the damage multiplier of a critical hit.
// Every number comes from the world's generator in the order given here,
// which is part of the lock-step contract between peers.
#include <cstdint>

#include "game/core/CombatMessage.h"
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace kyv {

// The chance in percent (not clamped) that a hit of the attacker's weapon on the target is critical.
int32_t criticalChance(EntityHandle attacker, EntityHandle weapon, EntityHandle target, int32_t bonus,
                       int32_t skillValue, const halcyx::WideString& locationName);
// Adds the ranged effect a roll picks on a body location's row; a roll past the row adds two drawn effects.
void rollCriticalHitEffects(uint16_t& criticalHit, int32_t location, int32_t roll);
// The same on the unarmed or the armed melee table.
void rollMeleeCriticalEffects(uint16_t& criticalHit, int32_t location, int32_t roll, bool unarmed);
// Applies the critical-hit effects to the target, clears those that did not happen; the extra damage.
int32_t filterCriticalEffects(CombatEffects& effects, EntityHandle target, int32_t location);
// Applies the critical-miss effects to the attacker, clears those that did not happen; the extra damage.
int32_t applyCriticalMissEffects(CombatEffects& effects, EntityHandle attacker);
// The damage multiplier of the critical-hit flags against the target (MegaDamage draws).
int32_t criticalDamageMultiplier(uint16_t criticalHit, EntityHandle target);

} // namespace kyv
