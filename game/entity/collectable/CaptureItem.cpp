/*
 * Runs capture-the-flag with two linked entities: the flag on the map and the form in its
 * carrier's pack. The flag's attached entity is its carrier, while the form's attached entity is
 * the flag, and the flag also keeps a handle to the form. Most changes start in use, which picks
 * up, drops, returns or captures depending on the user's team and the present carrier; think then
 * moves a carried flag along. Losing the form calls use again while the flag still names that
 * carrier, so code that removes a form on purpose must clear the flag's carrier first.
 */
#include "game/entity/collectable/CaptureItem.h"

#include <algorithm>
#include <vector>

#include "game/entity/collectable/ItemWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "game/world/TeamRecord.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

using halcyx::WideString;

// ---- CaptureItem

const CaptureItem::ClassType CaptureItem::ClassTypeCaptureItem;

Entity* CaptureItem::ClassType::create(bool inWorld) const
{
    return createEntity<CaptureItem>(inWorld);
}

WideString CaptureItem::ClassType::name() const
{
    return WideString("CaptureItem");
}

int32_t CaptureItem::ClassType::kind() const
{
    return 1;
}

CaptureItem::CaptureItem()
{
    className_ = WideString("CaptureItem");
}

void CaptureItem::init()
{
    Entity::init();
    captureTeam_ = 0;
    home_ = halcyx::Vector3();
    invObject_ = EntityHandle();
    flags |= 0x0001;
    kind |= halcyx::MapObjectCore::KindDrawLate;
}

void CaptureItem::describeProperties(EntityStream& s)
{
    s.section("CaptureItem");
    s.group("CaptureItem");
    s.entityProperty("InvObject", invObject_, false);
    s.intProperty("CaptureTeam", captureTeam_, 0, 3, 1);
    Entity::describeProperties(s);
    // A saved game's flag keeps its home (it may be carried away from it) and its animation where it stood;
    // a written list leaves the flag as it is.
    const bool savedGame = World::savedGameMode != 0;
    // These keys exist only while a saved game is streamed. Otherwise postLoad takes the home from
    // the flag's position.
    if (savedGame) {
        s.floatProperty("homex", home_.x, 0.0f, 2, 0);
        s.floatProperty("homey", home_.y, 0.0f, 2, 0);
        s.floatProperty("homez", home_.z, 0.0f, 2, 0);
    }
    // Reading a saved game is the one changing case that skips this, because it would restart the
    // animation just restored.
    if (s.changesEntity() && !(savedGame && s.mode() == EntityStream::Read))
        setSequence(WideString("default"));
}

void CaptureItem::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (!Collectable::readRecordVersion(in, RecordVersion))
            return;
        // The reading order must match the writing below: version, Entity's record, the form's
        // link, then the team.
        Entity::stream(context);
        // The form stays where it is (a unit's pack may hold it); the flag names the one the record names.
        invObject_ = readLinkedEntity(in);
        captureTeam_ = in.readInt();
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Entity::stream(context);
        writeRecordLink(out, invObject_, context);
        out.writeInt(captureTeam_);
    }
    setSequence(WideString("default"));
}

const Entity::ClassType& CaptureItem::getClassType()
{
    return ClassTypeCaptureItem;
}

void CaptureItem::postLoad()
{
    Entity::postLoad();
    // In a saved game the position may be wherever a carrier took the flag, so the home read with
    // the properties must not be overwritten.
    if (World::savedGameMode == 0)
        home_ = position;
}

// The exact comparison of floats works because home and position are copied from one another
// without arithmetic. Any movement, however small, counts as away from home.
bool CaptureItem::isAtHome() const
{
    return position.x == home_.x && position.y == home_.y && position.z == home_.z;
}

void CaptureItem::replace()
{
    moveBoxToPosition();
    updateMapPlacement();
}

void CaptureItem::think()
{
    advanceSequence();
    if (!attached_.isValid())
        return;
    position = attached_.get()->position;
    // Changing the position alone moves neither the box nor the map placement, so replace must
    // follow each change of position.
    replace();
    // A carried flag follows at every tick.
    setNextEngineThink(std::max(currentWorldTime(), 0.001f));
}

// Does not touch the form, so a caller returning a carried flag must also take the form out of the
// pack.
void CaptureItem::returnHome()
{
    position = home_;
    replace();
    setAttached(EntityHandle());
}

// Without a world or a player the user counts as team 0, which is also the team init gives a flag.
int32_t CaptureItem::teamOf(Entity& user)
{
    World* world = itemWorld();
    Player* player = world != nullptr ? world->playerAt(user.playerIndex()) : nullptr;
    return player != nullptr ? static_cast<int32_t>(player->info.team) : 0;
}

EntityHandle CaptureItem::formHeldBy(Entity& unit)
{
    // Tries the remembered form first, but only if this unit really holds it. Failing that, it
    // looks for a capture item attached to this flag.
    std::vector<EntityHandle> items;
    unit.listItems(items);
    if (invObject_.isValid() && std::find(items.begin(), items.end(), invObject_) != items.end())
        return invObject_;
    for (EntityHandle item : items)
        if (item.isValid() && item.get()->isCaptureItem() && item.get()->attached() == handle())
            return item;
    return EntityHandle();
}

void CaptureItem::releaseFromDeadCarrier()
{
    // The carrier is fetched before the link is cleared, since the next line drops the only handle
    // to it. The caller has already checked that the handle is valid.
    Entity* carrier = attached_.get();
    setAttached(EntityHandle());
    EntityHandle form = formHeldBy(*carrier);
    if (!form.isValid())
        return;
    // The flag has no carrier any more, so the form's leaving drops nothing; it goes for good.
    EntityHandle moved;
    carrier->removeItem(form, moved, 1, 0);
    // The form may have destroyed itself on leaving the pack, so the handle is tested again before
    // destroy.
    if (form.isValid())
        form.get()->destroy();
    if (invObject_ == form)
        invObject_ = EntityHandle();
}

