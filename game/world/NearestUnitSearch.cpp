#include "game/world/NearestUnitSearch.h"

#include <algorithm>

#include "game/entity/Entity.h"
#include "game/world/World.h"

namespace kyv {

NearestUnitSearch::NearestUnitSearch(EntityHandle observerHandle, const halcyx::Vector3& point, float radius,
                                     bool living, int32_t relation, bool wantNearest)
    : radiusSquared(radius * radius), position(point), livingOnly(living ? 1 : 0),
      inRangeOnly(!wantNearest && radius != 0.0f ? 1 : 0), observer(observerHandle)
{
    // Nothing is nearer than the best so far when the nearest is not wanted.
    if (inRangeOnly != 0)
        bestDistanceSquared = -1.0f;
    World* world = World::current.get();
    if (world == nullptr)
        return;
    observerPlayer = observer.get()->playerIndex();
    Player* own = world->playerAt(observerPlayer);
    if (own == nullptr || (relation != Everyone && !observer.isValid()))
        return;
    observerTeam = own->info.team;
    observerIsHuman = own->isHuman() ? 1 : 0;

    for (Player& player : world->players) {
        // Player 0 is the scenery: only its vehicles take part, each judged by the observer's own feelings.
        if (player.playerIndex == 0) {
            for (EntityHandle unit : player.members) {
                Entity* vehicle = unit.get();
                if (!vehicle->isVehicle())
                    continue;
                const bool qualifies = relation == Enemies ? observer.get()->isEnemyOf(unit)
                    : relation == Friends                  ? observer.get()->isFriendOf(unit)
                    : relation == NotFriends               ? !observer.get()->isFriendOf(unit)
                                                           : relation == Everyone;
                if (qualifies)
                    measure(unit);
            }
            continue;
        }
        const int32_t alignment = observerIsHuman != 0 ? world->getPlayerAlignment(player.playerIndex, observerPlayer)
                                                       : world->getPlayerAlignment(observerPlayer, player.playerIndex);
        bool qualifies = false;
        switch (relation) {
        case Enemies:
            qualifies = alignment < 0;
            break;
        case Team:
            qualifies = player.info.team == observerTeam;
            break;
        case Own:
            qualifies = player.playerIndex == observerPlayer;
            break;
        case Friends:
            qualifies = alignment > 0;
            break;
        case Everyone:
            qualifies = true;
            break;
        case NotFriends:
            qualifies = alignment <= 0;
            break;
        default:
            break;
        }
        if (!qualifies)
            continue;
        // The distance test inline: most units are neither nearer nor inside, and only those that
        // could count pay for the call.
        if (inRangeOnly != 0) {
            // The units inside are noted first and weighed in batches afterwards, in the order met: with no
            // call in the measuring loop the point and the limit stay in registers.
            const float limit = radiusSquared;
            const halcyx::Vector3 from = position;
            constexpr size_t batch = 32;
            uint32_t inside[batch];
            float distances[batch];
            EntityHandle* members = player.members.data();
            const size_t memberCount = player.members.size();
            for (size_t start = 0; start < memberCount; start += batch) {
                const size_t end = std::min(start + batch, memberCount);
                size_t count = 0;
                for (size_t i = start; i < end; ++i) {
                    // A copy: resolving a stale handle clears it, and the member list stays as it is.
                    EntityHandle handle = members[i];
                    Entity* unit = handle.get();
                    if (unit == nullptr) [[unlikely]]
                        continue;
                    const halcyx::Vector3 d = unit->position - from;
                    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
                    inside[count] = static_cast<uint32_t>(i);
                    distances[count] = distance;
                    count += distance < limit ? 1 : 0;
                }
                for (size_t k = 0; k < count; ++k)
                    consider(members[inside[k]], distances[k]);
            }
            continue;
        }
        for (EntityHandle unit : player.members) {
            const halcyx::Vector3 d = unit.get()->position - position;
            const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
            if (distance < bestDistanceSquared || radiusSquared == 0.0f || distance < radiusSquared)
                consider(unit, distance);
        }
    }
}

void NearestUnitSearch::measure(EntityHandle unit)
{
    const halcyx::Vector3 d = unit.get()->position - position;
    consider(unit, d.x * d.x + d.y * d.y + d.z * d.z);
}

void NearestUnitSearch::consider(EntityHandle unit, float distance)
{
    Entity* entity = unit.get();
    const bool closest = distance < bestDistanceSquared;
    const bool inside = radiusSquared == 0.0f || distance < radiusSquared;
    // A unit neither nearer than the best so far nor inside the radius changes nothing: the
    // placement and life tests (virtual calls) are left for the units that could count.
    if ((!closest && !inside) || !entity->isPlacedOnMap() || (livingOnly != 0 && !entity->isAlive()))
        return;
    if (closest) {
        nearest = unit;
        bestDistanceSquared = distance;
    }
    if (inside)
        inRange.push_back(unit);
}

} // namespace kyv
