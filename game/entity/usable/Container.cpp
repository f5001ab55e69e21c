/*
 * Moves a container through the cycle Closed, Opening, Opened, Closing and passes item calls on to
 * a separate inventory entity, which onSpawn makes or a record brings. A use or setActive starts a
 * sequence through setContainerState, and onSequenceEnd completes it, setting the open flags and
 * showing the loot panel to the remembered opener. The flag containerOpen turns true when an
 * opening has finished but false as soon as a closing starts, so settleState can rebuild a resting
 * state from it after loading.
 */
#include "game/entity/usable/Container.h"

#include "game/core/Attributes.h"
#include "game/core/SkillRoll.h"
#include "game/core/Skills.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/placed/Inventory.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/FixtureSound.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {

using halcyx::WideString;

// The sound types the sheet offers, in order.
const char* const containerSoundTypes[] = {"Safe",          "IceChest",    "FootLocker", "Fridge",
                                           "Desk",          "Dresser",     "Locker",     "Chest",
                                           "Rustle_Locker", "Rustle_Wood", "Rustle_Pot", "Rustle_Tool"};
constexpr int32_t containerSoundRowHeight = 18;
constexpr int32_t containerSoundListExtra = 5;
constexpr int32_t containerBothSheets = EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor;

// These four serve as states and, in setContainerState, as the names handed to setSequence, so a
// spelling changed here also changes which sequence is asked for.
const WideString containerClosed("Closed");
const WideString containerOpening("Opening");
const WideString containerOpened("Opened");
const WideString containerClosing("Closing");

} // namespace

const Container::ClassType Container::ClassTypeContainer;

Entity* Container::ClassType::create(bool inWorld) const
{
    return createEntity<Container>(inWorld);
}

WideString Container::ClassType::name() const
{
    return WideString("Container");
}

int32_t Container::ClassType::kind() const
{
    return 1;
}

Container::Container()
{
    className_ = WideString("Container");
}

void Container::init()
{
    Usable::init();
    maximumWeight = 0;
    opener = EntityHandle();
    stateName = containerClosed;
    containerOpen = false;
    alwaysOpen = false;
    locked = false;
    lockable = false;
    chanceToUnlock = 0;
    soundType = WideString("Safe");
    markSeen();
}

void Container::onSpawn()
{
    Inventory* made = Inventory::createInWorld();
    inventory = made != nullptr ? made->handle() : EntityHandle();
}

void Container::destroy()
{
    Entity::destroy();
    // The inventory is an entity of its own, reached through a handle; the test skips one that is
    // already gone or could not be made.
    if (inventory.isValid())
        inventory.get()->destroy();
}

void Container::discardContents()
{
    store().destroyAllItems();
}

void Container::reset()
{
    // The state is set outright, so an opening or closing under way is dropped without its
    // onSequenceEnd step. The lock and the items stay as they are.
    containerOpen = false;
    setContainerState(containerClosed);
    active = false;
    opener = EntityHandle();
}

void Container::onSequenceEnd()
{
    if (stateName == containerOpening) {
        containerOpen = true;
        setContainerState(containerOpened);
        active = true;
        // The opener must be read before the last line clears it. An opening that setActive starts
        // on a container without an opener shows no panel.
        if (opener.isValid())
            showContents(opener);
    } else if (stateName == containerClosing) {
        containerOpen = false;
        setContainerState(containerClosed);
        active = false;
    }
    opener = EntityHandle();
}

void Container::think()
{
    advanceSequence();
}

