// What the world answers about the whole mission: where an entity can stand,
// what lies on the ground, which units are near, whether a unit stands on an
// exit grid, and the checksum of its lock-step state.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/world/NearestUnitSearch.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/ChecksumFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapObjectCore.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::Vector3;

// An actor of a computer player's squad.
class ComputerActor : public Actor {
public:
    bool isAIControlled() override { return true; }
};

// A stack of items of one type that merges with stacks of its type and splits off parts.
class Stack : public Entity {
public:
    bool isCollectable() override { return true; }
    bool mergeStack(EntityHandle item, int32_t n) override
    {
        auto* other = static_cast<Stack*>(item.get());
        if (other == this || other->kindName != kindName)
            return false;
        count += n;
        other->count -= n;
        if (other->count <= 0)
            other->destroy();
        return true;
    }
    EntityHandle splitStack(int32_t n) override;
    std::string kindName;
    int32_t count = 0;
};

class WorldQueryTest : public test::WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        world().map().buildGrid(IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
    }
    // The scenery, a human player and a computer player hostile to it: the human's and the computer's indices.
    std::pair<int32_t, int32_t> addHumanAndEnemy()
    {
        addPlayer(0, 0);
        const int32_t human = addPlayer(1, Player::ControlHuman);
        const int32_t enemy = addPlayer(2, Player::ControlComputer);
        world().setPlayerAlignment(-10, enemy, human);
        return {human, enemy};
    }
    // A living actor (it has hit points) at a place, a member of a player's squad.
    Actor& addMember(const Vector3& at, int32_t player)
    {
        ActorStatus living;
        living.hitPoints = 10;
        Actor& unit = addAt<Actor>(at);
        unit.setStatus(living);
        unit.setPlayerIndex(player);
        world().players[static_cast<size_t>(player)].members.push_back(unit.handle());
        return unit;
    }
    void TearDown() override
    {
        world().setHandler(nullptr);
        for (halcyx::MapObjectCore& tile : tiles)
            world().map().unlinkFromCells(tile);
        WorldFixture::TearDown();
    }

    // A placed tile with the box and flags, listed in the cells it covers.
    halcyx::MapObjectCore& tile(const Integer3& minimum, const Integer3& maximum, uint16_t flags = 0)
    {
        halcyx::MapObjectCore& t = tiles.emplace_back();
        t.kind = halcyx::MapObjectCore::KindPlacedTile;
        t.flags = flags;
        t.box = IntegerBox{minimum, maximum};
        world().map().linkToCells(t);
        return t;
    }
    // An entity of the world's table with a box of the extents, not on the map.
    template <class T = Entity> T& add(const Integer3& extent)
    {
        auto* entity = static_cast<T*>(world().entities().addEntity(std::make_unique<T>()));
        entity->box = IntegerBox{{0, 0, 0}, extent};
        return *entity;
    }
    // The same, standing on the map at the position.
    template <class T = Entity> T& addAt(const Vector3& position, const Integer3& extent = {1, 1, 1})
    {
        T& entity = add<T>(extent);
        entity.position = position;
        entity.updateMapPlacement();
        return entity;
    }

    std::deque<halcyx::MapObjectCore> tiles;
    WorldHandler screen;
};

EntityHandle Stack::splitStack(int32_t n)
{
    if (n >= count)
        return handle();
    auto* part = static_cast<Stack*>(EntityTable::current()->addEntity(std::make_unique<Stack>()));
    part->kindName = kindName;
    part->count = n;
    part->box = box;
    count -= n;
    return part->handle();
}

TEST_F(WorldQueryTest, TheFreeSpotIsTheFirstOfTheNearestRing)
{
    tile({0, -1, 0}, {1024, 0, 1024}); // a flat floor with its top at height 0
    Entity& entity = add({1, 4, 1});
    Vector3 spot(10.0f, 0.0f, 10.0f); // quarter units (40, 0, 40)
    ASSERT_TRUE(world().findFreeSpot(entity.handle(), spot));
    EXPECT_EQ(spot, Vector3(9.75f, 0.0f, 9.75f)) << "ring 1 starts at its corner (x - 1, z - 1)";

    // Ring 1 walled in: the search goes on at ring 2's first corner.
    tile({38, 0, 38}, {42, 20, 42});
    spot = Vector3(10.0f, 0.0f, 10.0f);
    ASSERT_TRUE(world().findFreeSpot(entity.handle(), spot));
    EXPECT_EQ(spot, Vector3(9.5f, 0.0f, 9.5f));

    EXPECT_TRUE(world().placeEntity(entity.handle(), Vector3(10.0f, 0.0f, 10.0f)));
    EXPECT_EQ(entity.position, Vector3(9.5f, 0.0f, 9.5f));
    EXPECT_EQ(entity.box.minimum, Integer3(38, 0, 38)) << "the box follows the entity off the map too";

    // A stale handle reads the null entity, which is never moved.
    const Vector3 nullPlace = world().entities().nullEntity().position;
    EXPECT_FALSE(world().placeEntity(EntityHandle(), Vector3(10.0f, 0.0f, 10.0f)));
    EXPECT_EQ(world().entities().nullEntity().position, nullPlace);
}

