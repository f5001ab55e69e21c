#pragma once
// The entity that drives the units of one computer player: how the squad
// moves (move type, zones, four priority levels), the targets its units
// reported and the recent game events it shares between them. The brains of
// the player's members ask it for advice.
#include <cstdint>
#include <list>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/ai/BrainAdvice.h"
#include "game/entity/ai/ControllerTarget.h"
#include "game/entity/ai/GameEvent.h"
#include "game/entity/ai/GameEventReceiver.h"
#include "game/entity/ai/WaypointNode.h"
#include "game/world/WorldZone.h"

namespace kyv {

class Controller : public Entity, public GameEventReceiver, public BrainAdvice {
public:
    // The class type ("Controller"); creating it in the world runs init and onSpawn.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        // An AI class: 6, never offered by the entity editor.
        int32_t kind() const override;
    };
    static const ClassType ClassTypeController;

    // Version of the stream record.
    static constexpr int32_t RecordVersion = 1;
    // Most events remembered, and their longest age (ms) when a new one arrives.
    static constexpr size_t MaxEvents = 30;
    static constexpr int64_t MaxEventAgeMs = 120000;
    // Known targets kept beyond which the oldest are trimmed.
    static constexpr size_t MaxTargets = 10;
    // Largest "Communicate" level: every member hears every event.
    static constexpr int32_t MaxCommunicate = 10;

    // A controller as constructed: default zones, everything else cleared.
    Controller();
    ~Controller() override;

    // A new controller in the current entity table, initialised and spawned; null when it fails.
    static Controller* createInWorld();
    // The controller a handle names; null when stale or not a controller.
    static Controller* fromHandle(EntityHandle handle);
    // The event operations answer when they find none: type -1, strength 1, time -1.
    static const GameEvent& emptyEvent();

    // ---- Life cycle
    // Entity's init, then the property defaults; "Player Index" -1 until the creator sets it.
    void init() override;
    // Entity's postLoad; a random mover thinks 1.5 s later.
    void postLoad() override;
    // Drops the known targets, then Entity's destroy.
    void destroy() override;
    // Does nothing.
    void reset() override {}
    // A random mover sends its members off every 3 s; otherwise nothing.
    void think() override;
    // True: a controller.
    bool isController() override { return true; }

    // ---- The squad
    // The members of the controller's player, in list order (none without a world or player).
    std::vector<EntityHandle> members() const;
    // Takes over a unit joining the player (addMember); true.
    bool addUnit(EntityHandle unit) override { return addMember(unit); }
    // Lets go of a unit leaving the player (removeMember); true.
    bool removeUnit(EntityHandle unit) override { return removeMember(unit); }
    // The start-of-mission call: beginControl.
    void startMission() override;
    // Wakes the member's brain; true.
    bool wakeMember(EntityHandle member);
    // Wakes every member's brain, in list order (the value is not used).
    void wakeAllMembers(int32_t value);

