/*
 * Keeps one player's squad and what is recorded about it: members, controller, groups, kill and
 * event statistics, experience and captured characters. Members are handles to entities that live
 * elsewhere, and their positions in the list are what the groups' flags refer to. Reading a record
 * sets its saved members aside; preparing the squad then orders it, gives a human's units their
 * brains and rebuilds the groups. Kills collect as pending experience until it is paid out to the
 * living members. Session rules such as multiplayer and real time are looked up in the current
 * world each time.
 */
#include "game/world/Player.h"

#include <algorithm>
#include <utility>

#include "game/campaign/CampaignData.h"
#include "game/core/Attributes.h"
#include "game/core/Reason.h"
#include "game/core/Stats.h"
#include "game/core/VectorFields.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityTable.h"
#include "game/world/World.h"
#include "game/core/RecordHeader.h"
#include "game/world/WorldZone.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Conversion.h"
#include "game/script/QuantityDescription.h"

namespace kyv {

namespace {

const char* const kPlayerTag = "<Player>";

// ---- What the squad asks of the world.

// A new entity of a registered class in the world (the brains and controllers
// live above the world and register themselves); null when the class is unknown.
Entity* createRegisteredInWorld(const char* className)
{
    const Entity::ClassType* type =
        EntityClassRegistry::global().classAt(findEntityClass(halcyx::WideString(className)));
    return type != nullptr ? type->create(true) : nullptr;
}

// Prints a bookkeeping message through the world.
void reportToWorld(const char* text)
{
    // Without a current world the message is dropped.
    if (World* world = World::current.get())
        world->printMessage("%s", text);
}

// True in a multiplayer session.
bool isMultiplayerWorld()
{
    World* world = World::current.get();
    return world != nullptr && world->multiplayer != 0;
}

// True when kills earn experience in this session (a multiplayer game asks its options).
bool killsEarnExperience()
{
    World* world = World::current.get();
    return world == nullptr || !world->multiplayer || world->options.allowXP;
}

// True while the world runs in real time (mode 0).
bool isRealTimeWorld()
{
    World* world = World::current.get();
    return world == nullptr || world->mode == 0;
}

// The player record at an index; null when there is none.
Player* worldPlayerAt(int32_t index)
{
    World* world = World::current.get();
    return world != nullptr ? world->playerAt(index) : nullptr;
}

// ---- Record fields.

void writeHandle(halcyx::BOStream& out, EntityHandle handle)
{
    out.writeUShort(handle.index());
    out.writeUShort(handle.serial());
}

EntityHandle readHandle(halcyx::BIStream& in)
{
    // Read into locals first, because C++ leaves the evaluation order of constructor arguments
    // open and the index comes before the serial in the file.
    const uint16_t index = in.readUShort();
    const uint16_t serial = in.readUShort();
    return EntityHandle(index, serial);
}

// Reads a u32 count of items of `itemBytes` each; false (the stream failed) when
// the file cannot hold them.
bool readCount(halcyx::BIStream& in, uint32_t itemBytes, uint32_t& count)
{
    count = in.readUInt();
    if (in.failed())
        return false;
    // The product is taken in 64 bits: 400000000 items of 12 bytes are 4800000000, which in 32
    // bits would wrap to 505032704 and could pass as fitting.
    return in.fits(static_cast<uint64_t>(count) * itemBytes);
}

// Room reserved ahead of a list read from a file: a stream that cannot tell
// its length passes every count, so the list grows as its items arrive.
constexpr uint32_t kReserveLimit = 4096;

bool readPositions(halcyx::BIStream& in, std::vector<halcyx::Vector3>& out)
{
    uint32_t count = 0;
    if (!readCount(in, 12, count))
        return false;
    out.clear();
    out.reserve(std::min(count, kReserveLimit));
    // Stops at the first stream error, so a false count cannot keep the list growing after the
    // data ends.
    for (uint32_t i = 0; i < count && !in.failed(); ++i)
        out.push_back(readVector(in));
    return !in.failed();
}

bool readCounters(halcyx::BIStream& in, std::vector<uint32_t>& out)
{
    uint32_t count = 0;
    if (!readCount(in, 4, count))
        return false;
    out.clear();
    out.reserve(std::min(count, kReserveLimit));
    for (uint32_t i = 0; i < count && !in.failed(); ++i)
        out.push_back(in.readUInt());
    return !in.failed();
}

void writePositions(halcyx::BOStream& out, const std::vector<halcyx::Vector3>& positions)
{
    out.writeUInt(static_cast<uint32_t>(positions.size()));
    for (const halcyx::Vector3& p : positions)
        writeVector(out, p);
}

// The charisma a computer squad is ordered by.
int32_t charismaOf(EntityHandle unit)
{
    const Attributes* attributes = unit.get()->getAttributes();
    return attributes != nullptr ? attributes->stats.value(Stats::Charisma) : 0;
}

} // namespace

// All GroupCount groups exist from the start, as read and prepareSquad go through them without
// adding any.
Player::Player() : groups(GroupCount)
{
}

Player::~Player() = default;

Entity* Player::controllerEntity() const
{
    // A copy, because resolving a stale handle clears it and this const look-up leaves the stored
    // link as it is.
    EntityHandle link = controller;
    if (!link.isValid() || !link.get()->isController())
        return nullptr;
    return link.get();
}

// ---- Records

void Player::reset()
{
    viewPosition = halcyx::Vector3();
    controlType_ = ControlNone;
    name = halcyx::WideString();
    if (controller.isValid())
        controller.get()->destroy();
    pendingExperience = 0.0f;
}

bool Player::write(halcyx::BOStream& out) const
{
    // A saved game's record also names the squad's members: a unit that took the player's index without joining
    // (a boarded vehicle) stays out of the squad when the game is seated again.
    const bool squad = World::savedGameMode != 0;
    RecordHeader::write(kPlayerTag, squad ? SavedRecordVersion : RecordVersion, out);
    out.writeWideString(name);
    out.writeUInt(static_cast<uint32_t>(controlType_));
    writeVector(out, viewPosition);
    out.writeUInt(static_cast<uint32_t>(tally));
    writeHandle(out, controller);
    for (const PlayerGroup& group : groups)
        group.write(out, members);
    out.writeFloat(pendingExperience);
    out.writeByte(seatTaken);
    // The view position goes out a second time because records above version 4 hold it twice and
    // read expects both; dropping one would shift every later field.
    writeVector(out, viewPosition);
    out.writeUInt(static_cast<uint32_t>(counters.size()));
    for (uint32_t count : counters)
        out.writeUInt(count);
    writePositions(out, killPositions);
    writePositions(out, deathPositions);
    info.write(out);
    writeHandle(out, linkA);
    writeHandle(out, linkB);
    out.writeUInt(static_cast<uint32_t>(extra));
    if (squad) {
        out.writeUInt(static_cast<uint32_t>(members.size()));
        for (EntityHandle member : members)
            writeHandle(out, member);
    }
    return !out.failed();
}

bool Player::read(halcyx::BIStream& in)
{
    reset();
    int32_t version = 0;
    savedMembers.clear();
    squadSaved = 0;
    if (!RecordHeader::read(kPlayerTag, in, SavedRecordVersion, version))
        return false;
    in.readWideString(name);
    const uint32_t type = in.readUInt();
    if (type > static_cast<uint32_t>(ControlAllowed))
        return false;
    controlType_ = static_cast<int32_t>(type);
    viewPosition = readVector(in);
    tally = static_cast<int32_t>(in.readUInt());
    if (version > 1)
        controller = readHandle(in);
    // Versions 3 and 4 hold the team alone; from version 5 on the whole of info is stored instead.
    if (version == 3 || version == 4) {
        const uint16_t team = in.readUShort();
        if (team > PlayerInfo::MaxTeam)
            return false;
        info.team = team;
    }
    if (version > 3) {
        // Older records hold ten groups; only the first five exist now.
        const int32_t stored = version <= 7 ? 10 : GroupCount;
        // Every stored group is read even when dropped, so that the stream stands at the next
        // field: with ten stored, groups 5 to 9 are read and thrown away.
        for (int32_t i = 0; i < stored; ++i) {
            PlayerGroup group;
            if (!group.read(in))
                return false;
            if (i < GroupCount)
                groups[i] = std::move(group);
        }
    }
    if (version > 4) {
        pendingExperience = in.readFloat();
        seatTaken = in.readByte();
        viewPosition = readVector(in);
        if (!readCounters(in, counters) || !readPositions(in, killPositions) || !readPositions(in, deathPositions))
            return false;
        if (!info.read(in))
            return false;
    }
    if (version > 5) {
        linkA = readHandle(in);
        linkB = readHandle(in);
    }
    if (version > 6)
        extra = static_cast<int32_t>(in.readUInt());
    if (version >= SavedRecordVersion) {
        uint32_t count = 0;
        if (!readCount(in, 4, count))
            return false;
        savedMembers.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            savedMembers.push_back(readHandle(in));
        // Set even for an empty list, so that a saved squad of nobody differs from a record
        // without a list.
        squadSaved = 1;
    }
    return !in.failed();
}

// ---- Squad

EntityHandle Player::getMember(int32_t i) const
{
    // An index outside the squad gives the null handle, on which prepareSquad and swapMembers
    // rely.
    if (i < 0 || i >= memberCount())
        return EntityHandle();
    return members[static_cast<size_t>(i)];
}

// Counts actors only: in a squad of vehicle, actor, actor, index 1 gives the third member. Past
// the last actor the answer is the null handle.
EntityHandle Player::getActorMember(int32_t i)
{
    int32_t actors = 0;
    for (EntityHandle& member : members) {
        Entity* unit = member.get(); // a stale entry becomes null here
        if (!unit->isActor())
            continue;
        if (actors == i)
            return member;
        ++actors;
    }
    return EntityHandle();
}

void Player::setMember(int32_t i, EntityHandle unit)
{
    if (i >= 0 && i < memberCount())
        members[static_cast<size_t>(i)] = unit;
}

void Player::replaceMember(EntityHandle old, EntityHandle replacement)
{
    // Only the first match is changed, and in place, so the positions the groups' flags refer to
    // still fit; the order number of the replacement is not set.
    auto it = std::find(members.begin(), members.end(), old);
    if (it != members.end())
        *it = replacement;
}

int32_t Player::findMember(EntityHandle unit) const
{
    auto it = std::find(members.begin(), members.end(), unit);
    // Not found is memberCount() + 1, not -1: 5 in a squad of four, whose indices are 0 to 3.
    // getMember answers null for it.
    if (it == members.end())
        return memberCount() + 1;
    return static_cast<int32_t>(it - members.begin());
}

void Player::addMember(EntityHandle unit, bool resumed)
{
    if (!unit.isValid())
        return;
    if (!isHuman()) {
        // Squads not led by a human are not sorted by order number: the unit goes last, and a
        // computer's controller hears of it unless the squad is resumed.
        members.push_back(unit);
        if (isComputer() && !resumed)
            if (Entity* c = controllerEntity())
                c->addUnit(unit);
        return;
    }
    Entity* entity = unit.get();
    const int32_t order = entity->getOrderNumber();
    if (order >= 1) {
        // Goes in front of the first member with an equal or higher number: 3 joining 1, 3, 5
        // lands before the old 3. This needs the list to be in ascending order already.
        auto it = std::find_if(members.begin(), members.end(),
                               [order](EntityHandle member) { return member.get()->getOrderNumber() >= order; });
        members.insert(it, unit);
        return;
    }
    members.push_back(unit);
    // A unit without a place goes last, two above the largest order number.
    int32_t largest = 0;
    // The new unit is in the list by now, but its number below 1 cannot raise the maximum. Members
    // numbered 1 and 3 give it 5; a lone unit gets 2.
    for (EntityHandle member : members)
        largest = std::max(largest, member.get()->getOrderNumber());
    entity->setOrderNumber(largest + 2);
}

void Player::removeMember(EntityHandle unit)
{
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!it->isValid()) {
            reportToWorld("FIX ME: null member in player!!");
            continue;
        }
        if (*it != unit)
            continue;
        // Number 0 means no place, so addMember puts the unit last if it joins a human squad
        // again.
        it->get()->setOrderNumber(0);
        if (Entity* c = controllerEntity())
            c->removeUnit(unit);
        // Erasing invalidates the iterator, so the method must return here.
        members.erase(it);
        return;
    }
    reportToWorld("Member was not in this players squad");
}

