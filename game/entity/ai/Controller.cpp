#include "game/entity/ai/Controller.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "game/core/VectorFields.h"
#include "game/entity/EntityLinkService.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/ai/BrainWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

constexpr const char* controllerRecordSource = "game/entity/estream";
constexpr long controllerRecordLine = 328;
constexpr const char* controllerTag = "<controller>";
constexpr int32_t controllerTagVersion = 2;
// The first "<controller>" version that holds, in a saved game, the squad's patrol table, centres, zones and
// taunt memory.
constexpr int32_t controllerPatrolVersion = 2;
// Most nodes, and successors of a node, a stored patrol table may hold.
constexpr uint32_t maxStoredNodes = 4096;
// Fewest bytes of one stored node: direction, position, successor count, waypoint.
constexpr uint64_t storedNodeMinBytes = 12 + 12 + 4 + 4;
constexpr const char* gameEventTag = "<gameEvent>";
constexpr int32_t gameEventTagVersion = 0;
// Bytes of one stored target: index, serial, value, position.
constexpr uint64_t storedTargetBytes = 2 + 2 + 4 + 12;
// Fewest bytes of one stored event (its name empty).
constexpr uint64_t storedEventMinBytes = 4 + 4 + 2 * 4 + 12 + 4 + 8;

const char* const moveTypeChoices[] = {"Deactivate", "Waypoints", "RandomWaypoints", "Stationary", "PerimeterZone",
                                       "Follow",     "Flee"};

// Reads a tagged header through a copy of the stream (which shares its file):
// true, past the header, on the tag with a version from `oldest` to `newest`
// (stored in `version` when given); on another tag (or none) the stream goes
// back where it was and keeps its state. The tag with a version this reader
// does not know fails the stream.
bool readExpectedHeader(halcyx::BIStream& in, const char* tag, int32_t oldest, int32_t newest,
                        int32_t* version = nullptr)
{
    if (in.failed())
        return false;
    const int32_t start = in.tell();
    if (start < 0)
        return false;
    halcyx::BIStream probe(in);
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, probe);
    if (!probe.failed() && std::string_view(header.tag.c_str()) == tag) {
        if (header.version >= oldest && header.version <= newest) {
            if (version != nullptr)
                *version = header.version;
            return true;
        }
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    in.seek(start);
    return false;
}

} // namespace

const Controller::ClassType Controller::ClassTypeController;

Entity* Controller::ClassType::create(bool inWorld) const
{
    if (!inWorld)
        return std::make_unique<Controller>().release();
    return createInWorld();
}

halcyx::WideString Controller::ClassType::name() const
{
    return halcyx::WideString("Controller");
}

int32_t Controller::ClassType::kind() const
{
    return 6;
}

Controller::Controller()
{
    className_ = halcyx::WideString("Controller");
}

Controller::~Controller() = default;

Controller* Controller::createInWorld()
{
    EntityTable* table = EntityTable::current();
    if (table == nullptr)
        return nullptr;
    Entity* added = table->addEntity(std::make_unique<Controller>());
    if (added == nullptr)
        return nullptr;
    added->init();
    added->onSpawn();
    return static_cast<Controller*>(added);
}

Controller* Controller::fromHandle(EntityHandle handle)
{
    if (!handle.isValid())
        return nullptr;
    return dynamic_cast<Controller*>(handle.get());
}

const GameEvent& Controller::emptyEvent()
{
    static const GameEvent empty;
    return empty;
}

int64_t Controller::nowMs()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->gameClockMs() : 0;
}

// ---- Life cycle

void Controller::init()
{
    Entity::init();
    playerIndex_ = -1;
    moveType_ = halcyx::WideString("Stationary");
    moveTypePriority_ = 0;
    groupMove_ = 0;
    randMove_ = 0;
    workingZone_.minimum = halcyx::Vector3();
    workingZone_.maximum = halcyx::Vector3();
    retreatZone_.minimum = halcyx::Vector3();
    retreatZone_.maximum = halcyx::Vector3();
    aggression_ = 10;
    communicate_ = 10;
    mobility_ = 10;
    neverLeaveZone_ = 0;
    lastTauntTime_ = 0.0f;
    lastTaunter_ = EntityHandle();
    direction_ = halcyx::Vector3();
    headForMapCentre_ = 0;
}

