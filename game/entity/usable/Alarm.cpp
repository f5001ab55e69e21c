/*
 * Runs the two ways an alarm goes off: a unit's use, which checks reach, state and alignment
 * first, and setActive, which has no user. Both set the raised flag and then call wakeOwners,
 * which goes from the world to the alarm's player, that player's controller and its members. The
 * raised flag and the broken mark together gate each new raise, and reset clears both.
 */
#include "game/entity/usable/Alarm.h"

#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/ai/Controller.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/usable/UseRelay.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

using halcyx::WideString;

namespace {

// Without a current world the answer is 0, which counts as neutral: mayBeRaisedBy then says no, as
// it wants more than 0, while use still raises the alarm, as it sabotages below 0.
int32_t alarmAlignment(int32_t a, int32_t b)
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->getPlayerAlignment(a, b) : 0;
}

} // namespace

const Alarm::ClassType Alarm::ClassTypeAlarm;

Entity* Alarm::ClassType::create(bool inWorld) const
{
    return createEntity<Alarm>(inWorld);
}

WideString Alarm::ClassType::name() const
{
    return WideString("Alarm");
}

int32_t Alarm::ClassType::kind() const
{
    return 1;
}

Alarm::Alarm()
{
    className_ = WideString("Alarm");
}

void Alarm::init()
{
    Usable::init();
    activated = false;
    markSeen();
}

void Alarm::reset()
{
    clearBroken();
    activated = false;
}

bool Alarm::mayBeRaisedBy(EntityHandle unit)
{
    if (activated || isBroken())
        return false;
    return alarmAlignment(playerIndex_, unit.get()->playerIndex()) > 0;
}

UseResult Alarm::use(EntityHandle user, EntityHandle second)
{
    Reason reply = startReply();
    Actor* actor = actorOf(user);
    if (actor == nullptr) {
        reply.flags |= Reason::InvalidTarget;
        return reply;
    }
    // As for containers and switches, the user must stand by the alarm unless a switch relays the use.
    if (!UseRelay::isRelayFrom(second) && !actor->isWithinReach(handle())) {
        reply.flags |= Reason::BadReachRange;
        return reply;
    }
    if (activated) {
        reply.flags |= Reason::DoesNothing;
        return reply;
    }
    if (isBroken())
        return refuse(reply, 0x001, "brokenItem");
    // The sign of the alignment picks the outcome: -1 breaks the alarm and wakes nobody, while 0
    // or 1 goes on to raise it.
    if (alarmAlignment(playerIndex_, actor->playerIndex()) < 0) {
        markBroken();
        reply.key = WideString("alarmBroke");
        return reply;
    }
    activated = true;
    wakeOwners();
    return reply;
}

void Alarm::setActive(bool on)
{
    // An unchanged state returns early, so two calls in a row with true wake the members once.
    if (on == activated || isBroken())
        return;
    activated = on;
    if (on)
        wakeOwners();
}

void Alarm::wakeOwners()
{
    auto* world = dynamic_cast<World*>(EntityWorld::current());
    if (world == nullptr)
        return;
    // An alarm of a player the world does not have has nobody to wake.
    const Player* owner = world->findPlayer(playerIndex_);
    if (owner == nullptr)
        return;
    EntityHandle controller = owner->controller;
    if (!controller.isValid())
        return;
    // The cast gives null when the entity behind the handle is no Controller, and then nobody is
    // woken.
    if (auto* squad = dynamic_cast<Controller*>(controller.get()))
        squad->wakeAllMembers(static_cast<int32_t>(handle().value()));
}

void Alarm::describeProperties(EntityStream& stream)
{
    stream.section("Alarm");
    stream.group("Alarm");
    stream.boolProperty("Activated", activated, false, 1, 0);
    Usable::describeProperties(stream);
}

void Alarm::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (!readRecordVersion(in))
            return;
        Usable::stream(context);
        if (in.failed())
            return;
        const uint8_t raised = in.readByte();
        // The flag is set directly and not through setActive, so loading a raised alarm wakes
        // nobody. A failed read keeps the old value.
        if (!in.failed())
            activated = raised != 0;
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Usable::stream(context);
        out.writeByte(activated ? 1 : 0);
    }
}

const Entity::ClassType& Alarm::getClassType()
{
    return ClassTypeAlarm;
}

} // namespace kyv