void Player::swapMembers(int32_t i, int32_t j)
{
    EntityHandle a = getMember(i);
    EntityHandle b = getMember(j);
    if (!a.isValid() || !b.isValid() || a == b)
        return;
    // Read first, because removeMember sets both numbers to 0.
    const int32_t orderA = a.get()->getOrderNumber();
    const int32_t orderB = b.get()->getOrderNumber();
    removeMember(a);
    removeMember(b);
    // Each takes the other's number, and in a human squad addMember sorts it to the other's place:
    // orders 1 and 4 become 4 and 1.
    a.get()->setOrderNumber(orderB);
    b.get()->setOrderNumber(orderA);
    addMember(a);
    addMember(b);
}

void Player::reinsertMember(int32_t i)
{
    EntityHandle unit = getMember(i);
    if (!unit.isValid())
        return;
    // removeMember clears the order number, so addMember puts the unit last in any kind of squad,
    // in a human one with the largest number plus 2.
    removeMember(unit);
    addMember(unit);
}

int32_t Player::selectionStamp()
{
    World* world = World::current.get();
    return world != nullptr ? world->frameNumber + 1 : 1;
}

void Player::clearSelection()
{
    const int32_t stamp = selectionStamp();
    for (EntityHandle member : members)
        if (member.isValid())
            member.get()->setSelected(false, stamp);
}