void Container::playSound(int32_t event)
{
    WideString name;
    int32_t owner = 0;
    switch (event) {
    case 0:
        name = soundType;
        owner = tableIndex();
        break;
    case 1:
        name = WideString("lockRattle");
        break;
    case 2:
        name = WideString("lockUnlocked");
        break;
    case 3:
        name = WideString("lockPick");
        break;
    case 4:
        name = WideString("lockElectronicPick");
        break;
    // The state at the moment of the cue picks the sound: a soundType of "Safe" gives "SafeOpen"
    // while opening and "SafeClose" while closing. In the two resting states the cue is silent.
    case CodeSoundA:
        if (stateName == containerOpening)
            name = soundType + WideString("Open");
        else if (stateName == containerClosing)
            name = soundType + WideString("Close");
        else
            return;
        owner = tableIndex();
        break;
    default:
        return;
    }
    FixtureSound::play(name, position, owner);
}

WideString Container::getRustleSound()
{
    if (soundType == WideString("Rustle_Wood"))
        return WideString("Wood");
    if (soundType == WideString("Rustle_Pot"))
        return WideString("Pot");
    if (soundType == WideString("Rustle_Tool"))
        return WideString("Tool");
    if (soundType == WideString("Rustle_Locker"))
        return WideString("Locker");
    return WideString();
}

void Container::showContents(EntityHandle unit)
{
    auto* world = dynamic_cast<World*>(EntityWorld::current());
    if (world == nullptr || world->handler == nullptr)
        return;
    world->handler->openLoot(unit, handle());
    unit.get()->setLootSource(handle());
}

UseResult Container::use(EntityHandle user, EntityHandle /*second*/)
{
    Reason reply = startReply();
    Actor* actor = actorOf(user);
    if (actor == nullptr) {
        reply.flags |= Reason::InvalidTarget;
        return reply;
    }
    if (!actor->isWithinReach(handle())) {
        reply.flags |= Reason::BadReachRange;
        return reply;
    }
    // This branch comes before the lock and state tests, so an always-open container shows its
    // contents even when locked, and its state stays as it was.
    if (alwaysOpen) {
        auto* world = dynamic_cast<World*>(EntityWorld::current());
        if (world != nullptr && world->handler != nullptr)
            world->handler->openLoot(user, handle());
        actor->setLootSource(handle());
        playSound(0);
        return reply;
    }
    // The key test applies to a closed container with a tag name. A user with the key unlocks it
    // and falls through to the opening below in the same call; one without it gets the rattle and
    // a refusal.
    if (!tagName_.isEmpty() && locked && stateName == containerClosed) {
        if (actor->hasItemTagged(tagName_)) {
            locked = false;
            playSound(2);
            reply.key = WideString("nowUnlocked");
        } else {
            playSound(1);
            return refuse(reply, 0x001, "isLocked");
        }
    }
    // Standing before the plain lock test, this lets an open container be closed even if the
    // lockpick skill has locked it meanwhile.
    if (containerOpen && stateName == containerOpened) {
        setContainerState(containerClosing);
        active = false;
        containerOpen = false;
        return reply;
    }
    // A container still locked here has no tag name to unlock it by, or is not in the Closed
    // state.
    if (locked) {
        playSound(1);
        reply.key = WideString("isLocked");
        return reply;
    }
    // A use of an unlocked container during Opening or Closing falls past this test, so the
    // movement runs on and the opener stays the same.
    if (stateName == containerClosed) {
        setContainerState(containerOpening);
        opener = user;
        actor->setLootSource(handle());
    }
    return reply;
}

