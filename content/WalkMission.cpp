#include "content/WalkMission.h"

#include <memory>
#include <string>

#include "content/ContentFiles.h"
#include "content/DemoMission.h"
#include "content/MapBuilder.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"

namespace fs = std::filesystem;
using halcyx::Integer3;
using halcyx::WideString;

namespace kyvcontent {

namespace {

constexpr const char* kWalkMission = "missions/test/walk.mis";
// The mission's own speech file: its name.
constexpr const char* kWalkSpeech = "missions/test/walk.txt";
const char* const kWalkSpeechText = "MISSION_WALK_NAME = {Walk Test}\n";
constexpr const char* kWalkScenario = "missions/test/walk-scenario.txt";

// The yard: 96 x 96 map units of stone floor, standing height 1 (world 0.25).
constexpr int32_t kYard = 96;
// The wall across the yard at z = 48, with a doorway two floor tiles wide at x = 36..48.
constexpr int32_t kWallZ = 48;
constexpr int32_t kDoorwayX = 36;
constexpr int32_t kDoorwayWidth = 2 * MapBuilder::FloorTile;
// The block beyond the wall: one floor tile wide and deep, a storey high, its
// top at height 13; the ladder leans on its front (-z) face.
constexpr int32_t kBlockX = 60;
constexpr int32_t kBlockZ = 72;

// The two actors: the one that walks, and the one that stands in its way.
constexpr const char* kWalker = "Actor; Display Name = Walker; Tag Name = walker; Player Index = 1; "
                                "strength = 6; perception = 6; endurance = 6; charisma = 5; intelligence = 5; "
                                "agility = 6; luck = 5; hitPoints = 30";
constexpr const char* kBlocker = "Actor; Display Name = Blocker; Tag Name = blocker; Player Index = 0; "
                                 "strength = 6; perception = 6; endurance = 6; charisma = 5; intelligence = 5; "
                                 "agility = 6; luck = 5; hitPoints = 30";

// The scenario: the walker goes through the doorway (round the blocker), then up the ladder onto the block.
const char* const kScenarioText = "// The walk test: orders queued at ticks, one a key (order1, order2, ...):\n"
                                  "// <tick> <unit tag> <walk|run> <x> <y> <z>, world units.\n"
                                  "mission = {missions/test/walk.mis}\n"
                                  "ticks = {600}\n"
                                  "order1 = {2 walker walk 10.5 0.25 15.0}\n"
                                  "order2 = {280 walker walk 15.75 3.25 18.75}\n";

// Builds the mission into the world; the error, or empty when it was built.
std::string buildWalk(kyv::World& world)
{
    MapBuilder b(world.map());
    if (!b.startMap(0, 0, kYard, kYard) || !b.ground(0, 0, kYard, kYard))
        return "the map cannot be built";
    bool ok = true;
    for (int32_t x = 0; x < kYard && ok; x += MapBuilder::FloorTile)
        if (x < kDoorwayX || x >= kDoorwayX + kDoorwayWidth)
            ok = b.place("tiles/wall_z.til", Integer3(x, 1, kWallZ), 0);
    // The block: six walls one behind the other, with the ladder in front.
    for (int32_t z = kBlockZ; z < kBlockZ + MapBuilder::FloorTile && ok; ++z)
        ok = b.place("tiles/wall_z.til", Integer3(kBlockX, 1, z), 0);
    ok = ok && b.place("tiles/ladder.til", Integer3(kBlockX + 1, 1, kBlockZ - 1), 0);
    if (!ok)
        return "a tile cannot be placed";

    for (const char* description : {kWalker, kBlocker}) {
        kyv::EntityTemplate actor;
        std::string error;
        if (!actor.parse(description, error))
            return error;
        if (!actor.create(error).isValid())
            return "an actor cannot be made: " + error;
    }
    auto place = [&world](const char* tag, float x, float z) {
        std::vector<kyv::EntityHandle> found;
        world.entities().findTaggedEntities(WideString(tag), found);
        if (found.size() != 1)
            return false;
        kyv::Entity* actor = found[0].get();
        actor->position = halcyx::Vector3(x, 0.25f, z);
        actor->setSprite(WideString());
        actor->updateMapPlacement();
        return true;
    };
    // The walker south of the wall; the blocker between it and the doorway.
    if (!place("walker", 10.5f, 4.0f) || !place("blocker", 10.5f, 8.0f))
        return "the actors cannot be placed";

    auto* entry = static_cast<kyv::SpawnPoint*>(kyv::SpawnPoint::ClassTypeSpawnPoint.create(true));
    if (entry == nullptr)
        return "a spawn point cannot be made";
    entry->type = WideString("Specific Player");
    entry->setPlayerIndex(1);
    entry->position = halcyx::Vector3(4.0f, 0.25f, 4.0f);
    world.teams[1].name = WideString("Walkers");
    world.teams[1].enabled = 1;
    world.players[1].name = WideString("Human");
    world.players[1].info.team = 1;
    world.header.nameKey = WideString("MISSION_WALK_NAME");
    world.header.speechFile = WideString(kWalkSpeech);
    world.header.maxPlayers = 1;
    world.startHour = 10;
    world.forceStartHour = 1;
    return std::string();
}

} // namespace

int generateWalkMission(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    if (!writeFile(core / kWalkScenario, std::string(kScenarioText)))
        return fail("cannot write " + (core / kWalkScenario).string());
    if (!writeFile(core / kWalkSpeech, std::string(kWalkSpeechText)))
        return fail("cannot write " + (core / kWalkSpeech).string());
    // Stored as a load gives it, as the demo mission is.
    return writeBuiltMission(context, kWalkMission, buildWalk, true);
}

} // namespace kyvcontent