halcyx::Vector3 Player::averagePosition() const
{
    halcyx::Vector3 sum;
    int32_t count = 0;
    for (EntityHandle member : members) {
        Entity* unit = member.get();
        // Vehicles and the dead do not count; with nobody left the answer is the zero vector,
        // which also avoids a division by zero.
        if (unit->isActor() && unit->isAlive()) {
            sum += unit->getPosition();
            ++count;
        }
    }
    if (count == 0)
        return halcyx::Vector3();
    return sum / static_cast<float>(count);
}

// ---- Control

Entity* Player::setControlType(int32_t type)
{
    // Null answers both a refused change and a change to anything but computer control, so the
    // caller cannot tell them apart by it.
    if (type == controlType_ || type < ControlNone || type > ControlAllowed)
        return nullptr;
    Entity* answer = nullptr;
    if (type == ControlComputer) {
        // A controller still alive is used again, as leaving computer control does not destroy it.
        if (!controller.isValid()) {
            Entity* created = createRegisteredInWorld("Controller");
            controller = created != nullptr ? created->handle() : EntityHandle();
        }
        answer = controllerEntity();
        if (answer != nullptr)
            answer->setPlayerIndex(playerIndex);
    }
    controlType_ = type;
    return answer;
}

// ---- Missions and rounds

