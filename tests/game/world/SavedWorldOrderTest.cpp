// A saved game goes on tick for tick as the unbroken game: the demo mission
// saved and loaded through the world's own save keeps the order in which its
// map lists the entities standing together (a step's first obstacle is the
// one listed first), and a thrown weapon falling at the save falls on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/Physics.h"
#include "game/gui/SaveHeader.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapRegion.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

class SavedWorldOrderTest : public test::BuiltContentFixture {
protected:
    // The demo mission a few ticks in, as the game runs before a save.
    void openDemo()
    {
        world().openMission(WideString("missions/demo/demo.mis"), true, nullptr);
        runTicks(20);
    }

    // Writes the running world as the game's quick save does; the world goes on as it was.
    void save(const char* name)
    {
        halcyx::fileManager.setSearchPath(halcyx::fileManager.searchPath() + WideString(";") +
                                          WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
        Server host;
        SessionLink writer(&host);
        SaveHeader header;
        ASSERT_TRUE(world().saveMission(WideString(name), nullptr, &header, &writer));
    }

    // Reads the save into a fresh current world, as the game's quick load does.
    void load(const char* name)
    {
        World::current = std::make_unique<World>();
        world().reset();
        World::savedGameMode = 1;
        Server loaded;
        SessionLink reader(&loaded);
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString(name), halcyx::openRead);
        const bool read = world().loadMission(file.get(), true, nullptr, &reader);
        World::savedGameMode = 0;
        ASSERT_TRUE(read);
    }

    // Every cell of the map, in grid order, with what it lists in its order: entities by table index, placed
    // tiles as "t".
    std::vector<std::string> cellLists()
    {
        std::vector<std::string> lists;
        for (const std::unique_ptr<halcyx::MapRegion>& region : world().map().regions()) {
            if (!region)
                continue;
            for (int32_t cx = 0; cx < halcyx::MapRegion::CellsPerSide; ++cx)
                for (int32_t cz = 0; cz < halcyx::MapRegion::CellsPerSide; ++cz) {
                    std::string listed;
                    for (halcyx::MapObjectCore* object : region->cell(cx, cz))
                        listed += object->isPlacedTile()
                            ? std::string(" t")
                            : " " + std::to_string(entityOfMapObject(*object).tableIndex());
                    if (!listed.empty())
                        lists.push_back(std::to_string(cx) + "," + std::to_string(cz) + ":" + listed);
                }
        }
        return lists;
    }
};

TEST_F(SavedWorldOrderTest, TheLoadedMapListsTheEntitiesInTheOrderTheSavedOneDid)
{
    openDemo();
    // The first half of the entities on the map steps aside and back, last first: each is listed again behind
    // the others in its cells, so the map lists them in another order than the table's.
    std::vector<EntityHandle> handles;
    world().collectEntityHandles(handles);
    std::vector<Entity*> placed;
    for (EntityHandle handle : handles)
        if (!handle.get()->footprint.isZero())
            placed.push_back(handle.get());
    ASSERT_GE(placed.size(), 4u);
    for (size_t i = placed.size() / 2; i-- > 0;) {
        Entity& entity = *placed[i];
        halcyx::IntegerBox aside = entity.box;
        aside.minimum.x += 8;
        aside.maximum.x += 8;
        world().map().moveObject(entity, aside);
        entity.updateMapPlacement();
    }
    const std::vector<std::string> before = cellLists();

    test::ScratchFolder folder;
    save("order.sav");
    EXPECT_EQ(cellLists(), before) << "saving changed the map";
    load("order.sav");
    EXPECT_EQ(cellLists(), before);
}

TEST_F(SavedWorldOrderTest, AThrownWeaponFallingAtTheSaveFallsOnTickForTick)
{
    openDemo();
    // A knife lands in the air, as a thrown weapon's flight ends where it met its target, and falls from there.
    EntityHandle knife = loadEntityFile(WideString("entities/weapons/melee/knife.ent"), 0);
    ASSERT_TRUE(knife.isValid());
    Entity* chief = tagged("raiderChief");
    ASSERT_NE(chief, nullptr);
    Entity& weapon = *knife.get();
    weapon.position = chief->position + Vector3(1.0f, 3.0f, 0.0f);
    weapon.updateMapPlacement();
    Entity* physics = Physics::ClassTypePhysics.create(true);
    ASSERT_NE(physics, nullptr);
    physics->setPhysicsFlags(1, 1, 0, 1, 1, 1);
    physics->setMotion(Vector3(), Vector3(), 0, Vector3(), 0, 0);
    physics->setAttached(knife);
    runTicks(3);
    const float atSave = knife.get()->position.y;
    ASSERT_GT(atSave, chief->position.y + 1.0f) << "still in the air at the save";

    test::ScratchFolder folder;
    save("fall.sav");
    struct Tick {
        float height = 0.0f;
        std::vector<uint32_t> checksums;
        bool operator==(const Tick& o) const { return height == o.height && checksums == o.checksums; }
    };
    const auto play = [&](int32_t ticks) {
        std::vector<Tick> seen;
        for (int32_t i = 0; i < ticks; ++i) {
            runTicks(1);
            Tick tick;
            tick.height = knife.get()->position.y;
            world().computeChecksums(tick.checksums);
            seen.push_back(tick);
        }
        return seen;
    };
    const std::vector<Tick> unbroken = play(15);
    ASSERT_LT(unbroken.back().height, atSave - 1.0f) << "the knife falls";
    ASSERT_EQ(unbroken.back().height, unbroken[unbroken.size() - 2].height) << "and comes to rest";
    load("fall.sav");
    const std::vector<Tick> loaded = play(15);
    for (size_t i = 0; i < unbroken.size(); ++i) {
        EXPECT_EQ(loaded[i].height, unbroken[i].height) << "the knife's height after " << i + 1 << " ticks";
        EXPECT_EQ(loaded[i].checksums, unbroken[i].checksums) << "the world after " << i + 1 << " ticks";
    }
}

} // namespace
} // namespace kyv
