#pragma once
// What the attack tests share: a current world with an empty map grid, a
// fighter whose answers (life, stance, injuries, points, attributes) the test
// sets, and a test weapon with a mode and the weapon answers of an item.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>

#include "game/core/Attributes.h"
#include "game/core/WeaponMode.h"
#include "game/entity/Entity.h"
#include "game/world/Player.h"
#include "halcyx/map/MapObjectCore.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv::test {

// Bits of TestFighter::injuries.
enum TestInjury : uint32_t {
    InjuredTorso = 1u << 0,
    InjuredHead = 1u << 1,
    InjuredEyes = 1u << 2,
    InjuredLeftArm = 1u << 3,
    InjuredRightArm = 1u << 4,
    InjuredLeftLeg = 1u << 5,
    InjuredRightLeg = 1u << 6,
};

// An actor's answers without an actor's behaviour.
class TestFighter : public Entity {
public:
    bool isActor() override { return true; }
    bool isAlive() override { return alive; }
    const Attributes* getAttributes() override { return &attributes; }
    float getActionPoints() override { return actionPoints; }
    bool isClimbing() override { return climbing; }
    bool isIdleOrMoving() override { return idle; }
    bool isStanding() override { return stance == 0; }
    bool isCrouching() override { return stance == 1; }
    bool isProne() override { return stance == 2; }
    bool isTorsoOrGroinInjured(bool) override { return (injuries & InjuredTorso) != 0; }
    bool isHeadInjured(bool) override { return (injuries & InjuredHead) != 0; }
    bool isEyesInjured(bool) override { return (injuries & InjuredEyes) != 0; }
    bool isLeftArmInjured(bool) override { return (injuries & InjuredLeftArm) != 0; }
    bool isRightArmInjured(bool) override { return (injuries & InjuredRightArm) != 0; }
    bool isLeftLegInjured(bool) override { return (injuries & InjuredLeftLeg) != 0; }
    bool isRightLegInjured(bool) override { return (injuries & InjuredRightLeg) != 0; }
    bool isIncapacitated() override { return incapacitated; }
    bool isUnconscious() override { return unconscious; }
    bool isGlowing() override { return glowing; }
    EntityHandle getActiveItem() override { return activeItem; }
    UseResult checkWeaponUse(EntityHandle) override { return Reason(weaponRefusal); }

    Attributes attributes;
    bool alive = true;
    float actionPoints = 10.0f;
    bool climbing = false;
    bool idle = true;
    int32_t stance = 0; // 0 stand, 1 crouch, 2 prone
    uint32_t injuries = 0;
    bool incapacitated = false;
    bool unconscious = false;
    bool glowing = false;
    EntityHandle activeItem;
    int32_t weaponRefusal = 0;
};

// A weapon with one mode.
class TestWeapon : public Entity {
public:
    bool isWeapon() override { return weapon; }
    bool isUnarmedWeapon() override { return unarmed; }
    bool isMeleeWeapon() override { return melee; }
    const WeaponMode* getWeaponMode() override { return &mode; }
    float getRange(EntityHandle) override { return range; }
    float getMinimumRange() override { return minimumRange; }
    int32_t getAttackCost(EntityHandle) override { return attackCost; }
    bool canFire() override { return loaded; }
    halcyx::WideString getScopeName() override { return scope; }

    WeaponMode mode;
    bool weapon = true;
    bool unarmed = false;
    bool melee = false;
    float range = 100.0f;
    float minimumRange = 0.0f;
    int32_t attackCost = 4;
    bool loaded = true;
    halcyx::WideString scope;
};

// A moving vehicle that may be driven by someone.
class TestVehicle : public Entity {
public:
    bool isVehicle() override { return true; }
    bool isMoving() override { return moving; }
    bool isDrivenBy(EntityHandle driver) override { return driver == this->driver; }
    bool moving = true;
    EntityHandle driver;
};

class CombatFixture : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        world().players.clear();
        addPlayer(1, Player::ControlNone); // 0: no one's
        world().options.difficulty = 1;
    }
    void TearDown() override
    {
        for (halcyx::MapObjectCore& tile : tiles)
            world().map().unlinkFromCells(tile);
        tiles.clear();
        WorldFixture::TearDown();
    }

    // A placed tile with the box (quarter units), listed in the cells it covers.
    halcyx::MapObjectCore& tile(const halcyx::Integer3& minimum, const halcyx::Integer3& maximum)
    {
        halcyx::MapObjectCore& t = tiles.emplace_back();
        t.kind = halcyx::MapObjectCore::KindPlacedTile;
        t.box = halcyx::IntegerBox{minimum, maximum};
        world().map().linkToCells(t);
        return t;
    }
    // An entity of the world's table whose box of the extent (quarter units) is centred on its feet at the
    // position, on the map.
    template <class T> T& add(const halcyx::Vector3& position, const halcyx::Integer3& extent = {3, 8, 3})
    {
        auto* entity = static_cast<T*>(world().entities().addEntity(std::make_unique<T>()));
        entity->box = halcyx::IntegerBox{{0, 0, 0}, extent};
        entity->offset =
            halcyx::Vector3(-0.125f * static_cast<float>(extent.x), 0.0f, -0.125f * static_cast<float>(extent.z));
        entity->position = position;
        entity->updateMapPlacement();
        return *entity;
    }
    // Moves a placed entity.
    static void moveTo(Entity& entity, const halcyx::Vector3& position)
    {
        entity.position = position;
        entity.updateMapPlacement();
    }

    std::deque<halcyx::MapObjectCore> tiles;
};

} // namespace kyv::test
