#pragma once
// What the entity-record targets share: one entity table with every class
// registered, made current once, and the check that a record read whole
// writes again and reads back into a new entity of its class.
#include <cstdlib>

#include "fuzz/FuzzStreams.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "game/entity/classes/EntityClassList.h"

namespace fuzzing {

// Once: every entity class registered; then warnings quiet, for each input.
inline void entityClassesQuiet()
{
    static const bool registered = [] {
        kyv::registerEntityClasses();
        return true;
    }();
    (void)registered;
    halcyx::warningChannel.setHandler(quietWarning);
}

// The current entity table, every class registered.
inline kyv::EntityTable& entityTable()
{
    static kyv::EntityTable entities;
    static const bool ready = [] {
        entityClassesQuiet();
        entities.makeCurrent();
        return true;
    }();
    (void)ready;
    return entities;
}

// Writes the entity's record and reads it into a new entity of its class; a refusal aborts.
inline void writeAndReadBack(kyv::Entity& entity)
{
    ByteOutput output;
    if (!entity.writeStreamRecord(output.stream(), true))
        return;
    auto written =
        halcyx::makeRef<halcyx::StringFile>(static_cast<halcyx::StringFile*>(output.stream().file())->text());
    halcyx::BIStream back(written.get(), true);
    kyv::Entity* copy = entity.getClassType().create(true);
    if (copy != nullptr && !copy->readStreamRecord(back))
        std::abort();
}

} // namespace fuzzing