UseResult Container::applySkill(const WideString& skill, EntityHandle user, EntityHandle /*tool*/)
{
    Reason reply = startReply();
    if (alwaysOpen || skill != WideString("lockpick")) {
        reply.flags |= Reason::DoesNothing;
        return reply;
    }
    const Attributes& attributes = *user.get()->getAttributes();
    // The difficulty is subtracted from the skill: 60 against a chanceToUnlock of 40 gives 20. The
    // result also picks the failure text: a skill of 45 gives 5, below 10, so a failed roll
    // reports "lockpickImpossible".
    const int32_t chance = attributes.skills.value(Skills::Lockpick) - chanceToUnlock;
    const RollResult roll = rollSkill(worldRandom(), attributes, chance, 0);
    if (!lockable) {
        reply.flags |= Reason::CannotDoThat;
        return reply;
    }
    if (!roll.succeeded()) {
        playSound(1);
        return refuse(reply, 0x001, chance >= 10 ? "lockpickFail" : "lockpickImpossible");
    }
    playSound(3);
    if (locked) {
        reply.key = WideString("lockpickUnlocked");
        // Experience for picking is chanceToUnlock held between 15 and 150: 10 gives 15, 40 gives
        // 40 and 200 gives 150.
        if (xpFlag_ != 0)
            reply.experience = chanceToUnlock < 15 ? 15 : (chanceToUnlock > 150 ? 150 : chanceToUnlock);
        locked = false;
    } else {
        reply.key = WideString("lockpickLocked");
        // Relocking makes the roll's value the new difficulty, with a floor of 10: a value of 25
        // takes 25 off the chance of later attempts, and a value of 4 is stored as 10.
        chanceToUnlock = roll.value < 10 ? 10 : roll.value;
        if (xpFlag_ != 0)
            reply.experience = 15;
        locked = true;
    }
    // Set after both kinds of success, so a container whose flag was 0 pays no experience this
    // time but can pay for the next success.
    xpFlag_ = 1;
    return reply;
}

bool Container::getApplicableSkill(WideString& skill)
{
    return skill == WideString("lockpick");
}

Entity& Container::store()
{
    return *inventory.get();
}

UseResult Container::addItem(EntityHandle item, EntityHandle& holder, int32_t count, bool force)
{
    if (!force) {
        // The limit is inclusive: with 40 held and a limit of 50, an item weighing 10 fits and one
        // weighing 11 is refused.
        const float weight = store().getTotalWeight() + item.get()->getTotalWeight();
        if (weight > static_cast<float>(maximumWeight)) {
            Reason reply = startReply();
            return refuse(reply, 0x001, "tooHeavy");
        }
    }
    return store().addItem(item, holder, count, false);
}

UseResult Container::removeItem(EntityHandle item, EntityHandle& removed, int32_t count, int32_t reduceNLCount)
{
    return store().removeItem(item, removed, count, reduceNLCount);
}

UseResult Container::removeHeldItem(EntityHandle item, EntityHandle& removed, int32_t count)
{
    // Asking the inventory first means an item held elsewhere gets the BadItem reply without a
    // removal being tried.
    if (containsItem(item))
        return removeItem(item, removed, count, 0);
    Reason reply = startReply();
    reply.flags |= Reason::BadItem;
    return reply;
}

bool Container::holdsItemTagged(const WideString& tag)
{
    return store().holdsItemTagged(tag);
}

bool Container::holdsItem(EntityHandle item)
{
    return store().holdsItem(item);
}

void Container::listItems(std::vector<EntityHandle>& items)
{
    store().listItems(items);
}

EntityHandle Container::getInventory()
{
    // A handle whose entity is gone is replaced by an empty one, in the field as well as in the
    // answer.
    if (!inventory.isValid())
        inventory = EntityHandle();
    return inventory;
}

bool Container::containsItem(EntityHandle item)
{
    return store().hasItem(item);
}

void Container::collectOwnedEntities(std::vector<EntityHandle>& owned)
{
    Entity::collectOwnedEntities(owned);
    if (inventory.isValid())
        owned.push_back(inventory);
}

void Container::setActive(bool on)
{
    // Closing is accepted during Opening too and turns the movement round before the container was
    // open. Here containerOpen and active drop at once, while the opening branch leaves them for
    // onSequenceEnd to set.
    if (!on) {
        if (stateName == containerOpened || stateName == containerOpening) {
            setContainerState(containerClosing);
            containerOpen = false;
            active = false;
        }
    } else if (stateName == containerClosed || stateName == containerClosing) {
        setContainerState(containerOpening);
    }
}

void Container::setContainerState(const WideString& name)
{
    if (name != containerOpened && name != containerOpening && name != containerClosed && name != containerClosing)
        return;
    stateName = name;
    setSequence(name);
}