    // ---- Move type, zones and levels
    // Stores the move type name (not checked here) and applies it.
    void setMoveType(const halcyx::WideString& type) override;
    // The move type name.
    halcyx::WideString getMoveType() override { return moveType_; }
    // "Deactivate".
    void moveDeactivate() override;
    // "Stationary".
    void moveStationary() override;
    // "PerimeterZone".
    void movePerimeterZone() override;
    // "Flee".
    void moveFlee() override;
    // "Follow"; the leader is found by the move target tag, the argument is not used.
    void moveFollow(const halcyx::WideString& ignored) override;
    // "Waypoints" or "RandomWaypoints" along the current move target tag.
    void moveWaypoints(bool random) override;
    // Sets the tag, then "Waypoints".
    void setMoveWaypoints(const halcyx::WideString& tag);
    // Sets the tag, then "RandomWaypoints".
    void setMoveRandomWaypoints(const halcyx::WideString& tag);
    // Sets the tag of the waypoints or leader and applies the move type again.
    void setMoveTargetTag(const halcyx::WideString& tag) override;
    // The tag of the waypoints or leader.
    halcyx::WideString getMoveTargetTag() override { return moveTargetTag_; }
    // Copies the whole zone and applies the move type again.
    void setWorkingZone(const WorldZone& zone) override;
    // Copies the whole zone.
    void setRetreatZone(const WorldZone& zone) override;
    // Copies of the zones.
    void getWorkingZone(WorldZone& zone) override { zone = workingZone_; }
    void getRetreatZone(WorldZone& zone) override { zone = retreatZone_; }
    // The priority, aggression and mobility levels, stored unchanged (no clamping).
    void setMoveTypePriority(int32_t value) override { moveTypePriority_ = value; }
    void setAggression(int32_t value) override { aggression_ = value; }
    void setMobility(int32_t value) override { mobility_ = value; }
    // The communication level, stored clamped to 0..10.
    void setCommunicate(int32_t value) override;
    // The four levels.
    int32_t getMoveTypePriority() override { return moveTypePriority_; }
    int32_t getAggression() override { return aggression_; }
    int32_t getCommunicate() override { return communicate_; }
    int32_t getMobility() override { return mobility_; }
    // Stores both flags and makes the controller think on the next tick.
    void setRandMove(bool randMove, bool headForMapCentre);
    // The entity-wide form of setRandMove (a non-zero count heads for the map centre).
    void setRandomMove(bool random, int32_t headForMapCentre) override { setRandMove(random, headForMapCentre != 0); }
    // True while the members make random moves.
    bool getRandMove() const { return randMove_ != 0; }
    bool isRandomMove() override { return getRandMove(); }
    // True when random moves aim at the map's centre.
    bool headsForMapCentre() const { return headForMapCentre_ != 0; }
    // True when the members keep formation.
    bool groupMove() const { return groupMove_ != 0; }
    // True when destinations must lie in the working zone.
    bool neverLeaveZone() const { return neverLeaveZone_ != 0; }
    // Sets "Group Move" and "Never Leave Zone".
    void setGroupMove(bool value) { groupMove_ = value ? 1 : 0; }
    void setNeverLeaveZone(bool value) { neverLeaveZone_ = value ? 1 : 0; }
    // Sets the kill-unit tag (the urgency is not used).
    void setKillUnitTag(const halcyx::WideString& tag, int32_t urgency) override;
    // Makes the entity the follow target and applies "Follow" without looking the leader up by tag.
    void setFollowTarget(EntityHandle target) override;
    // The kill-unit tag.
    const halcyx::WideString& getKillUnitTag() const { return killUnitTag_; }
    // The "Start Waypoint" and "Follow Target" links.
    EntityHandle startWaypoint() const { return startWaypoint_; }
    EntityHandle followTarget() const { return followTarget_; }
    // The preferred heading of random moves.
    const halcyx::Vector3& direction() const { return direction_; }
    // Destination queries not answered by a controller: 0, the destination untouched.
    float destinationQueryA(EntityHandle member, halcyx::Vector3& destination);
    float destinationQueryB(EntityHandle member, halcyx::Vector3& destination);

