/*
 * Carries the "repair" skill from a user to a target. use() turns away unfit users, plays a sound
 * and calls the target's applySkill() with this item as the tool; the outcome comes back
 * unchanged. The item's own applySkill() answers the question of wear and reports it spent. The
 * difficulty is the one value kept here beyond Collectable's.
 */
#include "game/entity/collectable/RepairObject.h"

#include "game/entity/collectable/ItemWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

using halcyx::WideString;

const RepairObject::ClassType RepairObject::ClassTypeRepairObject;

Entity* RepairObject::ClassType::create(bool inWorld) const
{
    return createEntity<RepairObject>(inWorld);
}

WideString RepairObject::ClassType::name() const
{
    return WideString("RepairObject");
}

int32_t RepairObject::ClassType::kind() const
{
    return 1;
}

RepairObject::RepairObject()
{
    className_ = WideString("RepairObject");
}

void RepairObject::init()
{
    Collectable::init();
    difficulty_ = 0;
}

void RepairObject::describeProperties(EntityStream& s)
{
    s.intProperty("Difficulty", difficulty_, 0, 3, 2);
    Collectable::describeProperties(s);
}

void RepairObject::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        // Leaves before anything else is read, so a record with a rejected version changes neither
        // Collectable's fields nor the difficulty.
        if (!readRecordVersion(*context.input, RecordVersion))
            return;
        Collectable::stream(context);
        difficulty_ = context.input->readInt();
    } else if (context.output != nullptr) {
        context.output->writeInt(RecordVersion);
        Collectable::stream(context);
        context.output->writeInt(difficulty_);
    }
}

const Entity::ClassType& RepairObject::getClassType()
{
    return ClassTypeRepairObject;
}

UseResult RepairObject::use(EntityHandle user, EntityHandle target)
{
    Entity* unit = user.get();
    if (!unit->isActor() && !unit->isAlive()) {
        UseResult refused(Reason::CannotDoThat);
        refused.thing = handle();
        return refused;
    }
    playItemPlayerSound(user, WideString("sound/game/UseRepairkit.wav"));
    // The kit is not spent here: its handle travels along as the tool, and the target's result is
    // returned as it stands.
    return target.get()->applySkill(WideString("repair"), user, handle());
}

UseResult RepairObject::applySkill(const WideString& /*skill*/, EntityHandle /*user*/, EntityHandle /*tool*/)
{
    UseResult spent;
    spent.thing = handle();
    // The key alone reports the wear; no state changes, so a repeated call gives the same answer.
    spent.key = WideString("itemUsedUp");
    return spent;
}

} // namespace kyv
