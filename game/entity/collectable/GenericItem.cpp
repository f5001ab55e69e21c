/*
 * Gives three carried items their records and their use. A plain item adds no use of its own here,
 * a key passes the call on to its target, and a lockpick turns it into a skill applied to the
 * target. Records nest: each class handles its own version, then calls its base, then handles its
 * own fields, so reading and writing must keep the same order. What a key or an accepted lockpick
 * does is decided by the target, whose answer is returned unchanged.
 */
#include "game/entity/collectable/GenericItem.h"

#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

using halcyx::WideString;

// ---- GenericItem

const GenericItem::ClassType GenericItem::ClassTypeGenericItem;

Entity* GenericItem::ClassType::create(bool inWorld) const
{
    return createEntity<GenericItem>(inWorld);
}

WideString GenericItem::ClassType::name() const
{
    return WideString("GenericItem");
}

int32_t GenericItem::ClassType::kind() const
{
    return 1;
}

GenericItem::GenericItem()
{
    className_ = WideString("GenericItem");
}

void GenericItem::stream(StreamContext& context)
{
    // At most one direction runs, and input wins if both streams are set. A refused version
    // returns before Collectable reads anything.
    if (context.input != nullptr) {
        if (!readRecordVersion(*context.input, RecordVersion))
            return;
        Collectable::stream(context);
    } else if (context.output != nullptr) {
        context.output->writeInt(RecordVersion);
        Collectable::stream(context);
    }
}

const Entity::ClassType& GenericItem::getClassType()
{
    return ClassTypeGenericItem;
}

// ---- Keys

const Keys::ClassType Keys::ClassTypeKeys;

Entity* Keys::ClassType::create(bool inWorld) const
{
    return createEntity<Keys>(inWorld);
}

WideString Keys::ClassType::name() const
{
    return WideString("Keys");
}

int32_t Keys::ClassType::kind() const
{
    return 1;
}

Keys::Keys()
{
    className_ = WideString("Keys");
}

void Keys::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        if (!readRecordVersion(*context.input, RecordVersion))
            return;
        // A key's record starts with two version numbers, this class's and then GenericItem's, so
        // dropping this level would shift every later field.
        GenericItem::stream(context);
    } else if (context.output != nullptr) {
        context.output->writeInt(RecordVersion);
        GenericItem::stream(context);
    }
}

const Entity::ClassType& Keys::getClassType()
{
    return ClassTypeKeys;
}

UseResult Keys::use(EntityHandle user, EntityHandle target)
{
    // The roles swap here: the target becomes the thing used, and the key travels as the argument
    // so that the target can examine it.
    return target.get()->use(user, handle());
}

// ---- Lockpick

const Lockpick::ClassType Lockpick::ClassTypeLockpick;

Entity* Lockpick::ClassType::create(bool inWorld) const
{
    return createEntity<Lockpick>(inWorld);
}

WideString Lockpick::ClassType::name() const
{
    return WideString("Lockpick");
}

int32_t Lockpick::ClassType::kind() const
{
    return 1;
}

Lockpick::Lockpick()
{
    className_ = WideString("Lockpick");
}

void Lockpick::init()
{
    Collectable::init();
    electronic_ = false;
}

void Lockpick::describeProperties(EntityStream& s)
{
    s.group("Lockpick");
    s.boolProperty("Electronic", electronic_, false, 1, 2);
    Collectable::describeProperties(s);
}

void Lockpick::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        if (!readRecordVersion(*context.input, RecordVersion))
            return;
        Collectable::stream(context);
        // The byte comes after Collectable's record, as in the write branch. Any nonzero value
        // reads as true, though only 1 or 0 is written.
        electronic_ = context.input->readByte() != 0;
    } else if (context.output != nullptr) {
        context.output->writeInt(RecordVersion);
        Collectable::stream(context);
        context.output->writeByte(electronic_ ? 1 : 0);
    }
}

const Entity::ClassType& Lockpick::getClassType()
{
    return ClassTypeLockpick;
}

UseResult Lockpick::use(EntityHandle user, EntityHandle target)
{
    Entity* unit = user.get();
    // Either test is enough to pass, so an actor that is not alive still gets through. A refusal
    // leaves the target untouched.
    if (!unit->isActor() && !unit->isAlive()) {
        UseResult refused(Reason::CannotDoThat);
        refused.thing = handle();
        return refused;
    }
    return target.get()->applySkill(WideString("lockpick"), user, handle());
}

} // namespace kyv
