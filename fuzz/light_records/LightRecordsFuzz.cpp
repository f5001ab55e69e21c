// Feeds arbitrary bytes to the readers of the light, breakable, moving-effect
// and combat-effect records: the first byte picks the class and the reader
// (binary record, deep property block, or for a combat effect its extra
// block), the rest is the input. An entity read whole is asked what the
// renderer, the world and the triggers ask of it, made to flicker, hit and
// break, or made to step and finish its effect, written again, and must read
// back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzEntities.h"
#include "game/core/CombatMessage.h"
#include "game/entity/unusable/Breakable.h"
#include "game/entity/unusable/CombatFX.h"
#include "game/entity/unusable/Light.h"
#include "game/entity/unusable/Unusable.h"
#include "game/world/WorldZone.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Vector3.h"
#include "game/script/QuantityDescription.h"

namespace {

const kyv::Entity::ClassType* const recordClasses[] = {&kyv::Light::ClassTypeLight, &kyv::Breakable::ClassTypeBreakable,
                                                       &kyv::Unusable::ClassTypeUnusable,
                                                       &kyv::CombatFX::ClassTypeCombatFX};
constexpr size_t recordClassCount = sizeof recordClasses / sizeof recordClasses[0];

// The colour and fog of the light around it; every answer must be a number the renderer can add.
void askLight(kyv::Light& light)
{
    const halcyx::Vector3 offsets[] = {
        {0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f}, {0.0f, -2.0f, 1.5f}, {-3.0f, 0.0f, 0.0f}};
    for (const halcyx::Vector3& offset : offsets) {
        const halcyx::Vector3 point = light.position + offset;
        const float d2 = offset.dot(offset);
        (void)light.tint(point, d2);
        halcyx::ColorVector fog;
        float alpha = 0.0f;
        (void)light.fogAt(point, d2, fog, alpha);
    }
    (void)light.isLightShining(true);
    (void)light.flickerFactor();
    light.think();
    if (!light.isDestroyed())
        light.update();
}

// What the combat rules and the triggers ask of a breakable; then a blow that breaks it.
void askBreakable(kyv::Breakable& breakable)
{
    (void)breakable.getAverageDamage();
    kyv::WorldZone anywhere;
    anywhere.name = halcyx::WideString("Anywhere");
    for (const char* type : {"Deaths", "Alive", "Attribute"}) {
        kyv::QuantityDescription quantity;
        quantity.type = halcyx::WideString(type);
        quantity.subject = halcyx::WideString("hitPoints");
        (void)breakable.queryQuantity(quantity, anywhere);
    }
    (void)breakable.blastDamageFor(breakable);
    kyv::CombatMessage message;
    message.target = breakable.handle();
    message.damage = 1000000;
    breakable.takeDamage(message);
}

// A moving effect read from a record: a few flight steps and animation turns, then the end of its sequence.
void askUnusable(kyv::Entity& effect)
{
    for (int step = 0; step < 4 && !effect.isDestroyed(); ++step) {
        effect.think();
        if (!effect.isDestroyed())
            effect.moveStep();
    }
    if (!effect.isDestroyed())
        effect.onSequenceEnd();
}

// A combat effect read from a record: its thinks (a trail's next stain, a pool's growth), then its end.
void askCombatFX(kyv::CombatFX& effect)
{
    (void)effect.getAverageDamage();
    for (int step = 0; step < 3 && !effect.isDestroyed(); ++step)
        effect.think();
    if (!effect.isDestroyed())
        effect.onSequenceEnd();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kyv::EntityTable& entities = fuzzing::entityTable();
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    const kyv::Entity::ClassType* type = recordClasses[(pick & 3) % recordClassCount];
    const bool block = (pick & 4) != 0;
    const bool extra = (pick & 16) != 0 && type == &kyv::CombatFX::ClassTypeCombatFX;
    {
        fuzzing::ByteInput input(data + 1, size - 1);
        kyv::Entity* entity = type->create(true);
        if (entity != nullptr) {
            bool read = false;
            if (extra) {
                // The extra block alone, over an effect as constructed.
                static_cast<kyv::CombatFX*>(entity)->readExtra(input.stream());
                read = true;
            } else {
                read = block ? entity->readProperties(input.stream(), true, (pick & 8) != 0)
                             : entity->readStreamRecord(input.stream());
            }
            if (read) {
                fuzzing::writeAndReadBack(*entity);
                if (type == &kyv::Light::ClassTypeLight)
                    askLight(static_cast<kyv::Light&>(*entity));
                else if (type == &kyv::Breakable::ClassTypeBreakable)
                    askBreakable(static_cast<kyv::Breakable&>(*entity));
                else if (type == &kyv::Unusable::ClassTypeUnusable)
                    askUnusable(*entity);
                else
                    askCombatFX(static_cast<kyv::CombatFX&>(*entity));
            }
            if (!entity->isDestroyed())
                entity->destroy();
        }
    }
    entities.reset();
    return 0;
}