void Container::settleState()
{
    // The old stateName is overwritten from containerOpen: a container stored while Opening has
    // containerOpen false and comes back Closed.
    stateName = containerOpen ? containerOpened : containerClosed;
    active = containerOpen;
    setContainerState(stateName);
}

void Container::describeProperties(EntityStream& stream)
{
    stream.section("Container");
    stream.group("Container");
    stream.intProperty("Maximum Weight", maximumWeight, 0, 3, EntityStream::FlagEntityEditor);
    stream.textProperty("Action", stateName, "Close", 0);
    stream.boolProperty("Is Open", containerOpen, false, 1, containerBothSheets);
    stream.boolProperty("Is Always Open", alwaysOpen, false, 1, containerBothSheets);
    stream.boolProperty("Is Locked", locked, false, 1, containerBothSheets);
    stream.intProperty("Chance to Unlock", chanceToUnlock, 0, 3, containerBothSheets);
    stream.boolProperty("Is Lockable", lockable, false, 1, containerBothSheets);
    const bool sheet = stream.mode() == EntityStream::Apply || stream.mode() == EntityStream::Collect;
    std::vector<WideString> choices;
    if (sheet)
        for (const char* type : containerSoundTypes)
            choices.emplace_back(type);
    // The height follows the array: 12 names times 18 plus 5 gives 221, and one more name would
    // add 18.
    const int32_t listHeight =
        static_cast<int32_t>(sizeof(containerSoundTypes) / sizeof(containerSoundTypes[0])) * containerSoundRowHeight +
        containerSoundListExtra;
    stream.choiceProperty("Type of sounds", soundType, "Safe", choices, listHeight, EntityStream::FlagEntityEditor);
    // A locked container must count as lockable, or applySkill would answer CannotDoThat and the
    // lock could not be picked. Loading a record keeps the same rule.
    if (locked)
        lockable = true;
    stream.entityProperty("Inventory", inventory, true);
    // Writing or checksumming the list leaves a running open or close as it is.
    if (stream.changesEntity())
        settleState();
    Usable::describeProperties(stream);
}

void Container::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (!readRecordVersion(in))
            return;
        Usable::stream(context);
        if (in.failed())
            return;
        // The values go into locals and are copied after the failure test, so a record cut short
        // here leaves the container's own fields alone, though Usable's part has already been
        // read. The order must match the writes below.
        const int32_t weight = in.readInt();
        WideString state;
        in.readWideString(state);
        const uint8_t open = in.readByte();
        const uint8_t always = in.readByte();
        const uint8_t isLocked = in.readByte();
        const int32_t chance = in.readInt();
        const uint8_t isLockable = in.readByte();
        WideString sounds;
        in.readWideString(sounds);
        if (in.failed())
            return;
        maximumWeight = weight;
        stateName = state;
        containerOpen = open != 0;
        alwaysOpen = always != 0;
        locked = isLocked != 0;
        chanceToUnlock = chance;
        lockable = isLockable != 0 || locked;
        soundType = sounds;
        // The record's inventory replaces the one the container made when it spawned.
        if (inventory.isValid())
            inventory.get()->destroy();
        inventory = readLinkedEntity(in);
        // The record holds no active flag, so it is derived here from containerOpen, and the state
        // text just read gives way to the settled one.
        settleState();
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Usable::stream(context);
        out.writeInt(maximumWeight);
        out.writeWideString(stateName);
        out.writeByte(containerOpen ? 1 : 0);
        out.writeByte(alwaysOpen ? 1 : 0);
        out.writeByte(locked ? 1 : 0);
        out.writeInt(chanceToUnlock);
        out.writeByte(lockable ? 1 : 0);
        out.writeWideString(soundType);
        writeRecordLink(out, inventory, context);
    }
}

const Entity::ClassType& Container::getClassType()
{
    return ClassTypeContainer;
}

} // namespace kyv
