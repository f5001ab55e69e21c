#pragma once
// The group move of a ground click: every selected member of the local
// player gets one move command to a spot around the destination. With
// formation the group keeps its shape, squeezed into a sphere around the
// destination whose radius grows with the group; without it each member
// stops one world unit from the destination on its own side of the group,
// or on the destination when it cannot stand at that spot.
#include <cstdint>
#include <functional>
#include <vector>

#include "halcyx/math/Vector3.h"

namespace kyv {

class Client;
class Entity;
class Player;

class GroupMove {
public:
    // The order flags' run bit (bit 11); Ctrl is bit 3, Alt bit 6.
    static constexpr uint32_t kRunFlag = 1u << 11;

    // True when the member can stand at the spot (the blocked-spot test).
    using StandCheck = std::function<bool(Entity& member, const halcyx::Vector3& spot)>;
    // The run decision for the member under the order flags.
    using RunDecision = std::function<bool(Entity& member, uint32_t flags)>;

    // Orders queued on the client (may be null: then nothing is queued).
    explicit GroupMove(Client* client) : client_(client) {}
    // Sets the blocked-spot test (default: every spot is free).
    void setStandCheck(StandCheck check) { standCheck_ = std::move(check); }
    // Sets the run decision (default: the run bit as the flags carry it).
    void setRunDecision(RunDecision decision) { runDecision_ = std::move(decision); }

    // The radius of a formation of n members around the destination: n × 0.5 + 2.
    static float formationRadius(size_t count);
    // The spot of a member at the position in a group with the centroid, in formation.
    static halcyx::Vector3 formationSpot(const halcyx::Vector3& position, const halcyx::Vector3& centroid,
                                         const halcyx::Vector3& destination, float radius);
    // The spot one world unit from the destination on the member's side of the group.
    static halcyx::Vector3 spreadSpot(const halcyx::Vector3& position, const halcyx::Vector3& centroid,
                                      const halcyx::Vector3& destination);
    // One move command per selected member to its spot; false when none is selected.
    bool moveSelectedTo(Player* player, const halcyx::Vector3& destination, uint32_t flags, bool formation) const;

private:
    Client* client_ = nullptr;
    StandCheck standCheck_;
    RunDecision runDecision_;
};

} // namespace kyv