void Controller::postLoad()
{
    Entity::postLoad();
    // A saved game's controller keeps its stored think; a mission's wanderers start moving after a while.
    if (randMove_ != 0 && !BrainWorld::current().isSavedGameStreaming())
        nextEngineThink_ = currentWorldTime() + 1.5f;
}

void Controller::destroy()
{
    knownTargets_.clear();
    Entity::destroy();
}

void Controller::think()
{
    if (randMove_ == 0)
        return;
    nextEngineThink_ = currentWorldTime() + 3.0f;
    randomMoveAll();
}

// ---- The squad

std::vector<EntityHandle> Controller::members() const
{
    World* world = dynamic_cast<World*>(EntityWorld::current());
    if (world == nullptr || playerIndex_ < 0)
        return {};
    const Player* player = world->findPlayer(playerIndex_);
    return player != nullptr ? player->members : std::vector<EntityHandle>();
}

bool Controller::wakeMember(EntityHandle member)
{
    member.get()->attached().get()->setSleeping(false);
    return true;
}

void Controller::wakeAllMembers(int32_t /*value*/)
{
    for (EntityHandle member : members())
        wakeMember(member);
}

// ---- Move type, zones and levels

void Controller::setMoveType(const halcyx::WideString& type)
{
    moveType_ = type;
    applyMoveType();
}

void Controller::moveDeactivate()
{
    setMoveType(halcyx::WideString("Deactivate"));
}

void Controller::moveStationary()
{
    setMoveType(halcyx::WideString("Stationary"));
}

void Controller::movePerimeterZone()
{
    setMoveType(halcyx::WideString("PerimeterZone"));
}

void Controller::moveFlee()
{
    setMoveType(halcyx::WideString("Flee"));
}

void Controller::moveFollow(const halcyx::WideString& /*ignored*/)
{
    setMoveType(halcyx::WideString("Follow"));
}

void Controller::setFollowTarget(EntityHandle target)
{
    followTarget_ = target;
    followByHandle_ = true;
    setMoveType(halcyx::WideString("Follow"));
    followByHandle_ = false;
}

void Controller::moveWaypoints(bool random)
{
    setMoveType(halcyx::WideString(random ? "RandomWaypoints" : "Waypoints"));
}

void Controller::setMoveWaypoints(const halcyx::WideString& tag)
{
    moveTargetTag_ = tag;
    setMoveType(halcyx::WideString("Waypoints"));
}

void Controller::setMoveRandomWaypoints(const halcyx::WideString& tag)
{
    moveTargetTag_ = tag;
    setMoveType(halcyx::WideString("RandomWaypoints"));
}

void Controller::setMoveTargetTag(const halcyx::WideString& tag)
{
    moveTargetTag_ = tag;
    applyMoveType();
}

void Controller::setWorkingZone(const WorldZone& zone)
{
    workingZone_ = zone;
    applyMoveType();
}

void Controller::setRetreatZone(const WorldZone& zone)
{
    retreatZone_ = zone;
}

void Controller::setCommunicate(int32_t value)
{
    communicate_ = std::clamp(value, 0, MaxCommunicate);
}

void Controller::setRandMove(bool randMove, bool headForMapCentre)
{
    randMove_ = randMove ? 1 : 0;
    headForMapCentre_ = headForMapCentre ? 1 : 0;
    nextEngineThink_ = currentWorldTime();
}

void Controller::setKillUnitTag(const halcyx::WideString& tag, int32_t /*urgency*/)
{
    killUnitTag_ = tag;
}

float Controller::destinationQueryA(EntityHandle /*member*/, halcyx::Vector3& /*destination*/)
{
    return 0.0f;
}

