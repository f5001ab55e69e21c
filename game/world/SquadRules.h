#pragma once
// The rules a network game's squad must keep, shared by the squad selection,
// the equipment screen, the server's check of every squad it receives and
// the world's spawning: at most the session's member limit, each character
// within the points limit and carrying only items of the multiplayer
// catalogue.
#include <cstddef>
#include <cstdint>

namespace kyv {

class Entity;
class GameOptions;

namespace squad {

// The squad portraits' count: no session takes more members.
inline constexpr int32_t kMaxSlots = 6;

// The session's maximum squad members limited to 1..6.
int32_t memberLimit(const GameOptions& options);
// True when a squad of that many members fits the session (none for an observer, at most the limit).
bool sizeAllowed(size_t count, const GameOptions& options);
// The character's cost in points: the recruit cost of its value times its quantity.
int32_t characterCost(Entity& unit);
// True when the cost fits the session's per-character points limit (a limit of 0 or below fits no positive cost).
bool affordable(int32_t cost, const GameOptions& options);
// True when the unit holds an item, in a hand slot or carried, that the catalogue does not list.
bool carriesUnlistedItem(Entity& unit);
// True for a character the session takes: affordable and carrying only catalogue items.
bool characterAllowed(Entity& unit, const GameOptions& options);

} // namespace squad
} // namespace kyv
