#pragma once
// What the map view and world view tests share: the themed test bed with a
// current world whose map is enabled (no render: the map itself draws
// nothing), camera bounds, two players of which the second is the local
// one, and units whose answers the test sets, placed into the map's pick
// list by hand as the map's drawing would.
#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewOptions.h"
#include "halcyx/map/Tile.h"
#include "tests/game/widgets/GameWidgetsKit.h"
#include "tests/halcyx/map/MapFileTestSupport.h"

namespace ingameviewtest {

using namespace gamewidgetstest;

// A unit whose answers the test sets.
class Unit : public kyv::Entity {
public:
    Unit(const char* className, const char* displayName, int32_t player)
    {
        className_ = WideString(className);
        displayName_ = WideString(displayName);
        playerIndex_ = player;
    }
    bool isActor() override { return actor; }
    bool isAlive() override { return alive; }
    bool isVehicle() override { return vehicle; }
    bool isWeapon() override { return weapon; }
    bool isVisualEffect() override { return inert; }
    bool isDrivenBy(kyv::EntityHandle unit) override { return driver == unit; }
    kyv::EntityHandle getDriver() override { return driver; }
    void listCrew(std::vector<kyv::EntityHandle>& list) override { list.insert(list.end(), crew.begin(), crew.end()); }
    kyv::EntityHandle getActiveItem() override { return activeItem; }
    WideString clickSpeech() override { return speech; }
    bool canBarter() override { return barters; }
    bool canBarterNow() override { return barters; }

    bool actor = true;
    bool alive = true;
    bool vehicle = false;
    bool weapon = false;
    bool inert = false;
    bool barters = false;
    kyv::EntityHandle driver;
    std::vector<kyv::EntityHandle> crew; // what a vehicle lists aboard
    kyv::EntityHandle activeItem;
    WideString speech;
};

class InGameViewFixture : public GameWidgetsFixture {
protected:
    // The seat of the local player.
    static constexpr int32_t kLocalSeat = 1;

    InGameViewFixture()
    {
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World& w = world();
        w.reset();
        w.setMapEnabled(true);
        w.map().setCameraBounds(IntegerBox{{0, 0, 0}, {400, 0, 400}}); // 0..100 world units
        w.map().projection().setOrigin(Vector3(50.0f, 0.0f, 50.0f));
        halcyx::mapViewOptions.editorRunning = false;
    }
    ~InGameViewFixture() override
    {
        halcyx::mapViewOptions.editorRunning = false;
        kyv::World::current.reset();
    }

    static kyv::World& world() { return *kyv::World::current; }
    static kyv::Player& localSeat() { return world().players[kLocalSeat]; }

    // A unit in the world's table; a member of the local player's squad when `member`.
    Unit* addUnit(const char* className, const char* name, int32_t player, bool member = false)
    {
        auto* unit = static_cast<Unit*>(world().entities().addEntity(std::make_unique<Unit>(className, name, player)));
        if (member)
            world().players[static_cast<size_t>(player)].members.push_back(unit->handle());
        return unit;
    }
    // The map's pick list: the objects in drawing order (the last is the front-most).
    static void pick(const std::vector<halcyx::MapObjectCore*>& objects) { world().map().pickList = objects; }
    // Writes a tile file of the kind into the scratch folder and adds it to the map's tile set.
    uint16_t addTile(const char* name, uint8_t type)
    {
        const std::string path = std::string("tiles/") + name + ".til";
        halcyx::test::writeBytes(folder_ / path, maptest::tileBytes(2, 1, 2, type));
        return world().map().addTileName(halcyx::String(path.c_str()));
    }
    // A placed tile record of a tile, with flags.
    static std::unique_ptr<halcyx::MapObjectCore> placedTile(uint16_t tile, uint16_t flags = 0)
    {
        auto record = std::make_unique<halcyx::MapObjectCore>();
        record->kind = halcyx::MapObjectCore::KindPlacedTile;
        record->tileIndex = tile;
        record->flags = flags;
        return record;
    }
};

} // namespace ingameviewtest