float Controller::destinationQueryB(EntityHandle /*member*/, halcyx::Vector3& /*destination*/)
{
    return 0.0f;
}

// ---- Storage

void Controller::describeProperties(EntityStream& s)
{
    const EntityStream::Mode mode = s.mode();
    s.group("Controller");
    halcyx::Matrix34 frame(orientation, position);
    s.frameProperty("frame", frame, halcyx::Matrix34(), 0);
    if (mode == EntityStream::Read || mode == EntityStream::Apply) {
        orientation = frame.rotation;
        position = frame.translation;
    }
    s.textProperty("Item Type", itemType_, "None", 0);
    s.intProperty("Player Index", playerIndex_, 0, 3, 0);
    s.floatProperty("nextEngineThink", nextEngineThink_, 0.0f, 2, 0);
    s.entityProperty("Attached", attached_, false);

    s.group("Movement");
    std::vector<halcyx::WideString> choices;
    if (mode == EntityStream::Apply || mode == EntityStream::Collect)
        for (const char* choice : moveTypeChoices)
            choices.push_back(halcyx::WideString(choice));
    s.choiceProperty("Controller Type", moveType_, "Stationary", choices, 131, 1);
    s.textProperty("Move Target Tag", moveTargetTag_, "", 1);
    s.intProperty("Move Type Priority", moveTypePriority_, 0, 3, 1);
    bool group = groupMove_ != 0;
    s.boolProperty("Group Move", group, false, 1, 1);
    groupMove_ = group ? 1 : 0;
    bool random = randMove_ != 0;
    s.boolProperty("Rand Move", random, false, 1, 0);
    randMove_ = random ? 1 : 0;
    s.stringProperty("Working Zone", workingZone_.name, "Anywhere", 21, {}, 0, 1);
    s.stringProperty("Retreat Zone", retreatZone_.name, "Nowhere", 21, {}, 0, 1);
    bool neverLeave = neverLeaveZone_ != 0;
    s.boolProperty("Never Leave Zone", neverLeave, false, 1, 1);
    neverLeaveZone_ = neverLeave ? 1 : 0;

    s.group("Behavior");
    s.intProperty("Aggression", aggression_, 10, 3, 1);
    s.intProperty("Communicate", communicate_, 10, 3, 1);
    s.intProperty("Mobility", mobility_, 10, 3, 1);
    s.entityProperty("Start Waypoint", startWaypoint_, false);
    s.entityProperty("Follow Target", followTarget_, false);
    s.floatProperty("Dir.x", direction_.x, 0.0f, 2, 0);
    s.floatProperty("Dir.y", direction_.y, 0.0f, 2, 0);
    s.floatProperty("Dir.z", direction_.z, 0.0f, 2, 0);
}