    // ---- Event memory and target advice
    // Filters an event, notes a hostile living subject as a target, stores and shares it.
    void onGameEvent(const GameEvent& event) override;
    GameEventReceiver* gameEventReceiver() override { return this; }
    // Reports a target: a new record at the front, or the old one merged and moved there.
    void addTarget(EntityHandle target, int32_t value, bool keepLower);
    // Stores the event (pruning by count and age) and delivers it by the "Communicate" level.
    void communicateEvent(const GameEvent& event, EntityHandle origin, EntityHandle subject);
    // Hands the newest stored event to the member's brain unless it sleeps (and did not raise it); true.
    bool deliverLatestEvent(EntityHandle member);
    // True when a stored event is about the (valid) entity.
    bool hasEventAbout(EntityHandle subject) const;
    // The stored events of the named type, oldest first (an unknown name is reported).
    void eventsOfType(const halcyx::WideString& name, std::vector<GameEvent>& out) const;
    // The newest stored combat event about a living subject, or the empty event.
    const GameEvent& latestCombatEvent() const;
    // The known target the observer should attack (alive or dead as asked); null when none counts.
    void suggestTarget(EntityHandle& out, EntityHandle observer, bool living);
    // The subject of a "seeCorpse" event nearest to the observer (holding the tag, when one is given).
    void findNearestCorpse(EntityHandle& out, EntityHandle observer, const halcyx::WideString& itemTag);
    // A target's value x 0.1; 0.1 for an unknown one.
    float getTargetPriority(EntityHandle member, EntityHandle candidate) const;
    // True while the squad's last combat event is recent enough for its aggression.
    bool aggressionHolds() override;
    // Milliseconds since the member was last hurt; -1 when it never was.
    int64_t timeSinceDamaged(EntityHandle member) override;
    int64_t onTookDamage(EntityHandle member) override { return timeSinceDamaged(member); }
    // findNearestCorpse as the brains ask it.
    EntityHandle findNearestCorpse(EntityHandle unit, const halcyx::WideString& itemTag) override;

    // ---- Movement advice (ControllerMovement.cpp)
    // 1.0 with a destination 30 units away from the nearest known living threat; 0.0 (destination 0) when none.
    float fleeDestination(EntityHandle unit, halcyx::Vector3& destination) override;
    // True when the move type, the map bounds and the working zone allow the member there.
    bool canMoveTo(EntityHandle unit, const halcyx::Vector3& destination, bool ignoreZone) override;
    // The urgency of the member's next move (0 stay, 1 normal, 10 hurry, mobility x 0.1 a step) and its destination.
    float chooseDestination(EntityHandle unit, halcyx::Vector3& destination) override;
    // Seconds the member waits at its node.
    float getMemberPauseTime(EntityHandle unit) override;
    // Puts the point on the highest floor under the member's footprint when the member does not fit there.
    void snapToFloor(EntityHandle unit, halcyx::Vector3& point) override;
    // The unit floats a taunt of the kind (0 advance ... 10 leg), when the chance allows (ControllerTaunts.cpp).
    void taunt(EntityHandle unit, int32_t kind) override;
    // What a member's body says as it attacks, misses or is hit: the same taunt.
    void sayRacialTaunt(EntityHandle unit, int32_t kind) override { taunt(unit, kind); }

    // ---- Routes and the squad's move state (ControllerMovement.cpp, ControllerWaypoints.cpp)
    // Rebuilds the node table for the move type and resets every member.
    void applyMoveType();
    // The start of control: takes every member in, the first member's placement, the zones, then the move type.
    void beginControl();
    // Takes a member in under the move type; true.
    bool addMember(EntityHandle member);
    // Lets a member go; true.
    bool removeMember(EntityHandle member);
    // Clears the member's node and goal, ends its wait and puts it back on the map (not under "Deactivate"); true.
    bool resetMember(EntityHandle member);
    // The direction the member faces at its node.
    void getMemberFacing(halcyx::Vector3& out, EntityHandle member);
    // The action of the member's node ("" when none).
    halcyx::WideString getMemberAction(EntityHandle member);
    // True when the action of the member's node is repeated while it waits.
    bool getMemberRepeatAction(EntityHandle member);
    // Moves the member's node to a random free spot ahead when it stands still; true.
    bool randomMove(EntityHandle member);
    // randomMove for every member.
    void randomMoveAll();
    // squadCentre = the mean of the members' positions; unchanged when there are none.
    void computeSquadCentre();
    // The member's place behind the leader's goal, by its place in the member list.
    halcyx::Vector3 formationPosition(EntityHandle member, EntityHandle leader);
    // How near the member must come to its goal to arrive: a third of the leg, within 2..6.
    float arrivalRadius(EntityHandle member);
    // Picks the member's next node; true when it changed.
    bool chooseNextWaypoint(EntityHandle member);
    // Sets the member's goal to its node's position; false (member reset) when it has no node.
    bool findWaypoint(EntityHandle member);
    // The node nearest to the unit (the first on ties; 0 with none).
    int32_t nearestNode(EntityHandle unit);
    // The distance from the node before k to k; 5.0 when there is no such leg.
    float legLength(int32_t k);
    // The node table, the squad and zone centres and the taunt's display draw.
    const std::vector<WaypointNode>& waypoints() const { return waypoints_; }
    const halcyx::Vector3& squadCentre() const { return squadCentre_; }
    const halcyx::Vector3& zoneCentre() const { return zoneCentre_; }
    uint32_t& tauntSeed() { return tauntSeed_; }

