#pragma once
// What the trap, kit and consumable tests share: the item tests' world with
// an empty map grid and two sides (player 1 and player 2, not friends),
// units standing on the map with the skills, perks and pace the test sets,
// and traps lying armed on the map.
#include <gtest/gtest.h>

#include <memory>

#include "game/entity/collectable/Trap.h"
#include "game/world/Player.h"
#include "halcyx/map/MapManager.h"
#include "tests/game/entity/collectable/ItemFixture.h"

namespace kyv::test {

// A unit whose pace and last skill target the test sets.
class TrapUnit : public ItemUser {
public:
    using Actor::interactTarget_;
    using Actor::running_;
    using Actor::seed_;
};

class TrapTest : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        world().players.resize(1);
        for (int32_t index : {1, 2}) {
            Player side;
            side.playerIndex = index;
            side.info.team = static_cast<uint16_t>(index);
            side.setControlType(index == 1 ? Player::ControlHuman : Player::ControlComputer);
            world().players.push_back(side);
        }
        world().worldTime = 1.0f;
        world().gameTimeMs = 1000;
    }

    // A living unit of the player on the map at the position, walking (not running), with a wide footprint.
    TrapUnit& unit(int32_t player, const halcyx::Vector3& at)
    {
        auto* made = static_cast<TrapUnit*>(world().entities().addEntity(std::make_unique<TrapUnit>()));
        made->init();
        made->onSpawn();
        made->attributes_.final.derived.values[Derived::MaxHitPoints] = 20;
        made->status_.hitPoints = 20;
        made->running_ = 0;
        made->setPlayerIndex(player);
        // The human side's units have no computer brain.
        if (player == 1) {
            made->attached().get()->destroy();
            made->setAttached(EntityHandle());
        }
        place(*made, at, {8, 8, 8});
        world().players[static_cast<size_t>(player)].members.push_back(made->handle());
        return *made;
    }
    // A trap of the kind lying armed (hidden) on the map at the position, owned by the unit.
    Trap& laid(const char* kind, const halcyx::Vector3& at, Entity& owner)
    {
        Trap& trap = make<Trap>();
        trap.setKind(kind);
        trap.setReusable(true);
        place(trap, at, {2, 1, 2});
        trap.arm(owner.handle(), EntityHandle(), true);
        return trap;
    }
    // Puts an entity on the map with a box of the extent centred on its feet.
    static void place(Entity& entity, const halcyx::Vector3& at, const halcyx::Integer3& extent)
    {
        entity.box = halcyx::IntegerBox{{0, 0, 0}, extent};
        entity.offset =
            halcyx::Vector3(-0.125f * static_cast<float>(extent.x), 0.0f, -0.125f * static_cast<float>(extent.z));
        entity.position = at;
        entity.updateMapPlacement();
    }
    // Moves a placed entity.
    static void moveTo(Entity& entity, const halcyx::Vector3& at)
    {
        entity.position = at;
        entity.updateMapPlacement();
    }
    // Gives the unit a skill (and perception) far beyond any roll, or far below.
    static void skilled(TrapUnit& unit, int32_t skill, int32_t value)
    {
        unit.attributes_.final.skills.values[skill] = value;
    }
};

} // namespace kyv::test
