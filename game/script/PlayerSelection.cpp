/*
 * Expands a stored mode and player index into player indexes or a readable label, asking the
 * current world afresh on each call.
 */
#include "game/script/PlayerSelection.h"

#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;

PlayerSelection PlayerSelection::fromPacked(int16_t value)
{
    // Going through unsigned keeps high indexes readable: -14335 becomes 51201, which splits into
    // mode 1 and player 200.
    const auto bits = static_cast<uint16_t>(value);
    return PlayerSelection(static_cast<uint8_t>(bits & 0xFFu), static_cast<uint8_t>(bits >> 8));
}

void PlayerSelection::collectPlayers(std::vector<int32_t>& out) const
{
    TriggerWorld* world = TriggerWorld::current();
    // Entries already in the list stay; with no world, nothing is added.
    if (world == nullptr)
        return;
    const int32_t count = world->triggerPlayerCount();
    const int32_t self = player;
    for (int32_t i = 0; i < count; ++i) {
        if (mode == All) {
            out.push_back(i);
            continue;
        }
        if (mode == One) {
            // An index at or beyond the player count matches nobody.
            if (i == self)
                out.push_back(i);
            continue;
        }
        if (i == self)
            continue;
        // How the selected player feels about player i.
        const int32_t feeling = world->triggerPlayerAlignment(self, i);
        // Only the selected player's own feeling counts: 1 or more is an ally, 0 neutral, -1 an
        // enemy.
        if ((mode == Allies && feeling >= 1) || (mode == Enemies && feeling < 0) || (mode == Neutral && feeling == 0))
            out.push_back(i);
    }
}

WideString PlayerSelection::format() const
{
    TriggerWorld* world = TriggerWorld::current();
    // With no world the name is empty, so One gives an empty label.
    const WideString name = world != nullptr ? world->triggerPlayerName(player) : WideString();
    switch (mode) {
    case All:
        return WideString("All players");
    case One:
        return name;
    case Allies:
        return WideString("Allies of ") + name;
    case Enemies:
        return WideString("Enemies of ") + name;
    case Neutral:
        return WideString("Neutral to ") + name;
    default:
        return WideString();
    }
}

} // namespace kyv
