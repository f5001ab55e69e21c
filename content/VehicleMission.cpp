/*
 * Builds the vehicle test mission and writes it with its speech file. The generator registers the
 * entity classes, writes the speech text and hands buildVehicleYard to the mission writer as a
 * callback. That callback lays the floor and obstacles, places the units from a table, seats the
 * two sides and fills in the header. An error travels back as text, with an empty string meaning
 * success. Sprites and the tank's turret template are named by paths that VehicleContent.cpp also
 * uses, so they must be renamed in both places.
 */
#include "content/VehicleMission.h"

#include <filesystem>
#include <string>
#include <vector>

#include "content/ContentFiles.h"
#include "content/DemoMission.h"
#include "content/MapBuilder.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"

namespace fs = std::filesystem;
using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

namespace kyvcontent {

namespace {

constexpr const char* vehicleMissionPath = "missions/test/vehicles.mis";
// The mission's own speech file: its name.
constexpr const char* kVehicleSpeech = "missions/test/vehicles.txt";

// The yard: 128 x 128 map units of stone floor, standing height 1 (world 0.25).
constexpr int32_t vehicleYard = 128;

// The character of everyone standing in the yard.
#define VEHICLE_MISSION_BODY                                                                                           \
    "strength = 6; perception = 6; endurance = 6; charisma = 5; intelligence = 5; agility = 6; luck = 5; "

// The units and vehicles, each with its tag, and where it stands (world units).
struct Placed {
    const char* tag;
    const char* description;
    // A world unit is four map units, so the yard spans 0 to 32 here, and a height of 0.25 stands
    // on the bare floor. The second raider at (29, 29) is at map position (116, 116).
    Vector3 at;
};

// Positions and obstacles belong together. From the buggy at (8, 6) the way along z meets the
// dummy at 12, the quarter step at 15 and the half step at 22.5, while the way along x meets the
// ledge at 13.5. The line from the tank to the hidden barrel crosses x = 3 near z = 23.4, inside
// the wall's 7.5 to 25.5; move one of them and the barrel may come into view.
const Placed vehicleMissionUnits[] = {
    {"driver",
     "Actor; Display Name = Driver; Tag Name = driver; Player Index = 0; Race Type = KYV; pilot = 60; " VEHICLE_MISSION_BODY
     "hitPoints = 30",
     Vector3(6.0f, 0.25f, 6.0f)},
    {"buggy",
     "Vehicle; Display Name = Dune Buggy; Tag Name = buggy; Vehicle Type = DuneBuggy; Sprite = sprites/vehicles/buggy.spr; "
     "Button Sprite = sprites/vehicles/controls.spr; Max Speed = 3; Max Run Speed = 6; Turning Rate = 12; "
     "Gunner Enabled = false; Num Passangers = 1; maxHitPoints = 80; hitPoints = 80",
     Vector3(8.0f, 0.25f, 6.0f)},
    {"car",
     "Vehicle; Display Name = Car; Tag Name = car; Vehicle Type = Car; Sprite = sprites/vehicles/car.spr; "
     "Max Speed = 3; Max Run Speed = 6; Gunner Enabled = false; Num Passangers = 3; maxHitPoints = 100; "
     "hitPoints = 100",
     Vector3(24.0f, 0.25f, 8.0f)},
    // A tank with a gunner's seat, the gunner beside it, and two barrels: one in the open, one behind the wall.
    {"tank",
     "Vehicle; Display Name = Tank; Tag Name = tank; Vehicle Type = Tank; Sprite = sprites/vehicles/tank.spr; "
     "Button Sprite = sprites/vehicles/controls.spr; Max Speed = 2; Max Run Speed = 4; Turning Rate = 8; "
     "Gunner Enabled = true; Num Passangers = 2; Main Weapon = entities/vehicles/tank_turret.ent; "
     "Width = 1.5; Length = 3.5; Height = 2; maxHitPoints = 200; hitPoints = 200",
     Vector3(20.0f, 0.25f, 16.0f)},
    {"gunner",
     "Actor; Display Name = Gunner; Tag Name = gunner; Player Index = 0; Race Type = KYV; bigGuns = 60; "
     VEHICLE_MISSION_BODY "hitPoints = 30",
     Vector3(18.0f, 0.25f, 13.0f)},
    {"barrel",
     "Breakable; Display Name = Barrel; Tag Name = barrel; Sprite = sprites/breakables/barrel.spr; Is Metal = true; "
     "maxHitPoints = 20; hitPoints = 20",
     Vector3(26.0f, 0.25f, 20.0f)},
    {"hidden barrel",
     "Breakable; Display Name = Barrel; Tag Name = hiddenbarrel; Sprite = sprites/breakables/barrel.spr; "
     "Is Metal = true; maxHitPoints = 20; hitPoints = 20",
     Vector3(1.5f, 0.25f, 24.0f)},
    {"dummy",
     "Actor; Display Name = Dummy; Tag Name = dummy; Player Index = 2; Race Type = Dummy; " VEHICLE_MISSION_BODY
     "hitPoints = 30",
     Vector3(8.0f, 0.25f, 12.0f)},
    {"yakhorn",
     "Actor; Display Name = Yakhorn; Tag Name = yakhorn; Player Index = 0; Race Type = Yakhorn; "
     "Sprite = sprites/critters/YakhornTippable.spr; strength = 8; endurance = 7; agility = 3; hitPoints = 22",
     Vector3(16.0f, 0.25f, 26.0f)},
    {"raider1",
     "Actor; Display Name = Raider; Tag Name = raider1; Player Index = 2; Race Type = KYV; " VEHICLE_MISSION_BODY
     "hitPoints = 30",
     Vector3(28.0f, 0.25f, 28.0f)},
    {"raider2",
     "Actor; Display Name = Raider; Tag Name = raider2; Player Index = 2; Race Type = KYV; " VEHICLE_MISSION_BODY
     "hitPoints = 30",
     Vector3(29.0f, 0.25f, 29.0f)},
};

#undef VEHICLE_MISSION_BODY

// Returns the error, or an empty string when the yard is complete. It stops at the first failure
// and leaves what was already placed in the world.
std::string buildVehicleYard(kyv::World& world)
{
    MapBuilder b(world.map());
    // The map is started before its floor is laid, and the floor is not tried when the start
    // fails.
    if (!b.startMap(0, 0, vehicleYard, vehicleYard) || !b.ground(0, 0, vehicleYard, vehicleYard))
        return "the map cannot be built";
    // Every loop below tests this flag, so the first tile that fails ends them all and the later
    // ones place nothing. Positions are map units and a floor tile is six wide: x from 24 to 42
    // takes three tiles and covers 6 to 10.5 in the world. Each layer adds a quarter unit, so the
    // four layers of the ledge make one.
    bool ok = true;
    // A step of a quarter unit across the way at z = 15 .. 16.5, x = 6 .. 10.5.
    for (int32_t x = 24; x < 42 && ok; x += MapBuilder::FloorTile)
        ok = b.place("tiles/floor_stone.til", Integer3(x, 1, 60), 0);
    // A step of half a unit at z = 22.5 .. 24: two layers.
    for (int32_t y = 1; y <= 2 && ok; ++y)
        for (int32_t x = 24; x < 42 && ok; x += MapBuilder::FloorTile)
            ok = b.place("tiles/floor_stone.til", Integer3(x, y, 90), 0);
    // A ledge: a platform a unit high at x = 13.5 .. 18, z = 3 .. 7.5, with the quarter step before it.
    for (int32_t y = 1; y <= 4 && ok; ++y)
        for (int32_t x = 54; x < 72 && ok; x += MapBuilder::FloorTile)
            for (int32_t z = 12; z < 30 && ok; z += MapBuilder::FloorTile)
                ok = b.place("tiles/floor_stone.til", Integer3(x, y, z), 0);
    // A wall along z at x = 3.
    for (int32_t z = 30; z < 102 && ok; z += MapBuilder::FloorTile)
        ok = b.place("tiles/wall_x.til", Integer3(12, 1, z), 0);
    if (!ok)
        return "a tile cannot be placed";

    // The units come after the tiles, in table order, and the first error is handed on unchanged.
    for (const Placed& unit : vehicleMissionUnits)
        if (std::string error = placeDescribed(unit.tag, unit.description, unit.at); !error.empty())
            return error;
    if (std::string error = seatHumanAgainstComputer(world, "Drivers", "Raiders", Vector3(4.0f, 0.25f, 4.0f));
        !error.empty())
        return error;
    // The key must be the one generateVehicleMission writes into the speech file, where it stands
    // for the name Vehicle Yard.
    world.header.nameKey = WideString("MISSION_VEHICLES_NAME");
    world.header.speechFile = WideString(kVehicleSpeech);
    world.header.maxPlayers = 1;
    world.startHour = 10;
    world.forceStartHour = 1;
    return std::string();
}

} // namespace

int generateVehicleMission(const GeneratorContext& context)
{
    // Comes first because the yard's descriptions name entity classes, which must be known when
    // the callback creates the units.
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    // The header refers to this file by the same constant. If it cannot be written, the mission is
    // not built at all.
    if (!writeFile(core / kVehicleSpeech, std::string("MISSION_VEHICLES_NAME = {Vehicle Yard}\n")))
        return fail("cannot write " + (core / kVehicleSpeech).string());
    return writeBuiltMission(context, vehicleMissionPath, buildVehicleYard, true);
}

} // namespace kyvcontent
