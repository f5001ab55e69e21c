#pragma once
// A unit of a squad: a character standing on the map under its player's
// control. For now it shows the unit sprite, is always alive and answers
// plain values to what the world asks of a unit.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Actor : public Entity {
public:
    // The sprite a unit shows.
    static constexpr const char* UnitSprite = "sprites/units/soldier.spr";

    // The factory: "Actor", kind 1 (offered by the entity editor).
    class ClassType : public Entity::ClassType {
    public:
        // A new actor; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeActor;

    // An actor as constructed, not in a table.
    Actor();

    // A new actor in the current entity table, initialised and spawned; null when it fails.
    static Actor* createInWorld();

    // Entity's reset, then the unit sprite.
    void init() override;
    // True: an actor.
    bool isActor() override { return true; }
    // True: the unit is alive.
    bool isAlive() override { return true; }
    // Stands up: plays the "getup" sequence when the sprite has one.
    void getUp() override;
    // 0 for every quantity.
    int32_t queryQuantity(const QuantityDescription& quantity, const WorldZone& zone) override;
    // A kill of the unit is worth no experience.
    int32_t experienceWorth() override { return 0; }
    // The actor's factory.
    const Entity::ClassType& getClassType() override;
};

} // namespace kyv