void Controller::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        const int32_t version = in.readInt();
        if (version != RecordVersion) {
            if (!in.failed())
                halcyx::reportErrorAt(halcyx::warningChannel, controllerRecordSource, controllerRecordLine,
                                      "incorrect version");
            in.addState(halcyx::Stream::Fail);
            return;
        }
        halcyx::Matrix3 readOrientation;
        for (float& m : readOrientation.m)
            m = in.readFloat();
        const halcyx::Vector3 readPosition = readVector(in);
        const int32_t player = in.readInt();
        const float engineThink = in.readFloat();
        const EntityHandle attached = Entity::readLinkedEntity(in);
        halcyx::WideString type, tag, working, retreat;
        in.readWideString(type).readWideString(tag);
        const int32_t priority = in.readInt();
        const uint8_t group = in.readByte();
        const uint8_t random = in.readByte();
        in.readWideString(working).readWideString(retreat);
        const uint8_t neverLeave = in.readByte();
        const int32_t aggression = in.readInt();
        const int32_t communicate = in.readInt();
        const int32_t mobility = in.readInt();
        const EntityHandle start = Entity::readLinkedEntity(in);
        const EntityHandle follow = Entity::readLinkedEntity(in);
        const halcyx::Vector3 heading = readVector(in);
        // A record cut short changes nothing.
        if (in.failed())
            return;
        orientation = readOrientation;
        position = readPosition;
        playerIndex_ = player;
        nextEngineThink_ = engineThink;
        attached_ = attached;
        moveType_ = type;
        moveTargetTag_ = tag;
        moveTypePriority_ = priority;
        groupMove_ = group;
        randMove_ = random;
        workingZone_.name = working;
        retreatZone_.name = retreat;
        neverLeaveZone_ = neverLeave;
        aggression_ = aggression;
        communicate_ = communicate;
        mobility_ = mobility;
        startWaypoint_ = start;
        followTarget_ = follow;
        direction_ = heading;
        readExtra(in);
        return;
    }
    if (context.output == nullptr)
        return;
    halcyx::BOStream& out = *context.output;
    out.writeInt(RecordVersion);
    for (float m : orientation.m)
        out.writeFloat(m);
    writeVector(out, position);
    out.writeInt(playerIndex_);
    out.writeFloat(nextEngineThink_);
    Entity::writeRecordLink(out, attached_, context);
    out.writeWideString(moveType_);
    out.writeWideString(moveTargetTag_);
    out.writeInt(moveTypePriority_);
    out.writeByte(groupMove_);
    out.writeByte(randMove_);
    out.writeWideString(workingZone_.name);
    out.writeWideString(retreatZone_.name);
    out.writeByte(neverLeaveZone_);
    out.writeInt(aggression_);
    out.writeInt(communicate_);
    out.writeInt(mobility_);
    Entity::writeRecordLink(out, startWaypoint_, context);
    Entity::writeRecordLink(out, followTarget_, context);
    writeVector(out, direction_);
    writeExtra(out);
}

void Controller::writeExtra(halcyx::BOStream& out)
{
    halcyx::TaggedHeader header;
    header.tag = halcyx::String(controllerTag);
    header.version = controllerTagVersion;
    halcyx::writeTaggedHeader(header, out);
    out.writeUInt(static_cast<uint32_t>(knownTargets_.size()));
    for (const ControllerTarget& record : knownTargets_) {
        out.writeUShort(record.target.index());
        out.writeUShort(record.target.serial());
        out.writeFloat(record.value);
        writeVector(out, record.lastPosition);
    }
    // What the squad's orders rest on, in a saved game only: a mission's controller starts its squad afresh.
    const bool resumable = BrainWorld::current().isSavedGameStreaming();
    out.writeByte(resumable ? 1 : 0);
    if (resumable)
        writePatrol(out);
    header.tag = halcyx::String(gameEventTag);
    header.version = gameEventTagVersion;
    halcyx::writeTaggedHeader(header, out);
    out.writeUInt(static_cast<uint32_t>(events_.size()));
    for (const GameEvent& event : events_)
        event.write(out);
}

void Controller::readExtra(halcyx::BIStream& in)
{
    int32_t version = 0;
    if (!readExpectedHeader(in, controllerTag, 1, controllerTagVersion, &version))
        return;
    if (!readTargets(in))
        return;
    if (version >= controllerPatrolVersion) {
        const bool resumes = in.readByte() != 0;
        if (in.failed() || (resumes && !readPatrol(in)))
            return;
    }
    // The events' record has always been written as version 0.
    if (!readExpectedHeader(in, gameEventTag, 0, gameEventTagVersion))
        return;
    readEvents(in);
}

bool Controller::readTargets(halcyx::BIStream& in)
{
    const uint32_t count = in.readUInt();
    if (in.failed() || !in.fits(uint64_t(count) * storedTargetBytes))
        return false;
    std::list<ControllerTarget> read;
    for (uint32_t i = 0; i < count; ++i) {
        ControllerTarget record;
        const uint16_t index = in.readUShort();
        const uint16_t serial = in.readUShort();
        record.target = EntityHandle(index, serial);
        // The value as stored, kept within 0..10 (a value that is no number reads as 0).
        const float value = in.readFloat();
        record.value = value >= 0.0f ? std::min(value, ControllerTarget::MaxValue) : 0.0f;
        record.lastPosition = readVector(in);
        read.push_back(record);
    }
    if (in.failed())
        return false;
    // The list read replaces the one held: a second read doubles nothing.
    knownTargets_ = std::move(read);
    return true;
}