void Player::prepareSquad(bool resumed)
{
    if (!resumed)
        tally = 0;
    roundsWon = 0;
    if (!isHuman()) {
        // Lowest charisma first; equals keep their squad order.
        std::vector<std::pair<int32_t, EntityHandle>> keyed;
        keyed.reserve(members.size());
        for (EntityHandle member : members)
            keyed.emplace_back(charismaOf(member), member);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            members[i] = keyed[i].second;
    }
    // The controller starts after the sort and so finds the final order.
    if (isComputer() && !resumed)
        if (Entity* c = controllerEntity())
            c->startMission();
    if (isHuman()) {
        for (EntityHandle member : members) {
            if (!member.isValid())
                continue;
            Entity* unit = member.get();
            EntityHandle brain = unit->getBrain();
            // A sentry brain is kept; a brain of another kind is destroyed before a sentry
            // replaces it, and the unit is left with none if the SentryAI class is not registered.
            if (brain.isValid() && brain.get()->isSentryAI())
                continue;
            if (brain.isValid())
                brain.get()->destroy();
            Entity* sentry = createRegisteredInWorld("SentryAI");
            unit->setBrain(sentry != nullptr ? sentry->handle() : EntityHandle());
            if (sentry != nullptr)
                sentry->setAttached(member);
        }
    }
    for (PlayerGroup& group : groups) {
        // The handles are rebuilt from the flags, where flag i stands for member i, so this has to
        // follow the sort: flags 1, 0, 1 give members 0 and 2.
        group.handles.clear();
        for (size_t i = 0; i < group.flags.size(); ++i) {
            EntityHandle member = getMember(static_cast<int32_t>(i));
            if (group.flags[i] != 0 && !member.isNull())
                group.handles.push_back(member);
        }
    }
}

