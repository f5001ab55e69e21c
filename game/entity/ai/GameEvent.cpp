/*
 * Builds event records and hands them by direct call to the receiver in charge of a unit. The
 * raise functions fill a record through setType, then deliverToController follows the links from
 * unit to brain to controller and lets the event drop where that chain ends. write and read store
 * the record as a flat run of fields, so the two must keep the same order.
 */
#include "game/entity/ai/GameEvent.h"

#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/ai/GameEventReceiver.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

GameEventReceiver::~GameEventReceiver() = default;

GameEvent::GameEvent(const halcyx::WideString& eventName, EntityHandle eventOrigin, EntityHandle eventSubject,
                     const halcyx::Vector3& eventPosition, float eventStrength)
{
    setType(eventName, eventOrigin, eventSubject, eventPosition, eventStrength);
}

void GameEvent::setType(const halcyx::WideString& eventName, EntityHandle eventOrigin, EntityHandle eventSubject,
                        const halcyx::Vector3& eventPosition, float eventStrength)
{
    type = gameData.eventIndexOf(eventName);
    // An unlisted event is still completed and delivered; it finds no reaction.
    if (type < 0)
        halcyx::reportErrorAt(halcyx::warningChannel, WarningSource, WarningLine, "Unknown event created: %s",
                              eventName.toUtf8().c_str());
    name = eventName;
    origin = eventOrigin;
    subject = eventSubject;
    position = eventPosition;
    strength = eventStrength;
    EntityWorld* world = EntityWorld::current();
    // Without a world the stamp is 0, which still tells a set event from a default record with its
    // -1.
    time = world != nullptr ? world->gameClockMs() : 0;
}

void GameEvent::write(halcyx::BOStream& out) const
{
    out.writeInt(type);
    out.writeWideString(name);
    // A handle is stored as its index and serial, two 16-bit values that read joins again in this
    // order.
    out.writeUShort(origin.index());
    out.writeUShort(origin.serial());
    out.writeUShort(subject.index());
    out.writeUShort(subject.serial());
    out.writeFloat(position.x);
    out.writeFloat(position.y);
    out.writeFloat(position.z);
    out.writeFloat(strength);
    out.writeInt64(time);
}

bool GameEvent::read(halcyx::BIStream& in)
{
    // The fields go into a local record that is copied over only after the failure check, so a
    // short stream cannot leave this one half filled. The type is restored as stored; the name is
    // not looked up again.
    GameEvent read;
    read.type = in.readInt();
    in.readWideString(read.name);
    const uint16_t originIndex = in.readUShort();
    const uint16_t originSerial = in.readUShort();
    const uint16_t subjectIndex = in.readUShort();
    const uint16_t subjectSerial = in.readUShort();
    read.origin = EntityHandle(originIndex, originSerial);
    read.subject = EntityHandle(subjectIndex, subjectSerial);
    read.position.x = in.readFloat();
    read.position.y = in.readFloat();
    read.position.z = in.readFloat();
    read.strength = in.readFloat();
    read.time = in.readInt64();
    if (in.failed())
        return false;
    *this = read;
    return true;
}

void GameEvent::deliverToController(EntityHandle unit, const GameEvent& event)
{
    // The unit's "Attached" names its brain, the brain names its controller;
    // a missing link reads as the null entity, which listens to nothing.
    EntityHandle brain = unit.get()->attached();
    EntityHandle controller = brain.get()->getController();
    if (!controller.isValid())
        return;
    if (GameEventReceiver* receiver = controller.get()->gameEventReceiver())
        receiver->onGameEvent(event);
}

void GameEvent::raise(EntityHandle unit, const halcyx::WideString& eventName, EntityHandle eventOrigin,
                      EntityHandle eventSubject, const halcyx::Vector3& eventPosition, float eventStrength)
{
    // The event lives only for this call, so a receiver that wants to keep it must copy it.
    const GameEvent event(eventName, eventOrigin, eventSubject, eventPosition, eventStrength);
    deliverToController(unit, event);
}

void GameEvent::raiseTookDamage(EntityHandle hurt, EntityHandle attacker)
{
    // The hurt unit is both the one whose controller is told and the event's origin. The
    // attacker's position is copied now, so its later movement does not change the event.
    raise(hurt, halcyx::WideString("tookDamage"), hurt, attacker, attacker.get()->getPosition(), 1.0f);
}

void GameEvent::raiseHearCombat(EntityHandle unit, EntityHandle fighter, const halcyx::Vector3& where)
{
    raise(unit, halcyx::WideString("hearCombat"), unit, fighter, where, 1.0f);
}

void GameEvent::raiseCaughtThief(EntityHandle victim, EntityHandle thief)
{
    raise(victim, halcyx::WideString("caughtThief"), victim, thief, thief.get()->getPosition(), 1.0f);
}

} // namespace kyv