TEST_F(WorldQueryTest, AProbeTriesThreeHeightsBelowAndAboveThePoint)
{
    tile({0, -1, 0}, {1024, 0, 1024});
    tile({100, -10, 100}, {110, 20, 110}); // a wall
    Entity& entity = add({2, 4, 2});
    struct Case {
        Integer3 point;
        bool found;
        float height;
    };
    const Case cases[] = {
        {{40, 0, 40}, true, 0.0f},    // on the floor
        {{40, 2, 40}, true, 0.0f},    // half a unit above: the third try reaches the floor
        {{40, -2, 40}, true, 0.0f},   // half a unit inside the floor: the first try above
        {{40, 3, 40}, false, 0.0f},   // too high to fall onto the floor
        {{104, 0, 104}, false, 0.0f}, // inside the wall at every height
    };
    for (const Case& c : cases) {
        Vector3 out(-1.0f, -1.0f, -1.0f);
        EXPECT_EQ(world().probeSpot(entity.handle(), c.point, out), c.found) << c.point.y << " " << c.point.x;
        if (c.found)
            EXPECT_EQ(out,
                      Vector3(static_cast<float>(c.point.x) * 0.25f, c.height, static_cast<float>(c.point.z) * 0.25f));
        else
            EXPECT_EQ(out, Vector3(-1.0f, -1.0f, -1.0f)) << "a failed probe leaves the answer";
    }
}

TEST_F(WorldQueryTest, APlayersUnitInTheGameViewSearchesFarRings)
{
    // Quarter units (400, 0, 400); the only floor lies under ring 20's first corner.
    tile({379, -1, 379}, {380, 0, 380});
    const Vector3 start(100.0f, 0.0f, 100.0f);
    struct Case {
        const char* what;
        bool gameView;
        int32_t which; // 0 plain entity, 1 actor, 2 computer's actor
        bool found;
    };
    const Case cases[] = {
        {"actor without the game view", false, 1, false},
        {"actor in the game view", true, 1, true},
        {"computer's actor", true, 2, false},
        {"plain entity", true, 0, false},
    };
    for (const Case& c : cases) {
        world().setHandler(c.gameView ? &screen : nullptr);
        Entity& entity = c.which == 0 ? add({1, 4, 1})
            : c.which == 1            ? add<Actor>({1, 4, 1})
                                      : add<ComputerActor>({1, 4, 1});
        Vector3 spot = start;
        EXPECT_EQ(world().findFreeSpot(entity.handle(), spot), c.found) << c.what;
        EXPECT_EQ(spot, c.found ? Vector3(95.0f, 0.0f, 95.0f) : start) << c.what;
    }
}

TEST_F(WorldQueryTest, ADroppedItemMergesIntoAStackLyingThere)
{
    Stack& lying = addAt<Stack>(Vector3(20.0f, 0.0f, 20.0f));
    lying.kindName = "cartridge";
    lying.count = 10;
    Stack& carried = add<Stack>({1, 1, 1});
    carried.kindName = "cartridge";
    carried.count = 5;
    const int32_t before = world().entities().countEntities();

    EXPECT_EQ(world().dropItemAt(carried.handle(), 5, Vector3(20.5f, 0.0f, 20.0f)), lying.handle());
    EXPECT_EQ(lying.count, 15);
    world().entities().purgeDestroyedEntities();
    EXPECT_EQ(world().entities().countEntities(), before - 1) << "no new entity; the merged one is gone";

    // Another kind splits off its part and puts it down where it was dropped.
    Stack& other = add<Stack>({1, 1, 1});
    other.kindName = "grenade";
    other.count = 3;
    EntityHandle part = world().dropItemAt(other.handle(), 1, Vector3(20.5f, 0.0f, 20.0f));
    ASSERT_NE(part, other.handle());
    EXPECT_EQ(static_cast<Stack*>(part.get())->count, 1);
    EXPECT_EQ(other.count, 2);
    EXPECT_EQ(part.get()->position, Vector3(20.5f, 0.0f, 20.0f));
    EXPECT_EQ(part.get()->box.minimum, Integer3(82, 0, 80));
    EXPECT_TRUE(part.get()->isPlacedOnMap()) << "it lies on the map, where it is drawn and can be picked up";

    // What cannot be split puts nothing down, and the null entity standing for nothing stays where it is.
    Entity& plain = add({1, 1, 1});
    const Vector3 nullPlace = world().entities().nullEntity().position;
    EXPECT_EQ(world().dropItemAt(plain.handle(), 1, Vector3(5.0f, 0.0f, 5.0f)), EntityHandle());
    EXPECT_EQ(world().entities().nullEntity().position, nullPlace);

    // Taking a whole stack off the map answers it and unlists it.
    EXPECT_EQ(world().takeFromMap(lying.handle(), 15), lying.handle());
    EXPECT_FALSE(lying.isOnMap());
}