void Player::resetStatistics()
{
    tally = 0;
    hasWon = 0;
    killPositions.clear();
    deathPositions.clear();
    counters.clear();
    info.observer = 0;
    // Only an inactive player also loses its actors; its vehicles stay.
    if (info.active)
        return;
    for (EntityHandle member : members)
        if (member.isValid() && member.get()->isActor())
            member.get()->destroy();
}

void Player::snapshotMembers()
{
    for (EntityHandle member : members)
        if (member.isValid())
            member.get()->keepRestartSnapshot();
}

void Player::respawnMembers()
{
    for (EntityHandle member : members)
        if (member.isValid() && member.get()->isActor())
            member.get()->reset();
    // Placing the squad needs a spawn point of the team; spawn points come
    // with spawning, so the squad stays where the reset left it.
}

void Player::explodeMembers()
{
    for (EntityHandle member : members) {
        if (!member.isValid() || !member.get()->isAlive())
            continue;
        member.get()->setRestartSnapshot(false);
        member.get()->killOutright(halcyx::WideString("Explode"));
    }
    // From here on resetStatistics destroys the squad's actors instead of keeping them.
    info.active = 0;
}

bool Player::hasLivingActor() const
{
    for (EntityHandle member : members) {
        Entity* unit = member.get();
        // A knocked-out actor still counts while it is not dead, even if isAlive says no.
        if (unit->isActor() && (unit->isAlive() || (unit->isKnockedOut() && !unit->isDead())))
            return true;
    }
    return false;
}

void Player::clearMemberLinks()
{
    for (EntityHandle member : members)
        if (member.isValid())
            member.get()->setLink(EntityHandle());
}

void Player::clearLootSources()
{
    for (EntityHandle member : members)
        member.get()->setLootSource(EntityHandle());
}

void Player::collectVisionSources(std::vector<EntityHandle>& out) const
{
    for (EntityHandle member : members) {
        Entity* unit = member.get();
        if (!unit->isActor() || !unit->isAlive())
            continue;
        // A valid link sees in the member's stead; a member without one counts only when its
        // footprint is not zero. The results are added to out, which is not cleared first.
        EntityHandle link = unit->getLink();
        if (link.isValid())
            out.push_back(link);
        else if (!unit->footprint.isZero())
            out.push_back(member);
    }
    if (linkB.isValid())
        out.push_back(linkB);
}

void Player::captureCharacters()
{
    characters.clear();
    memberChanges.clear();
    for (size_t i = 0; i < members.size(); ++i) {
        EntityHandle member = members[i];
        Entity* unit = member.get();
        // Stops at the first unit that is no actor, where a skip would let start indices and slots
        // drift apart: actor, actor, vehicle, actor gives two blocks, slots 0 and 1.
        if (!unit->isActor())
            break;
        unit->setStartIndex(static_cast<int32_t>(i));
        characters.push_back(CharacterBlock::capture(*unit));
    }
    memberChanges.resize(characters.size());
}