namespace {

void writeZoneBounds(halcyx::BOStream& out, const WorldZone& zone)
{
    writeVector(out, zone.minimum);
    writeVector(out, zone.maximum);
}

} // namespace

void Controller::writePatrol(halcyx::BOStream& out) const
{
    writeVector(out, squadCentre_);
    writeVector(out, zoneCentre_);
    writeZoneBounds(out, workingZone_);
    writeZoneBounds(out, retreatZone_);
    out.writeFloat(lastTauntTime_);
    out.writeUShort(lastTaunter_.index());
    out.writeUShort(lastTaunter_.serial());
    out.writeByte(headForMapCentre_);
    out.writeWideString(killUnitTag_);
    out.writeUInt(static_cast<uint32_t>(waypoints_.size()));
    for (const WaypointNode& node : waypoints_) {
        writeVector(out, node.direction);
        writeVector(out, node.position);
        out.writeUInt(static_cast<uint32_t>(node.next.size()));
        for (int32_t successor : node.next)
            out.writeInt(successor);
        out.writeUShort(node.waypoint.index());
        out.writeUShort(node.waypoint.serial());
    }
}

bool Controller::readPatrol(halcyx::BIStream& in)
{
    const halcyx::Vector3 squadCentre = readVector(in);
    const halcyx::Vector3 zoneCentre = readVector(in);
    const halcyx::Vector3 workingMinimum = readVector(in);
    const halcyx::Vector3 workingMaximum = readVector(in);
    const halcyx::Vector3 retreatMinimum = readVector(in);
    const halcyx::Vector3 retreatMaximum = readVector(in);
    const float tauntTime = in.readFloat();
    const uint16_t taunterIndex = in.readUShort();
    const uint16_t taunterSerial = in.readUShort();
    const uint8_t mapCentre = in.readByte();
    halcyx::WideString killTag;
    in.readWideString(killTag);
    const uint32_t count = in.readUInt();
    if (in.failed() || count > maxStoredNodes || !in.fits(count * storedNodeMinBytes)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    std::vector<WaypointNode> nodes(count);
    for (WaypointNode& node : nodes) {
        node.direction = readVector(in);
        node.position = readVector(in);
        const uint32_t successors = in.readUInt();
        if (in.failed() || successors > maxStoredNodes || !in.fits(uint64_t{successors} * 4)) {
            in.addState(halcyx::Stream::Fail);
            return false;
        }
        node.next.resize(successors);
        for (int32_t& successor : node.next)
            successor = in.readInt();
        const uint16_t index = in.readUShort();
        const uint16_t serial = in.readUShort();
        node.waypoint = EntityHandle(index, serial);
    }
    if (in.failed())
        return false;
    squadCentre_ = squadCentre;
    zoneCentre_ = zoneCentre;
    workingZone_.minimum = workingMinimum;
    workingZone_.maximum = workingMaximum;
    retreatZone_.minimum = retreatMinimum;
    retreatZone_.maximum = retreatMaximum;
    lastTauntTime_ = tauntTime;
    lastTaunter_ = EntityHandle(taunterIndex, taunterSerial);
    headForMapCentre_ = mapCentre != 0 ? 1 : 0;
    killUnitTag_ = killTag;
    waypoints_ = std::move(nodes);
    return true;
}

bool Controller::readEvents(halcyx::BIStream& in)
{
    const uint32_t count = in.readUInt();
    if (in.failed() || count > MaxEvents || !in.fits(uint64_t(count) * storedEventMinBytes)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    std::vector<GameEvent> read(count, emptyEvent());
    for (GameEvent& event : read)
        if (!event.read(in))
            return false;
    events_ = std::move(read);
    return true;
}

const Entity::ClassType& Controller::getClassType()
{
    return ClassTypeController;
}

} // namespace kyv