    // The known targets, most recent first, and the stored events, oldest first.
    const std::list<ControllerTarget>& knownTargets() const { return knownTargets_; }
    const std::vector<GameEvent>& events() const { return events_; }

    // ---- Storage
    // The property list: placement, player, movement, zones and levels.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the binary record (version 1), ending with the extra record.
    void stream(StreamContext& context) override;
    // Writes "<controller>" with the known targets and "<gameEvent>" with the events.
    void writeExtra(halcyx::BOStream& out) override;
    // Reads both parts back; a foreign tag leaves both lists and the stream where they were.
    void readExtra(halcyx::BIStream& in) override;

    // The controller's class type.
    const Entity::ClassType& getClassType() override;

private:
    // The per-type setups and node handling of the move types (ControllerMovement.cpp, ControllerWaypoints.cpp).
    void deactivateMember(EntityHandle member);
    bool stationMember(EntityHandle member);
    void applyStationary();
    void applyFlee();
    bool followLeaderNode(EntityHandle member);
    void buildWaypointList();
    void buildRandomWaypointList();
    void buildPerimeterList();
    void findFollowTarget();
    // The node the member's index names; null when it names none.
    const WaypointNode* memberNode(EntityHandle member);
    // The world's game clock in milliseconds (0 without a world).
    static int64_t nowMs();
    // Reads the "<controller>" targets; false when the record does not hold together.
    bool readTargets(halcyx::BIStream& in);
    // Reads the "<gameEvent>" events; false when the record does not hold together.
    bool readEvents(halcyx::BIStream& in);
    // Writes and reads what the squad's orders rest on: its patrol table, centres, zones' bounds and taunt
    // memory, so that a saved game goes on with them; a read that fails changes nothing.
    void writePatrol(halcyx::BOStream& out) const;
    bool readPatrol(halcyx::BIStream& in);

    std::list<ControllerTarget> knownTargets_; // most recent first
    halcyx::WideString moveType_;
    halcyx::WideString moveTargetTag_;
    halcyx::WideString killUnitTag_;
    int32_t moveTypePriority_ = 0;
    uint8_t groupMove_ = 0;
    uint8_t randMove_ = 0;
    WorldZone workingZone_;
    WorldZone retreatZone_;
    int32_t aggression_ = 0;
    int32_t communicate_ = 0;
    int32_t mobility_ = 0;
    EntityHandle startWaypoint_;
    EntityHandle followTarget_;
    bool followByHandle_ = false; // while setFollowTarget applies "Follow"
    std::vector<GameEvent> events_; // oldest first
    halcyx::Vector3 squadCentre_;
    halcyx::Vector3 zoneCentre_;
    uint8_t neverLeaveZone_ = 0;
    float lastTauntTime_ = 0.0f;
    EntityHandle lastTaunter_;
    halcyx::Vector3 direction_;
    uint8_t headForMapCentre_ = 0;
    // The node table of the move type, rebuilt by applyMoveType.
    std::vector<WaypointNode> waypoints_;
    // The generator of the taunt lines: it picks only what is shown, never the world's, so peers
    // whose language tables differ keep the world's draws in step. Not stored.
    uint32_t tauntSeed_ = 0;
};

} // namespace kyv
