// Feeds arbitrary bytes to the readers of the scenery classes' records: the
// first byte picks the class and the reader (binary record, or property
// block with or without its placement values), the rest is the input. An
// entity read whole is written again and must read back; then it is
// switched on and off, used, hit and stepped as the world and the triggers
// would.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzEntities.h"
#include "game/core/CombatMessage.h"
#include "game/entity/unusable/Deathtrap.h"
#include "game/entity/unusable/EffectSpawn.h"
#include "game/entity/unusable/Radiation.h"
#include "game/entity/unusable/Scenary.h"
#include "game/entity/unusable/ScenarySpawn.h"
#include "game/entity/unusable/StateBreakable.h"
#include "game/entity/usable/PowerNode.h"
#include "game/entity/usable/RotatingDoor.h"

namespace {

const kyv::Entity::ClassType* const recordClasses[] = {
    &kyv::Scenary::ClassTypeScenary,         &kyv::StateScenary::ClassTypeStateScenary,
    &kyv::Overlay::ClassTypeOverlay,         &kyv::StateBreakable::ClassTypeStateBreakable,
    &kyv::Deathtrap::ClassTypeDeathtrap,     &kyv::Radiation::ClassTypeRadiation,
    &kyv::EffectSpawn::ClassTypeEffectSpawn, &kyv::ScenarySpawn::ClassTypeScenarySpawn,
    &kyv::ScenaryMove::ClassTypeScenaryMove, &kyv::RotatingDoor::ClassTypeRotatingDoor,
    &kyv::PowerNode::ClassTypePowerNode,
};
constexpr size_t recordClassCount = sizeof recordClasses / sizeof recordClasses[0];

// What the world and the triggers ask of any of them.
void exercise(kyv::Entity& entity)
{
    (void)entity.isActive();
    entity.setActive(true);
    if (entity.isDestroyed())
        return;
    (void)entity.use(kyv::EntityHandle(), kyv::EntityHandle());
    kyv::CombatMessage message;
    message.target = entity.handle();
    message.damage = 1000;
    if (!entity.isDestroyed())
        entity.takeDamage(message);
    for (int step = 0; step < 3 && !entity.isDestroyed(); ++step) {
        entity.think();
        if (!entity.isDestroyed())
            entity.gameThink();
    }
    if (!entity.isDestroyed())
        entity.setActive(false);
    if (!entity.isDestroyed())
        entity.killOutright(halcyx::WideString("Explode"));
    if (!entity.isDestroyed())
        entity.onSequenceEnd();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kyv::EntityTable& entities = fuzzing::entityTable();
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    const kyv::Entity::ClassType* type = recordClasses[(pick & 15) % recordClassCount];
    const bool block = (pick & 16) != 0;
    {
        fuzzing::ByteInput input(data + 1, size - 1);
        kyv::Entity* entity = type->create(true);
        if (entity != nullptr) {
            const bool read = block ? entity->readProperties(input.stream(), true, (pick & 32) != 0)
                                    : entity->readStreamRecord(input.stream());
            if (read) {
                fuzzing::writeAndReadBack(*entity);
                exercise(*entity);
            }
            if (!entity->isDestroyed())
                entity->destroy();
        }
    }
    entities.reset();
    return 0;
}
