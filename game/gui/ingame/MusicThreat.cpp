/*
 * Measures how strongly the local player is under attack, as one weight per battle-music kind.
 * Each call of count resets the weights in the world and sums them anew from the units engaged
 * against the player, with weightOf giving the kind and share of each race.
 */
#include "game/gui/ingame/MusicThreat.h"

#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/world/NearestUnitSearch.h"
#include "game/world/Player.h"
#include "game/world/World.h"

namespace kyv {

namespace {

// The battle-music kind and weight of each race number 0-45.
struct ThreatWeight {
    int32_t kind;
    float weight;
};
// Indexed directly by race number, so the order of the rows matters. A weight of 0.0 passes every
// test but adds nothing.
constexpr ThreatWeight kThreatWeights[MusicThreat::RaceCount] = {
    {7, 1.0f}, {3, 1.0f}, {6, 1.0f}, {6, 1.1f}, {0, 1.1f}, {0, 1.5f}, {0, 1.8f}, {1, 1.3f}, {1, 1.4f}, {2, 1.8f},
    {7, 0.8f}, {7, 0.8f}, {6, 0.9f}, {6, 0.7f}, {6, 0.7f}, {7, 1.0f}, {5, 1.4f}, {5, 0.5f}, {5, 0.2f}, {5, 0.6f},
    {4, 1.4f}, {4, 1.0f}, {4, 1.3f}, {4, 1.0f}, {4, 2.0f}, {4, 5.0f}, {4, 1.2f}, {4, 2.1f}, {5, 0.7f}, {5, 0.5f},
    {5, 0.8f}, {5, 0.8f}, {5, 0.7f}, {5, 0.8f}, {4, 1.4f}, {7, 0.0f}, {7, 0.0f}, {7, 0.0f}, {7, 0.0f}, {7, 0.0f},
    {7, 4.1f}, {5, 0.8f}, {7, 0.0f}, {7, 0.0f}, {7, 1.2f}, {7, 1.0f}};

} // namespace

bool MusicThreat::weightOf(int32_t race, int32_t& kind, float& weight)
{
    // A race outside the table leaves kind and weight untouched: 3 gives kind 6 and 1.1, while 46
    // gives false.
    if (race < 0 || race >= RaceCount)
        return false;
    kind = kThreatWeights[race].kind;
    weight = kThreatWeights[race].weight;
    return true;
}

void MusicThreat::count(World& world, Player* local, const halcyx::Vector3& around)
{
    // Reset even without a local player, so no old threat remains.
    world.resetBattleWeights();
    if (local == nullptr)
        return;
    const EntityHandle observer = local->getActorMember(0);
    const int32_t own = local->playerIndex;
    // Every side's living units, whatever the distance; the sides are judged below.
    NearestUnitSearch search(observer, around, 0.0f, true, NearestUnitSearch::Everyone);
    for (EntityHandle unit : search.inRange) {
        Entity* entity = unit.get();
        // Units of sides friendly to the local player (alignment above 0) bring no threat.
        const int32_t side = entity->playerIndex();
        // For a human player the other side's feeling towards them counts, otherwise the player's
        // own feeling towards that side.
        const int32_t alignment =
            local->isHuman() ? world.getPlayerAlignment(side, own) : world.getPlayerAlignment(own, side);
        if (side == own || alignment > 0)
            continue;
        const Attributes* attributes = entity->getAttributes();
        int32_t kind = 0;
        float weight = 0.0f;
        if (attributes == nullptr || !weightOf(attributes->traits.value(Traits::Race), kind, weight))
            continue;
        Entity* brain = entity->getBrain().get();
        if (!brain->isEngaged())
            continue;
        // Fights between other sides do not count. Two units of race 3 that both target the
        // player's units add 2.2 to kind 6.
        EntityHandle target = brain->getTarget();
        if (!target.isValid() || target.get()->playerIndex() != own)
            continue;
        world.battleMusicWeights[static_cast<size_t>(kind)] += weight;
    }
}

} // namespace kyv
