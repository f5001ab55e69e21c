/*
 * Takes one turn-order entry through a round: beginTurn readies the members and restores their
 * selection, markDone or endAll stores the selection and ends the turn, and endRound closes the
 * round and works out the initiative anew. wasSelected runs parallel to members, so beginTurn,
 * markDone and endAll size it before use. Members are handles resolved at each use without a null
 * test, so the code relies on get() yielding an entity even for a null handle. write and read
 * carry the state through a "CT" record.
 */
#include "game/world/TurnGroup.h"

#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/world/Player.h"
#include "game/core/RecordHeader.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {

constexpr float kInitiatorBonus = 100.0f;
const char* const kTurnGroupTag = "CT";
constexpr uint32_t kStoredMemberBytes = 4;

} // namespace

bool TurnGroup::write(halcyx::BOStream& out) const
{
    RecordHeader::write(kTurnGroupTag, RecordVersion, out);
    out.writeFloat(initiative);
    out.writeUInt(static_cast<uint32_t>(members.size()));
    for (EntityHandle member : members) {
        out.writeUShort(member.index());
        out.writeUShort(member.serial());
    }
    out.writeInt(owner);
    out.writeFloat(turnStart);
    out.writeByte(hasInitiator);
    // The flags carry no count of their own: read expects one byte per member, so a wasSelected
    // still shorter than members is padded with 0.
    for (size_t i = 0; i < members.size(); ++i)
        out.writeByte(i < wasSelected.size() ? wasSelected[i] : 0);
    return !out.failed();
}

bool TurnGroup::read(halcyx::BIStream& in)
{
    int32_t version = 0;
    if (!RecordHeader::read(kTurnGroupTag, in, RecordVersion, version))
        return false;
    const float storedInitiative = in.readFloat();
    const uint32_t count = in.readUInt();
    // Checked before memory is reserved for the count. The product is 64-bit because a count of
    // 0x40000000 times 4 would wrap to 0 in 32 bits and pass.
    if (in.failed() || !in.fits(static_cast<uint64_t>(count) * kStoredMemberBytes))
        return false;
    std::vector<EntityHandle> stored;
    stored.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t index = in.readUShort();
        const uint16_t serial = in.readUShort();
        // The index fills the high half: index 3 and serial 7 give 0x00030007.
        stored.push_back(EntityHandle::fromValue((static_cast<uint32_t>(index) << 16) | serial));
    }
    // Preset from the group itself, so a record without turn state leaves these three unchanged.
    int32_t storedOwner = owner;
    float storedStart = turnStart;
    uint8_t storedInitiator = hasInitiator;
    std::vector<uint8_t> selected(stored.size(), 0);
    if (version >= TurnStateVersion) {
        storedOwner = in.readInt();
        storedStart = in.readFloat();
        storedInitiator = in.readByte() != 0 ? 1 : 0;
        if (!in.fits(stored.size()))
            return false;
        for (uint8_t& flag : selected)
            flag = in.readByte() != 0 ? 1 : 0;
    }
    if (in.failed())
        return false;
    // Nothing is stored before this point, so a failed read leaves the group as it was.
    initiative = storedInitiative;
    members = std::move(stored);
    wasSelected = std::move(selected);
    owner = storedOwner;
    turnStart = storedStart;
    hasInitiator = storedInitiator;
    return true;
}

void TurnGroup::computeInitiative(EntityHandle initiator)
{
    // The null test matters because endRound nulls stale members, which a null initiator could
    // then match. The mark is only ever set here, so the bonus survives the null handle endRound
    // passes.
    if (initiator.value() != 0 && contains(initiator))
        hasInitiator = 1;
    float sum = 0.0f;
    for (EntityHandle member : members) {
        Entity* unit = member.get();
        sum += unit->getActionPointFraction() * static_cast<float>(unit->getAttributes()->sequence);
    }
    // Fractions 1.0 and 0.5 with sequences 12 and 8 give (12 + 4) / 2 = 8, or 108 with the
    // initiator. An empty group gets 0 rather than a division by zero.
    initiative = members.empty() ? 0.0f : sum / static_cast<float>(members.size());
    if (hasInitiator)
        initiative += kInitiatorBonus;
}

// The caller must have sized wasSelected to cover i. The selection is read before it is cleared,
// or it would be lost.
void TurnGroup::rememberAndDeselect(World& world, size_t i)
{
    Entity* unit = members[i].get();
    wasSelected[i] = unit->isSelected() ? 1 : 0;
    unit->setSelected(false, world.frameNumber + 1);
}

