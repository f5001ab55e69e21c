/*
 * Treats the counter as a two-state switch whose state picks the answer to the next use: the
 * user's radiation while off, a plain "itemOff" while on. The state lives only in memory, so init
 * and a completed load both end with it off. Unequipping by an actor clears it too, so the next
 * use starts with a reading again.
 */
#include "game/entity/collectable/Geiger.h"

#include "game/core/Tables.h"
#include "game/entity/collectable/ItemWorld.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

using halcyx::WideString;

const Geiger::ClassType Geiger::ClassTypeGeiger;

Entity* Geiger::ClassType::create(bool inWorld) const
{
    return createEntity<Geiger>(inWorld);
}

WideString Geiger::ClassType::name() const
{
    return WideString("Geiger");
}

int32_t Geiger::ClassType::kind() const
{
    return 1;
}

Geiger::Geiger()
{
    className_ = WideString("Geiger");
}

void Geiger::init()
{
    Collectable::init();
    on_ = false;
}

void Geiger::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        if (!readRecordVersion(*context.input, RecordVersion))
            return;
        Collectable::stream(context);
        // The record holds no switch byte, so a counter that was on before the load is cleared
        // here.
        on_ = false;
    } else if (context.output != nullptr) {
        context.output->writeInt(RecordVersion);
        Collectable::stream(context);
    }
}

const Entity::ClassType& Geiger::getClassType()
{
    return ClassTypeGeiger;
}

void Geiger::onUnequip(EntityHandle wearer, int32_t /*slot*/)
{
    if (wearer.get()->isActor())
        on_ = false;
}

int32_t Geiger::getAttackCost(EntityHandle user)
{
    return Tables::ActionTypes::getCost(WideString("activate"), *user.get()->getAttributes());
}

UseResult Geiger::use(EntityHandle user, EntityHandle /*target*/)
{
    UseResult result;
    result.thing = handle();
    Entity* unit = user.get();
    if (!unit->isActor() && !unit->isAlive()) {
        result.flags = Reason::InvalidTarget;
        return result;
    }
    if (on_) {
        result.key = WideString("itemOff");
        result.flags |= 0x1;
    } else {
        result.thing = user;
        result.amount = unit->getStatus()->radPoints;
        result.key = WideString("geigerOn");
        playItemPlayerSound(user, WideString("sound/game/UseGieger.wav"));
    }
    // The flip comes last because the answer above depends on the old state. Off in the active
    // hand with 40 radPoints, a use answers 40 and turns it on; the next answers "itemOff" and
    // turns it off.
    if (unit->getActiveItem() == handle())
        on_ = !on_;
    return result;
}

} // namespace kyv
