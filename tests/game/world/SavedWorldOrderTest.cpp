// A saved game goes on tick for tick as the unbroken game: the demo mission
// saved and loaded through the world's own save keeps the order in which its
// map lists the entities standing together (a step's first obstacle is the
// one listed first).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/MapObjectEntity.h"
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

} // namespace
} // namespace kyv
