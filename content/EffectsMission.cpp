/*
 * Builds a small combat scene in memory and writes it out as a mission, along with the speech file
 * that holds its name. Two tables drive the build: one places the units and tags them, the other
 * puts arms into the packs of the units with those tags. The world is filled in order, from the
 * map through units, arms and spawn point to teams and seats, and the first of these steps to fail
 * ends the build with a text that says what went wrong.
 */
#include "content/EffectsMission.h"

#include <memory>
#include <string>
#include <vector>

#include "content/ContentFiles.h"
#include "content/DemoMission.h"
#include "content/MapBuilder.h"
#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"

namespace fs = std::filesystem;
using halcyx::WideString;

namespace kyvcontent {

namespace {

constexpr const char* kEffectsMission = "missions/test/effects.mis";
// The mission's own speech file: its name.
constexpr const char* kEffectsSpeech = "missions/test/effects.txt";
// The key must stay equal to the header's nameKey set in buildEffects, or the mission's name no
// longer leads to this text.
const char* const kEffectsSpeechText = "MISSION_EFFECTS_NAME = {Effects Test}\n";

// The yard: 64 x 64 map units of stone floor (16 x 16 world units).
constexpr int32_t kYard = 64;

// A unit of the mission: its template, name, tag, seat and place (world units).
struct EffectsUnit {
    const char* path;
    const char* name;
    // Also the key by which kEffectsArms names its carrier, so a tag changed here must be changed
    // there too.
    const char* tag;
    // The seat that owns the unit: 1 for the human, 2 for the dummies' seat that buildEffects
    // adds.
    int32_t playerIndex;
    float x;
    float z;
};
// Places must stay inside the yard's 16 x 16 world units. Each shooter faces a dummy almost
// straight across: the gunner at about 7 units (z 3 to 10), the grenadier at 8 and the burner at
// only 5 (z 3 to 8).
const EffectsUnit kEffectsUnits[] = {
    {"entities/squad/demo/soldier_1.ent", "Gunner", "gunner", 1, 4.0f, 3.0f},
    {"entities/squad/demo/soldier_2.ent", "Grenadier", "grenadier", 1, 8.0f, 3.0f},
    {"entities/squad/demo/soldier_3.ent", "Burner", "burner", 1, 12.0f, 3.0f},
    {"entities/squad/demo/soldier_1.ent", "Left Dummy", "dummyLeft", 2, 4.5f, 10.0f},
    {"entities/squad/demo/soldier_2.ent", "Middle Dummy", "dummyMiddle", 2, 8.0f, 11.0f},
    {"entities/squad/demo/soldier_3.ent", "Right Dummy", "dummyRight", 2, 11.5f, 8.0f},
};

// The arms in the shooters' packs, tagged; count 0: the template's.
struct EffectsArms {
    const char* path;
    int32_t count;
    const char* tag;
    const char* carrier;
};
const EffectsArms kEffectsArms[] = {
    {"entities/weapons/heavy/minigun.ent", 0, "gunnerMinigun", "gunner"},
    {"entities/ammo/556mm.ent", 120, "gunnerRounds", "gunner"},
    {"entities/weapons/thrown/grenade.ent", 0, "grenadierGrenade", "grenadier"},
    {"entities/weapons/heavy/flamer.ent", 0, "burnerFlamer", "burner"},
    {"entities/ammo/flamerfuel.ent", 30, "burnerFuel", "burner"},
};

// Builds the mission into the world; the error, or empty when it was built.
std::string buildEffects(kyv::World& world)
{
    MapBuilder b(world.map());
    if (!b.startMap(0, 0, kYard, kYard) || !b.ground(0, 0, kYard, kYard))
        return "the map cannot be built";

    for (const EffectsUnit& unit : kEffectsUnits) {
        kyv::EntityHandle made = kyv::loadEntityFile(WideString(unit.path), -1);
        if (!made.isValid())
            return std::string("the template ") + unit.path + " cannot be read";
        kyv::Entity* body = made.get();
        if (!world.placeEntity(made, halcyx::Vector3(unit.x, 0.0f, unit.z)))
            return std::string("no free spot for ") + unit.name;
        body->updateMapPlacement();
        body->setCustomName(WideString(unit.name));
        body->setTagName(WideString(unit.tag));
        body->setPlayerIndex(unit.playerIndex);
    }
    // Runs after the units are placed, because each item goes to a carrier named by its tag.
    for (const EffectsArms& arms : kEffectsArms) {
        kyv::EntityHandle made;
        if (std::string error = makeTagged(arms.path, arms.count, arms.tag, made); !error.empty())
            return error;
        if (std::string error = packInto(world, made, arms.carrier, arms.tag); !error.empty())
            return error;
    }

    auto* entry = static_cast<kyv::SpawnPoint*>(kyv::SpawnPoint::ClassTypeSpawnPoint.create(true));
    if (entry == nullptr)
        return "a spawn point cannot be made";
    entry->type = WideString("Specific Player");
    entry->setPlayerIndex(1);
    // The view opens on the spawn point: the middle of the yard, between the shooters and the dummies.
    entry->position = halcyx::Vector3(8.0f, 0.0f, 6.5f);

    // These slots are written in place, so the world must already come with teams 1 and 2 and seat
    // 1. The dummies' seat is appended instead, and its playerIndex of 2 matches its position when
    // seats 0 and 1 stand before it.
    world.teams[1].name = WideString("Shooters");
    world.teams[1].enabled = 1;
    world.teams[2].name = WideString("Dummies");
    world.teams[2].enabled = 1;
    world.players[1].name = WideString("Human");
    world.players[1].info.team = 1;
    kyv::Player dummies;
    dummies.name = WideString("Dummies");
    dummies.playerIndex = 2;
    dummies.info.team = 2;
    world.players.push_back(dummies);
    // Each direction has an entry of its own, so both are set. The copy comes last so that the
    // current alignment starts out with the same values.
    world.initialAlignment.at(1, 2) = -10;
    world.initialAlignment.at(2, 1) = -10;
    world.alignment = world.initialAlignment;

    world.header.nameKey = WideString("MISSION_EFFECTS_NAME");
    world.header.speechFile = WideString(kEffectsSpeech);
    world.header.maxPlayers = 1;
    // Late evening, so that the shots' lights stand out against the dark.
    world.startHour = 21;
    world.forceStartHour = 1;
    return std::string();
}

} // namespace

int generateEffectsMission(const GeneratorContext& context)
{
    // Must come before the build, which loads entity templates and creates a spawn point through
    // its class type.
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    if (!writeFile(core / kEffectsSpeech, std::string(kEffectsSpeechText)))
        return fail("cannot write " + (core / kEffectsSpeech).string());
    return writeBuiltMission(context, kEffectsMission, buildEffects, true);
}

} // namespace kyvcontent