void TurnGroup::beginTurn(World& world, float time, bool resume)
{
    turnStart = time;
    wasSelected.resize(members.size(), 0);
    bool anySelected = false;
    for (size_t i = 0; i < members.size(); ++i) {
        Entity* unit = members[i].get();
        unit->setOverwatch(false);
        unit->onTurnStart();
        unit->setHavingTurn(true);
        unit->clearCommands(false);
        if (unit->isActor())
            unit->stopMoving(true);
        // A resumed turn takes the current selection as the one to remember; a new turn imposes
        // the remembered one.
        if (resume)
            wasSelected[i] = unit->isSelected() ? 1 : 0;
        else
            unit->setSelected(wasSelected[i] != 0, world.frameNumber + 1);
        anySelected = anySelected || unit->isSelected();
    }
    // With nothing selected the first member stands in, which the search for a unit to centre on
    // below depends on.
    if (!anySelected && !members.empty()) {
        members[0].get()->setSelected(true, world.frameNumber + 1);
        wasSelected[0] = 1;
    }

    Player* owner_ = player(world);
    if (world.multiplayer) {
        if (owner_)
            owner_->awardExperience();
    } else if (world.handler && !members.empty()) {
        EntityHandle shown;
        for (EntityHandle member : members)
            if (member.get()->isSelected()) {
                shown = member;
                break;
            }
        Entity* unit = shown.get();
        const bool visible = (unit->drawingFlags & BaseEntity::DrawingShown) != 0;
        // The camera moves only for a unit worth watching: an AI unit whose brain is engaged, an
        // occupied vehicle, or an actor of a human player. It must also be drawn and off screen.
        bool worthCentring = false;
        if (unit->isAIControlled()) {
            worthCentring = unit->getBrain().get()->isEngaged();
        } else if (unit->isVehicle()) {
            worthCentring = !unit->isUnoccupied();
        } else if (unit->isActor()) {
            const Player* unitPlayer = world.playerAt(unit->playerIndex());
            worthCentring = unitPlayer && unitPlayer->isHuman();
        }
        if (visible && worthCentring && !world.handler->isOnScreen(nullptr, shown))
            world.handler->centerOnUnit(nullptr, shown);
    }
    if (world.handler)
        world.handler->playSound(owner_, halcyx::WideString("sound/game/yourTurn.wav"));
}

bool TurnGroup::hasActiveMember(World& world)
{
    // A computer player's lone member without AI control is reported inactive even while it is
    // alive and having its turn.
    if (members.size() == 1) {
        const Player* owner_ = player(world);
        if (owner_ && owner_->isComputer() && !members[0].get()->isAIControlled())
            return false;
    }
    for (EntityHandle member : members) {
        Entity* unit = member.get();
        if (!unit->isAlive() || !unit->isHavingTurn())
            continue;
        // In mode 1 the query has a side effect: the member it finds becomes selected.
        if (world.mode == 1)
            unit->setSelected(true, world.frameNumber + 1);
        return true;
    }
    return false;
}

void TurnGroup::markDone(World& world, EntityHandle unit)
{
    wasSelected.resize(members.size(), 0);
    const bool everyone = !unit.isValid();
    for (size_t i = 0; i < members.size(); ++i) {
        if (!everyone && !(members[i] == unit))
            continue;
        Entity* member = members[i].get();
        rememberAndDeselect(world, i);
        member->clearCommands(false);
        if (member->isActor())
            member->stopMoving(true);
        member->setHavingTurn(false);
        // A full fraction means the unit has no action points missing, so it goes on overwatch;
        // beginTurn takes it off again.
        if (member->isAIControlled() && member->getActionPointFraction() >= 1.0f)
            member->setOverwatch(true);
        member->onTurnEnd();
    }
}

// Unlike markDone, this puts nobody on overwatch and can leave out the turn-end hook.
void TurnGroup::endAll(World& world, bool callTurnEnd)
{
    wasSelected.resize(members.size(), 0);
    for (size_t i = 0; i < members.size(); ++i) {
        Entity* member = members[i].get();
        rememberAndDeselect(world, i);
        member->clearCommands(false);
        member->stopMoving(true);
        member->setHavingTurn(false);
        if (callTurnEnd)
            member->onTurnEnd();
    }
}

void TurnGroup::endRound()
{
    for (EntityHandle& member : members) {
        // Nulled rather than erased, since removal would shift later members against wasSelected.
        // A nulled member still counts in the divisor of the mean.
        if (!member.isValid())
            member = EntityHandle();
        member.get()->onRoundEnd(1);
    }
    computeInitiative(EntityHandle());
}

// Dead members and those without AI control never hold the combat open, so an empty group answers
// true.
bool TurnGroup::canEndCombat()
{
    for (EntityHandle member : members) {
        Entity* unit = member.get();
        if (!unit->isAlive() || !unit->isAIControlled())
            continue;
        // A brain whose target is gone holds nobody in combat, however alert it still is.
        Entity* brain = unit->getBrain().get();
        if (brain->isEngaged() && !brain->hasLostTarget())
            return false;
    }
    return true;
}

void TurnGroup::leaveCombat()
{
    for (EntityHandle member : members) {
        Entity* unit = member.get();
        if (!unit->isAIControlled())
            unit->setOverwatch(false);
        unit->onTurnStart();
    }
}

// Compares players, not membership: a unit of the same player outside this group passes that test,
// and its own turn flag then decides.
bool TurnGroup::isUnitsTurn(World& world, EntityHandle unit)
{
    Entity* entity = unit.get();
    if (!entity->isAlive())
        return false;
    const Player* owner_ = player(world);
    if (!owner_ || entity->playerIndex() != owner_->playerIndex)
        return false;
    return entity->isHavingTurn() && !entity->isOverwatch();
}

// Only the first living member is asked, so the members are taken to share one player.
Player* TurnGroup::player(World& world)
{
    for (EntityHandle member : members) {
        Entity* unit = member.get();
        if (unit->isAlive())
            return world.playerAt(unit->playerIndex());
    }
    return nullptr;
}

// Dead members are not skipped, here or in maxActionPoints.
float TurnGroup::actionPoints()
{
    float sum = 0.0f;
    for (EntityHandle member : members)
        sum += member.get()->getActionPoints();
    return sum;
}

float TurnGroup::maxActionPoints()
{
    float sum = 0.0f;
    for (EntityHandle member : members)
        sum += static_cast<float>(member.get()->getAttributes()->derived.value(Derived::MaxActionPoints));
    return sum;
}

bool TurnGroup::contains(EntityHandle unit) const
{
    for (EntityHandle member : members)
        if (member == unit)
            return true;
    return false;
}

} // namespace kyv