TEST_F(WorldQueryTest, NearestUnitSearchListsUnitsInsideTheRadiusAndTheNearestAnyway)
{
    const auto [human, enemy] = addHumanAndEnemy();

    Actor& observer = addMember(Vector3(10.0f, 0.0f, 10.0f), human);
    std::vector<EntityHandle> enemies;
    for (const float distance : {12.0f, 5.0f, 8.0f})
        enemies.push_back(addMember(Vector3(10.0f + distance, 0.0f, 10.0f), enemy).handle());
    Entity& dead = addAt(Vector3(11.0f, 0.0f, 10.0f)); // not alive
    dead.setPlayerIndex(enemy);
    world().players[static_cast<size_t>(enemy)].members.push_back(dead.handle());

    const Vector3 from(10.0f, 0.0f, 10.0f);
    NearestUnitSearch all(observer.handle(), from, 0.0f, true, NearestUnitSearch::Enemies);
    EXPECT_EQ(all.inRange, enemies) << "radius 0: every living enemy, in member order";
    EXPECT_EQ(all.nearest, enemies[1]);

    NearestUnitSearch near(observer.handle(), from, 10.0f, true, NearestUnitSearch::Enemies);
    EXPECT_EQ(near.inRange, (std::vector<EntityHandle>{enemies[1], enemies[2]}));

    NearestUnitSearch close(observer.handle(), from, 3.0f, true, NearestUnitSearch::Enemies);
    EXPECT_TRUE(close.inRange.empty());
    EXPECT_EQ(close.nearest, enemies[1]) << "the nearest is found beyond the radius";

    NearestUnitSearch withDead(observer.handle(), from, 3.0f, false, NearestUnitSearch::Enemies);
    EXPECT_EQ(withDead.nearest, dead.handle());
    EXPECT_EQ(withDead.inRange, std::vector<EntityHandle>{dead.handle()});

    NearestUnitSearch own(observer.handle(), from, 0.0f, true, NearestUnitSearch::Own);
    EXPECT_EQ(own.inRange, std::vector<EntityHandle>{observer.handle()});
}

// The search without the nearest measures the members in batches: the units inside keep the member
// order across batch boundaries; a member whose entity is gone is passed over and left in the list.
TEST_F(WorldQueryTest, NearestUnitSearchInRangeOnlyKeepsTheMemberOrderAcrossManyMembers)
{
    const auto [human, enemy] = addHumanAndEnemy();
    Actor& observer = addMember(Vector3(10.0f, 0.0f, 10.0f), human);
    std::vector<EntityHandle> inside;
    EntityHandle gone;
    for (int32_t i = 0; i < 70; ++i) {
        // Every third unit stands inside the radius of 5; the others at 20.
        const float distance = i % 3 == 0 ? static_cast<float>(i % 5) : 20.0f;
        Actor& unit = addMember(Vector3(10.0f + distance, 0.0f, 10.0f), enemy);
        if (i == 33)
            gone = unit.handle();
        else if (i % 3 == 0)
            inside.push_back(unit.handle());
    }
    gone.get()->destroy();
    world().entities().purgeDestroyedEntities();
    ASSERT_FALSE(gone.isValid());

    const Vector3 from(10.0f, 0.0f, 10.0f);
    NearestUnitSearch search(observer.handle(), from, 5.0f, true, NearestUnitSearch::Enemies, false);
    EXPECT_EQ(search.inRange, inside);
    EXPECT_TRUE(search.nearest.isNull());
    EXPECT_EQ(world().players[static_cast<size_t>(enemy)].members[33], gone) << "the member list is left as it was";
}

TEST_F(WorldQueryTest, AnExitGridCountsOnlyUnderTheUnitsFeet)
{
    Actor& unit = addAt<Actor>(Vector3(20.0f, 0.0f, 20.0f));
    unit.box = IntegerBox{{80, 0, 80}, {82, 8, 82}};
    unit.updateScreenBounds();
    struct Case {
        const char* what;
        IntegerBox box;
        uint16_t flags;
        bool onGrid;
    };
    const Case cases[] = {
        {"exit grid under the unit", {{78, -1, 78}, {84, 1, 84}}, World::FlagExitGrid, true},
        {"plain tile under the unit", {{78, -1, 78}, {84, 1, 84}}, 0, false},
        {"exit grid beside the unit", {{90, -1, 78}, {96, 1, 84}}, World::FlagExitGrid, false},
        {"exit grid at the unit's head", {{78, 6, 78}, {84, 9, 84}}, World::FlagExitGrid, false},
    };
    for (const Case& c : cases) {
        halcyx::MapObjectCore& t = tile(c.box.minimum, c.box.maximum, c.flags);
        EXPECT_EQ(world().isOnExitGrid(unit.handle()), c.onGrid) << c.what;
        world().map().unlinkFromCells(t);
        tiles.pop_back();
    }
}

