/*
 * Supplies what usable entities inherit: one stored flag, kept both in the property list and in
 * the binary record, and helpers that build replies and resolve the user. The record nests, with a
 * version first, then Entity's own record, then the flag byte, and reading must follow the order
 * of writing. A reply begins in startReply and is filled in place by refuse.
 */
#include "game/entity/usable/Usable.h"

#include "game/entity/actor/Actor.h"
#include "game/entity/stream/EntityStream.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

// Where a record of another version is reported, as the rest of the entity records do.
constexpr const char* usableRecordSource = "game/entity/estream";
constexpr long usableRecordVersionLine = 328;

} // namespace

const Usable::ClassType Usable::ClassTypeUsable;

Entity* Usable::ClassType::create(bool inWorld) const
{
    return createEntity<Usable>(inWorld);
}

halcyx::WideString Usable::ClassType::name() const
{
    return halcyx::WideString("Usable");
}

int32_t Usable::ClassType::kind() const
{
    return 0;
}

Usable::Usable()
{
    className_ = halcyx::WideString("Usable");
}

void Usable::init()
{
    Entity::init();
    reusable = true;
}

void Usable::describeProperties(EntityStream& stream)
{
    Entity::describeProperties(stream);
    stream.group("Re-Usable");
    stream.boolProperty("Is Reuseable", reusable, true, 1, EntityStream::FlagEntityEditor);
}

void Usable::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (!readRecordVersion(in))
            return;
        Entity::stream(context);
        const uint8_t flag = in.readByte();
        // After a failed read the byte means nothing, so the flag keeps its former value.
        if (!in.failed())
            reusable = flag != 0;
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Entity::stream(context);
        out.writeByte(reusable ? 1 : 0);
    }
}

const Entity::ClassType& Usable::getClassType()
{
    return ClassTypeUsable;
}

Reason Usable::startReply()
{
    Reason reply;
    reply.thing = handle();
    return reply;
}

Actor* Usable::actorOf(EntityHandle user)
{
    Entity* entity = user.get();
    // The null test must come first, since isActor is called through the pointer.
    if (entity == nullptr || !user.isValid() || !entity->isActor())
        return nullptr;
    return dynamic_cast<Actor*>(entity);
}

void Usable::markSeen()
{
    drawingFlags |= halcyx::MapEntity::DrawingSeen;
}

bool Usable::readRecordVersion(halcyx::BIStream& in)
{
    if (in.readInt() == RecordVersion)
        return true;
    halcyx::reportErrorAt(halcyx::warningChannel, usableRecordSource, usableRecordVersionLine, "incorrect version");
    in.addState(halcyx::Stream::Fail);
    return false;
}

halcyx::Random& Usable::worldRandom()
{
    // The cast also gives null when there is no current world, so both cases fall through to the
    // static generator, whose sequence carries on from call to call.
    if (auto* world = dynamic_cast<World*>(EntityWorld::current()))
        return world->rng();
    // Outside a world nothing depends on the draws; they still come from one generator.
    static halcyx::Random detached;
    return detached;
}

Reason& Usable::refuse(Reason& reply, int32_t flags, const char* key)
{
    // Bits add up while the key is replaced: refusals with 1 and then 4 leave flags 5 and only the
    // second key.
    reply.flags |= flags;
    reply.key = halcyx::WideString(key);
    return reply;
}

} // namespace kyv
