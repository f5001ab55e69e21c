#pragma once
// What the item classes ask of the world they lie in: its generator, its
// game clock, its players' machines for sounds only they hear, and the
// attributes of a unit behind a handle. Outside a world the answers are
// neutral (a generator of their own, time 0, no sound).
#include <cstdint>

#include "game/core/Attributes.h"
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Random.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Entity;
class World;

// The current world; null outside one.
World* itemWorld();
// The world's generator, or one of its own outside a world (nothing then depends on the draws).
halcyx::Random& itemRandom();
// The world's game clock in milliseconds; 0 outside a world.
int64_t itemClockMs();
// The attributes of the entity behind a handle (a stale handle gives the null entity's).
const Attributes& itemAttributesOf(EntityHandle entity);
// A content file name taken from item data: the name itself when it is a plain name inside the content
// roots, else empty (nothing is shown or played).
halcyx::WideString itemContentName(const halcyx::WideString& name);
// Plays a sound on the machine of the user's player only (nothing for an index that names no player).
void playItemPlayerSound(EntityHandle user, const halcyx::WideString& sound);

} // namespace kyv
