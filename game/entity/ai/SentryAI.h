#pragma once
// The brain of a human player's unit. Only what the players of the world ask
// of it is here yet; the AI gives it its behaviour.
#include "game/entity/Entity.h"

namespace kyv {

class SentryAI : public Entity {
public:
    // The class type ("SentryAI"); creating it in the world runs init and onSpawn.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        // An AI class: 6, never offered by the entity editor.
        int32_t kind() const override;
    };
    static const ClassType ClassTypeSentryAI;

    // An initialised brain, not in a table.
    SentryAI();

    // A new brain in the current entity table, initialised and spawned; null when it fails.
    static SentryAI* createInWorld();
    // True: a sentry brain.
    bool isSentryAI() override { return true; }

    // The unit the brain drives (its "Attached" link).
    EntityHandle unit() const { return attached_; }
    // Links the brain to the unit it drives.
    void setUnit(EntityHandle unit) { setAttached(unit); }

    // The brain's class type.
    const Entity::ClassType& getClassType() override;
};

} // namespace kyv