void Player::restoreCharacter(int32_t slot)
{
    // An empty list must leave here: the clamp below would get an upper bound of -1, which lies
    // under its lower one.
    if (!isMultiplayerWorld() || characters.empty())
        return;
    // With three characters slot 7 becomes 2 and -1 becomes 0, unlike applyCharacter, which
    // refuses such slots.
    const int32_t kept = std::clamp(slot, 0, static_cast<int32_t>(characters.size()) - 1);
    for (EntityHandle member : members) {
        Entity* unit = member.get();
        // Matched by start index, not by position, as members may have joined, left or moved since
        // the capture.
        if (!unit->isActor() || unit->getStartIndex() != kept)
            continue;
        characters[static_cast<size_t>(kept)].applyTo(*unit);
        unit->onLevelUp(-1);
    }
}

bool Player::applyCharacter(int32_t slot, Entity& unit) const
{
    if (slot < 0 || static_cast<size_t>(slot) >= characters.size())
        return false;
    return characters[static_cast<size_t>(slot)].applyTo(unit);
}

void Player::clearCharacterVector(int32_t slot)
{
    if (slot >= 0 && static_cast<size_t>(slot) < characters.size())
        characters[static_cast<size_t>(slot)].clearValues();
}

void Player::addMemberChanges(const AttributeChanges& changes, int32_t slot)
{
    if (slot < 0 || static_cast<size_t>(slot) >= memberChanges.size())
        return;
    memberChanges[static_cast<size_t>(slot)].appendAll(changes);
}

void Player::applyMemberChanges(int32_t slot)
{
    if (!isMultiplayerWorld() || slot < 0 || static_cast<size_t>(slot) >= memberChanges.size())
        return;
    // The changes stay in the list after use, so a second call applies them once more.
    const AttributeChanges& kept = memberChanges[static_cast<size_t>(slot)];
    for (EntityHandle member : members) {
        Entity* unit = member.get();
        if (!unit->isActor() || unit->getStartIndex() != slot)
            continue;
        unit->applyLevelChanges(kept, false, false);
        unit->onLevelUp(-1);
    }
}

// ---- Statistics and experience

void Player::countEvent(int32_t i)
{
    if (i < 0)
        return;
    const size_t at = static_cast<size_t>(i);
    // Grows on demand with zeros: event 4 on a list of two makes five entries, the last then
    // counted up to 1.
    if (counters.size() <= at)
        counters.resize(at + 1, 0);
    ++counters[at];
}

uint32_t Player::eventCount(int32_t i) const
{
    if (i < 0 || static_cast<size_t>(i) >= counters.size())
        return 0;
    return counters[static_cast<size_t>(i)];
}

void Player::creditKill(EntityHandle victim)
{
    if (!isHuman())
        return;
    if (isMultiplayerWorld() && !killsEarnExperience())
        return;
    if (!victim.isValid())
        return;
    Entity* dead = victim.get();
    // For a vehicle the driver stands in: the driver's player and worth decide below.
    if (dead->isVehicle()) {
        EntityHandle driver = dead->getDriver();
        dead = driver.get();
    }
    if (isMultiplayerWorld()) {
        const Player* other = worldPlayerAt(dead->playerIndex());
        // Team 0 is no team, so sharing it does not cancel the credit.
        if (other != nullptr && info.team != 0 && other->info.team == info.team)
            return;
    }
    pendingExperience += static_cast<float>(dead->experienceWorth());
    // In other modes the sum waits in pendingExperience, which is also stored with the player,
    // until awardExperience is called.
    if (isRealTimeWorld())
        awardExperience();
}

