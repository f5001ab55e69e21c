/*
 * Implements a kit that passes its item type on as a skill and counts its uses. use() checks the
 * user, plays a sound and calls the target's applySkill() with the kit as tool, without touching
 * the count. The count falls in the kit's own applySkill(), which reports "itemUsedUp" once
 * nothing is left. The item type also selects the action cost, so one string decides both the
 * skill and its price.
 */
#include "game/entity/collectable/SkillConsumable.h"

#include <vector>

#include "game/core/Tables.h"
#include "game/entity/collectable/ItemWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

using halcyx::WideString;

const SkillConsumable::ClassType SkillConsumable::ClassTypeSkillConsumable;

Entity* SkillConsumable::ClassType::create(bool inWorld) const
{
    return createEntity<SkillConsumable>(inWorld);
}

WideString SkillConsumable::ClassType::name() const
{
    return WideString("SkillConsumable");
}

int32_t SkillConsumable::ClassType::kind() const
{
    return 1;
}

SkillConsumable::SkillConsumable()
{
    className_ = WideString("SkillConsumable");
}

void SkillConsumable::init()
{
    Collectable::init();
    numberOfUses_ = 1;
    remainingUses_ = 1;
}

void SkillConsumable::describeProperties(EntityStream& s)
{
    Collectable::describeProperties(s);
    s.group("Skill Consumable Type");
    // The choices are built just for the two modes that use a list; in the other modes an empty
    // one is passed.
    const bool sheet = s.mode() == EntityStream::Apply || s.mode() == EntityStream::Collect;
    std::vector<WideString> skills;
    if (sheet)
        skills = {WideString("None"), WideString("firstAid"), WideString("doctor"), WideString("repair")};
    s.choiceProperty("skillType", itemType_, "None", skills, 100, 2);
    s.intProperty("Number of uses", numberOfUses_, 1, 3, 2);
    s.intProperty("Remaining uses", remainingUses_, 1, 3, 2);
}

void SkillConsumable::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (!readRecordVersion(in, RecordVersion))
            return;
        Collectable::stream(context);
        // The three fields follow Collectable's part in the order in which the output branch
        // writes them; a change on one side needs the same change on the other.
        in.readWideString(itemType_);
        numberOfUses_ = in.readInt();
        remainingUses_ = in.readInt();
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Collectable::stream(context);
        out.writeWideString(itemType_);
        out.writeInt(numberOfUses_);
        out.writeInt(remainingUses_);
    }
}

const Entity::ClassType& SkillConsumable::getClassType()
{
    return ClassTypeSkillConsumable;
}

int32_t SkillConsumable::getAttackCost(EntityHandle user)
{
    return Tables::ActionTypes::getCost(itemType_, itemAttributesOf(user));
}

UseResult SkillConsumable::use(EntityHandle user, EntityHandle target)
{
    Entity* unit = user.get();
    if (!unit->isActor() && !unit->isAlive()) {
        UseResult refused(Reason::CannotDoThat);
        refused.thing = handle();
        return refused;
    }
    playItemPlayerSound(user, WideString("sound/game/UseMedkit.wav"));
    return target.get()->applySkill(itemType_, user, handle());
}

UseResult SkillConsumable::applySkill(const WideString& /*skill*/, EntityHandle /*user*/, EntityHandle /*tool*/)
{
    // The use is taken off before the test: a kit with 2 left returns an empty-handed result at 1
    // and "itemUsedUp" at 0. The comparison also covers counts below zero, as nothing here stops a
    // further call. The capacity stays unchanged.
    --remainingUses_;
    UseResult spent;
    spent.thing = handle();
    if (remainingUses_ <= 0)
        spent.key = WideString("itemUsedUp");
    return spent;
}

} // namespace kyv
