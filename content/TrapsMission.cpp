/*
 * Builds a small test mission from two tables, one of units and one of the items they carry, and
 * writes it together with its speech file. The entry point writes the speech file first, then
 * hands the yard builder to writeBuiltMission as a callback that fills the world. The builder
 * works in a fixed order: ground, units, items, seats, header. Items find their carriers by tag,
 * so the units have to stand before the items are made. Errors travel up as text, and an empty
 * string means success.
 */
#include "content/TrapsMission.h"

#include <filesystem>
#include <string>
#include <vector>

#include "content/ContentFiles.h"
#include "content/DemoMission.h"
#include "content/MapBuilder.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"

namespace fs = std::filesystem;
using halcyx::Vector3;
using halcyx::WideString;

namespace kyvcontent {

namespace {

constexpr const char* trapsMissionPath = "missions/test/traps.mis";
// Used twice, as the file written under core and as the speech file named in the world header, so
// the two stay in step.
constexpr const char* trapsSpeech = "missions/test/traps.txt";

// The yard: 128 x 128 map units of stone floor.
constexpr int32_t trapsYard = 128;

// Joined to its neighbours as adjacent string literals, so the trailing "; " is needed to part
// luck from the field that follows, such as hitPoints.
#define TRAPS_MISSION_BODY                                                                                             \
    "strength = 6; perception = 6; endurance = 6; charisma = 5; intelligence = 5; agility = 6; luck = 5; "

// The units, each with its tag, and where it stands (world units).
struct TrapsPlaced {
    const char* tag;
    const char* description;
    Vector3 at;
};

const TrapsPlaced trapsMissionUnits[] = {
    {"sapper",
     "Actor; Display Name = Sapper; Tag Name = sapper; Player Index = 0; Race Type = KYV; traps = 80; "
     "firstAid = 60; " TRAPS_MISSION_BODY "hitPoints = 30",
     Vector3(6.0f, 0.25f, 6.0f)},
    {"bomber",
     "Actor; Display Name = Bomber; Tag Name = bomber; Player Index = 0; Race Type = KYV; traps = 60; " TRAPS_MISSION_BODY
     "hitPoints = 30",
     Vector3(20.0f, 0.25f, 6.0f)},
    {"raider1",
     "Actor; Display Name = Raider; Tag Name = raider1; Player Index = 2; Race Type = KYV; " TRAPS_MISSION_BODY
     "hitPoints = 30",
     Vector3(8.0f, 0.25f, 24.0f)},
    {"raider2",
     "Actor; Display Name = Raider; Tag Name = raider2; Player Index = 2; Race Type = KYV; " TRAPS_MISSION_BODY
     "hitPoints = 30",
     Vector3(16.0f, 0.25f, 20.0f)},
    {"raider3",
     "Actor; Display Name = Raider; Tag Name = raider3; Player Index = 2; Race Type = KYV; " TRAPS_MISSION_BODY
     "hitPoints = 30",
     Vector3(17.5f, 0.25f, 20.5f)},
};

#undef TRAPS_MISSION_BODY

// The items in the packs, tagged.
struct TrapsCarried {
    const char* path;
    const char* tag;
    // Must match the tag of exactly one placed unit; the hand-held item fails the build on no
    // match or on several.
    const char* carrier;
};
const TrapsCarried trapsMissionItems[] = {
    {"entities/weapons/explosives/antiPersonnelMine.ent", "pressureMine", "sapper"},
    {"entities/weapons/explosives/triggerMine.ent", "triggerMine", "sapper"},
    {"entities/weapons/explosives/trapTrigger.ent", "radio", "sapper"},
    {"entities/items/Enhancers/firstAidKit.ent", "kit", "sapper"},
    {"entities/weapons/explosives/timerMine.ent", "timerMine", "bomber"},
};

std::string buildTrapsYard(kyv::World& world)
{
    MapBuilder b(world.map());
    if (!b.startMap(0, 0, trapsYard, trapsYard) || !b.ground(0, 0, trapsYard, trapsYard))
        return "the map cannot be built";
    // The first unit that fails ends the build with its own error text.
    for (const TrapsPlaced& unit : trapsMissionUnits)
        if (std::string error = placeDescribed(unit.tag, unit.description, unit.at); !error.empty())
            return error;
    for (const TrapsCarried& carried : trapsMissionItems) {
        kyv::EntityHandle made;
        if (std::string error = makeTagged(carried.path, 0, carried.tag, made); !error.empty())
            return error;
        // The trigger mine is laid from a hand: the sapper holds it in his second one.
        if (std::string(carried.tag) == "triggerMine") {
            std::vector<kyv::EntityHandle> found;
            world.entities().findTaggedEntities(WideString(carried.carrier), found);
            kyv::EntityHandle displaced;
            // The match count is tested first, so found[0] is read only when it exists. An empty
            // result from equipItem counts as success, and the displaced handle is not used
            // afterwards.
            if (found.size() != 1 || !found[0].get()->equipItem(made, displaced, 1, true).isEmpty())
                return std::string("no hand of ") + carried.carrier + " takes " + carried.tag;
            // Skips the packing below, as the item is already in the hand.
            continue;
        }
        if (std::string error = packInto(world, made, carried.carrier, carried.tag); !error.empty())
            return error;
    }
    if (std::string error = seatHumanAgainstComputer(world, "Sappers", "Raiders", Vector3(4.0f, 0.25f, 4.0f));
        !error.empty())
        return error;
    // This key has to equal the one generateTrapsMission writes to the speech file, where it
    // stands for "Mine Yard".
    world.header.nameKey = WideString("MISSION_TRAPS_NAME");
    world.header.speechFile = WideString(trapsSpeech);
    world.header.maxPlayers = 1;
    world.startHour = 10;
    world.forceStartHour = 1;
    return std::string();
}

} // namespace

int generateTrapsMission(const GeneratorContext& context)
{
    // Comes before the build, which creates entities from descriptions and entity files.
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    // A failure here returns before the mission itself is built.
    if (!writeFile(core / trapsSpeech, std::string("MISSION_TRAPS_NAME = {Mine Yard}\n")))
        return fail("cannot write " + (core / trapsSpeech).string());
    return writeBuiltMission(context, trapsMissionPath, buildTrapsYard, true);
}

} // namespace kyvcontent