void Player::awardExperience()
{
    // Zero leaves early, so no notice of an empty gain is posted.
    if (!isHuman() || pendingExperience == 0.0f)
        return;
    // The campaign's tough guys earn twice the experience outside multiplayer.
    const World* world = World::current.get();
    const bool doubled = campaignData && campaignData->isToughGuy() && !(world != nullptr && world->isMultiplayerGame());
    const int32_t amount = halcyx::toIntChecked(doubled ? pendingExperience * 2.0f : pendingExperience);
    // Each living member gets the full amount, not a share: 75 pending gives 75 each, or 150 each
    // when doubled.
    for (EntityHandle member : members)
        if (member.isValid() && member.get()->isAlive())
            member.get()->gainExperience(amount);
    // The squad hears of it once, through its first member.
    if (!members.empty()) {
        // Posted to the first member even when it is dead; the amount is what each living member
        // got.
        Reason notice;
        notice.key = halcyx::WideString("gainExperience");
        notice.amount = amount;
        notice.post(members.front());
    }
    // Cleared even with nobody alive to receive it, so the same kills are not paid twice.
    pendingExperience = 0.0f;
}

// ---- Quantities

using halcyx::WideString;

namespace {

// The quantity types each member answers for itself, in the order they are recognised.
const char* const kMemberQuantities[] = {
    "Attribute",  "Trait",       "OptionalTrait",
    "Stat",       "DerivedStat", "Skill",
    "Perk",       "ItemsTagged", "ItemsTaggedEquipped",
    "Sneaking",   "Standing",    "Crouching",
    "Prone",      "Running",     "Moving",
    "Unconcious", "IsAlert",     "Reputation",
};

// A type missing from the table is answered with 0 by queryQuantity, so a new member quantity
// needs an entry there.
bool isMemberQuantity(const WideString& type)
{
    for (const char* name : kMemberQuantities)
        if (type.compare(WideString(name)) == 0)
            return true;
    return false;
}

int32_t countPositions(const std::vector<halcyx::Vector3>& positions, const WorldZone& zone)
{
    if (zone.isAnywhere())
        return static_cast<int32_t>(positions.size());
    int32_t count = 0;
    for (const halcyx::Vector3& position : positions)
        if (zone.containsPosition(position))
            ++count;
    return count;
}

} // namespace

int32_t Player::queryQuantity(const QuantityDescription& quantity, const WorldZone& zone)
{
    const WideString& type = quantity.type;
    // The count comes from recorded positions, so the units themselves need not exist any more.
    if (type.compare(WideString("Kills")) == 0)
        return countPositions(killPositions, zone);
    if (type.compare(WideString("Deaths")) == 0)
        return countPositions(deathPositions, zone);
    const bool alive = type.compare(WideString("Alive")) == 0;
    if (alive || type.compare(WideString("Selected")) == 0) {
        if (!alive && isMultiplayerWorld())
            return 0;
        int32_t count = 0;
        // get() nulls a stale entry, which then reads the null entity.
        for (EntityHandle& member : members) {
            Entity* unit = member.get();
            const bool counted = alive ? unit->isAlive() : unit->isSelected();
            if (counted && (zone.isAnywhere() || zone.containsEntity(member)))
                ++count;
        }
        return count;
    }
    if (!isMemberQuantity(type)) {
        if (World* world = World::current.get())
            world->printMessage("Unknown quantity type %s", type.toUtf8().c_str());
        return 0;
    }
    // Also keeps the average below from dividing by zero.
    if (members.empty())
        return 0;
    int32_t sum = 0;
    for (EntityHandle& member : members)
        sum += member.get()->queryQuantity(quantity, zone);
    // Hit points are averaged over the whole squad and rounded down: 30, 20 and 11 give 61 / 3 =
    // 20. Other subjects stay a sum.
    if (quantity.subject.compare(WideString("hitPoints")) == 0)
        return static_cast<int32_t>(static_cast<uint32_t>(sum) / static_cast<uint32_t>(members.size()));
    return sum;
}

} // namespace kyv
