/*
 * Turns one destination into a separate move command per selected member. moveSelectedTo averages
 * the members' positions, and each target is then derived from a member's offset to that average,
 * through formationSpot or spreadSpot. The optional callbacks can replace a spread spot or change
 * the run bit before the command is queued.
 */
#include "game/gui/ingame/GroupMove.h"

#include "game/entity/Entity.h"
#include "game/gui/ingame/SelectionOrders.h"
#include "game/net/Client.h"
#include "game/world/Player.h"

namespace kyv {

float GroupMove::formationRadius(size_t count)
{
    // Six members give 6 * 0.5 + 2 = 5.
    return static_cast<float>(count) * 0.5f + 2.0f;
}

halcyx::Vector3 GroupMove::formationSpot(const halcyx::Vector3& position, const halcyx::Vector3& centroid,
                                         const halcyx::Vector3& destination, float radius)
{
    halcyx::Vector3 offset = position - centroid;
    // Squared lengths are compared, so a root is needed only for members outside the radius. With
    // radius 5, an offset of (6, 0, 8) has length 10 and shrinks to (3, 0, 4); shorter offsets
    // stay as they are.
    if (offset.dot(offset) > radius * radius)
        offset = offset.normalized() * radius;
    return destination + offset;
}

halcyx::Vector3 GroupMove::spreadSpot(const halcyx::Vector3& position, const halcyx::Vector3& centroid,
                                      const halcyx::Vector3& destination)
{
    return destination + (position - centroid).normalized();
}

bool GroupMove::moveSelectedTo(Player* player, const halcyx::Vector3& destination, uint32_t flags, bool formation) const
{
    // Dead members that are selected walk as well (their actor refuses the order).
    const std::vector<Entity*> members = SelectionOrders::selectedMembers(player, false);
    // Leaving here also keeps the division by the member count below from dividing by zero.
    if (members.empty())
        return false;
    halcyx::Vector3 centroid;
    for (Entity* member : members)
        centroid += member->position;
    centroid = centroid / static_cast<float>(members.size());
    const float radius = formationRadius(members.size());
    for (Entity* member : members) {
        halcyx::Vector3 target;
        if (formation) {
            target = formationSpot(member->position, centroid, destination, radius);
        } else {
            target = spreadSpot(member->position, centroid, destination);
            // Only spread spots are tested; formation spots are sent unchecked.
            if (standCheck_ && !standCheck_(*member, target))
                target = destination;
        }
        // Each member's run decision starts from the click's own flags.
        uint32_t memberFlags = flags;
        // The decision sets or clears the run bit alone; the other order flags pass through.
        if (runDecision_)
            memberFlags = runDecision_(*member, flags) ? (flags | kRunFlag) : (flags & ~kRunFlag);
        if (client_ != nullptr)
            client_->commandMove(member->handle(), target, memberFlags);
    }
    // True tells that members were selected, even when there is no client to take the commands.
    return true;
}

} // namespace kyv
