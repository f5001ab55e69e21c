#pragma once
// An invisible marker of a patrol route. Points of one route share a tag
// name; the controller whose move target tag names it builds its node table
// from their indexes and successor lists, and its units pause at the points,
// may face the point's direction and may perform the point's action. The
// point only holds data: it does nothing in the world's tick.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class WayPoint : public Entity {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "WayPoint", kind 1 (offered by the entity editor).
    class ClassType : public Entity::ClassType {
    public:
        // A new waypoint; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeWayPoint;

    // A waypoint as constructed, not in a table: index 0, no action.
    WayPoint();

    // Entity's init; not blocking, not drawn, no successors, no pause, no repeat, own facing not used.
    void init() override;
    // Does nothing.
    void reset() override {}
    // True: a waypoint.
    bool isWayPoint() override { return true; }
    // The pause at the point (0: the controller chooses).
    float getPauseTime() override { return pauseTime_; }
    // The point's place in its route's node table.
    int32_t waypointIndex() override { return waypointIndex_; }
    // The indexes of the points that may follow, as text.
    halcyx::WideString getNextWaypointList() override { return nextWaypointList_; }
    // The name of the action performed on arrival.
    halcyx::WideString getWaypointAction() override { return action_; }
    // True when the action is performed again while a unit waits here.
    bool getRepeatAction() override { return repeatAction_ != 0; }
    // True when a unit here faces along the point's own facing.
    bool getUseDirection() override { return useDirection_ != 0; }
    // Entity's properties, then the route values; an empty successor list takes the old "Next Waypoint".
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, index, successors, pause, action, flags.
    void stream(StreamContext& context) override;
    // The waypoint's factory.
    const Entity::ClassType& getClassType() override;

    // Setters for the code that lays out routes.
    void setWaypointIndex(int32_t index) { waypointIndex_ = index; }
    void setNextWaypointList(const halcyx::WideString& list) { nextWaypointList_ = list; }
    void setPauseTime(float seconds) { pauseTime_ = seconds; }
    void setAction(const halcyx::WideString& action) { action_ = action; }
    void setRepeatAction(bool repeat) { repeatAction_ = repeat ? 1 : 0; }
    void setUseDirection(bool use) { useDirection_ = use ? 1 : 0; }

    // The editor colour of a route tag: the bytes of its hash as red, green and blue.
    static halcyx::ColorVector routeColour(const halcyx::WideString& tag);

private:
    // Sets the not-blocking bit of the map flags.
    void markNotBlocking();
    // Tints the point in its route's colour.
    void applyRouteColour();

    float pauseTime_ = 0.0f;
    int32_t waypointIndex_ = 0;
    halcyx::WideString nextWaypointList_;
    halcyx::WideString action_;
    uint8_t repeatAction_ = 0;
    uint8_t useDirection_ = 0;
};

} // namespace kyv