void CaptureItem::pickUp(EntityHandle user)
{
    Entity* made = CaptureInvItem::ClassTypeCaptureInvItem.create(true);
    invObject_ = made != nullptr ? made->handle() : EntityHandle();
    if (made == nullptr)
        return;
    made->setTagName(tagName());
    made->setSprite(spriteName_);
    // This link lets the form find its flag when it leaves the pack or is sent home.
    made->setAttached(handle());
    // The form shows the flag as it stands: its sequence, frame, direction, picture and tints.
    if (sequenceIndex != NoSequence)
        made->setSequenceByIndex(sequenceIndex);
    // Copied after the sequence is chosen, so the flag's own frame and timing replace whatever
    // that choice set. It also carries over NoSequence, for which the call above is skipped.
    made->sequenceIndex = sequenceIndex;
    made->sequenceFrame = sequenceFrame;
    made->sequenceDelay = sequenceDelay;
    made->animationFrame = animationFrame;
    made->animationRotation = animationRotation;
    made->imageRect = imageRect;
    made->tints = tints;
    EntityHandle stack;
    if (user.get()->addItem(made->handle(), stack, 1, true).flags != 0) {
        // A unit that cannot take the form does not carry the flag.
        made->destroy();
        invObject_ = EntityHandle();
        return;
    }
    // Keeps the handle the pack gave back, which need not be the one made here. The carrier is set
    // only now, after the pack has accepted the form.
    invObject_ = stack;
    setAttached(user);
    setNextEngineThink(std::max(currentWorldTime(), 0.001f));
}

UseResult CaptureItem::use(EntityHandle user, EntityHandle /*target*/)
{
    UseResult result;
    Entity* unit = user.get();
    // Comes before the carrier test below, so a dead carrier does not block the flag for others.
    if (attached_.isValid() && !attached_.get()->isAlive())
        releaseFromDeadCarrier();
    if (attached_.isValid() && attached_ != user) {
        result.flags = Reason::CannotDoThat;
        return result;
    }
    const int32_t team = teamOf(*unit);
    if (team == captureTeam_) {
        if (!isAtHome()) {
            returnHome();
            return result;
        }
        // The handles are copied out first, so taking forms from the pack does not disturb the
        // loop. A team 2 user holding two enemy forms at its own home flag sends both flags home
        // and adds 2 to teams[2].roundCounter.
        std::vector<EntityHandle> items;
        unit->listItems(items);
        for (EntityHandle item : items) {
            if (!item.isValid() || !item.get()->isCaptureItem())
                continue;
            // The enemy flag lets go first, so the form's leaving drops nothing; then it goes home.
            EntityHandle enemyFlag = item.get()->attached();
            enemyFlag.get()->setAttached(EntityHandle());
            EntityHandle released;
            unit->releaseItem(item, released);
            enemyFlag.get()->returnHome();
            if (item.isValid())
                item.get()->destroy();
            World* world = itemWorld();
            // A team outside the array is not counted, though its captured flags have already gone
            // home.
            if (world != nullptr && team >= 0 && team < TeamRecord::Count)
                ++world->teams[static_cast<size_t>(team)].roundCounter;
        }
        return result;
    }
    // A carrier found here is the user, since another one was refused above. The flag stays at its
    // last position, and clearing the carrier before the release keeps the form's removal from
    // calling use again.
    if (attached_.isValid()) {
        EntityHandle form = formHeldBy(*unit);
        setAttached(EntityHandle());
        if (form.isValid()) {
            EntityHandle released;
            unit->releaseItem(form, released);
            if (form.isValid())
                form.get()->destroy();
        }
        return result;
    }
    pickUp(user);
    return result;
}

// ---- CaptureInvItem

const CaptureInvItem::ClassType CaptureInvItem::ClassTypeCaptureInvItem;

Entity* CaptureInvItem::ClassType::create(bool inWorld) const
{
    return createEntity<CaptureInvItem>(inWorld);
}

WideString CaptureInvItem::ClassType::name() const
{
    return WideString("CaptureInvItem");
}

int32_t CaptureInvItem::ClassType::kind() const
{
    return 0;
}

CaptureInvItem::CaptureInvItem()
{
    className_ = WideString("CaptureInvItem");
}

void CaptureInvItem::init()
{
    Collectable::init();
    setUnique(true);
    kind |= halcyx::MapObjectCore::KindDrawLate;
}

void CaptureInvItem::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        if (!readRecordVersion(*context.input, RecordVersion))
            return;
        Collectable::stream(context);
    } else if (context.output != nullptr) {
        context.output->writeInt(RecordVersion);
        Collectable::stream(context);
    }
}

const Entity::ClassType& CaptureInvItem::getClassType()
{
    return ClassTypeCaptureInvItem;
}

void CaptureInvItem::returnHome()
{
    // The flag is reached through the form's link, so this must come before destroy.
    attached_.get()->returnHome();
    destroy();
}

void CaptureInvItem::onRemovedFromInventory(EntityHandle formerHolder)
{
    // Only while its flag is still carried by the unit that lost it: the flag is dropped there.
    Entity* flag = attached_.get();
    // When use or releaseFromDeadCarrier takes the form out, the carrier is already cleared, so
    // this test fails and the form only destroys itself.
    if (flag->attached() == formerHolder) {
        UseResult scratch = flag->use(formerHolder, EntityHandle());
        (void)scratch;
    }
    destroy();
}

} // namespace kyv