// The checksum of a world of three units whose places come from the world generator.
std::vector<uint32_t> checksumsOfDrawnWorld(bool extraDraw)
{
    World::current = std::make_unique<World>();
    World& world = *World::current;
    world.reset();
    world.random.seed = 1234;
    for (int32_t i = 0; i < 3; ++i) {
        if (extraDraw && i == 1)
            world.random.next();
        Entity* unit = Actor::createInWorld();
        unit->position = Vector3(world.random.range(0.0f, 50.0f), 0.0f, world.random.range(0.0f, 50.0f));
    }
    std::vector<uint32_t> sums;
    world.checksumMode = World::ChecksumState;
    world.computeChecksums(sums);
    world.checksumMode = World::ChecksumProperties;
    world.computeChecksums(sums);
    return sums;
}

TEST_F(WorldQueryTest, TheChecksumFollowsTheGeneratorButNotTheLocalSelection)
{
    const std::vector<uint32_t> first = checksumsOfDrawnWorld(false);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(checksumsOfDrawnWorld(false), first) << "the same draws give the same checksums";
    const std::vector<uint32_t> diverged = checksumsOfDrawnWorld(true);
    EXPECT_NE(diverged[0], first[0]) << "one extra draw shows in the state checksum";
    EXPECT_NE(diverged[1], first[1]) << "one extra draw shows in the property checksum";

    // Selecting a unit is local to one machine: neither mode sees it.
    checksumsOfDrawnWorld(false);
    std::vector<EntityHandle> units;
    world().collectEntityHandles(units);
    ASSERT_FALSE(units.empty());
    units[0].get()->setSelected(true, 4321);
    units[1].get()->selectionStamp = 99;
    std::vector<uint32_t> selected;
    world().checksumMode = World::ChecksumState;
    world().computeChecksums(selected);
    world().checksumMode = World::ChecksumProperties;
    world().computeChecksums(selected);
    EXPECT_EQ(selected, first);
}

// The state checksum summed over the records the entities write to a stream.
uint32_t checksumOfWrittenStates(World& world)
{
    auto sums = halcyx::makeRef<halcyx::ChecksumFile>(0u);
    halcyx::BOStream out(sums.get(), true);
    out.writeUInt(0);
    std::vector<EntityHandle> handles;
    world.collectEntityHandles(handles);
    for (EntityHandle handle : handles)
        handle.get()->writeChecksumState(out);
    return sums->value();
}

TEST_F(WorldQueryTest, TheStateChecksumSumsTheWrittenRecordsAndFollowsRenames)
{
    world().checksumMode = World::ChecksumState;
    const std::vector<std::string> names = {"", "a", "sprites/impactfx/BloodPools.spr",
                                            "sprites/characters/a-name-long-enough-to-fill-more-than-one-block.spr"};
    std::vector<Entity*> made;
    for (size_t i = 0; i < 12; ++i) {
        Entity* entity = i % 3 == 0 ? Actor::createInWorld() : world().entities().addEntity(std::make_unique<Entity>());
        entity->position = Vector3(static_cast<float>(i) * 1.5f, 0.25f, 7.0f - static_cast<float>(i));
        entity->setSprite(halcyx::WideString(names[i % names.size()].c_str()));
        entity->sequenceFrame = static_cast<uint16_t>(i * 3);
        made.push_back(entity);
    }
    ActorStatus status = *made[3]->getStatus();
    status.hitPoints = 0x2345;
    status.bandageLevel = 2;
    static_cast<Actor*>(made[3])->setStatus(status);
    const auto expectWritten = [&](const char* step) {
        std::vector<uint32_t> sums;
        world().computeChecksums(sums);
        EXPECT_EQ(sums.at(0), checksumOfWrittenStates(world())) << step;
        return sums.at(0);
    };
    uint32_t last = expectWritten("as made");
    // Each change of a name shows: the name's summary is not kept past it.
    for (const char* name : {"sprites/fixtures/door.spr", "", "sprites/fixtures/door.spr"}) {
        made[5]->setSprite(halcyx::WideString(name));
        const uint32_t now = expectWritten(name);
        EXPECT_NE(now, last) << name;
        last = now;
    }
    made[0]->setSprite(made[7]->spriteName());
    made[1]->init();
    EXPECT_NE(expectWritten("renamed by copy and cleared"), last);
}

} // namespace
} // namespace kyv
