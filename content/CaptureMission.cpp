#include "content/CaptureMission.h"

#include <filesystem>
#include <string>

#include "content/ContentFiles.h"
#include "content/DemoMission.h"
#include "content/MapBuilder.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/collectable/CaptureItem.h"
#include "game/world/MissionHeader.h"
#include "game/world/World.h"

namespace fs = std::filesystem;
using halcyx::Vector3;
using halcyx::WideString;

namespace kyvcontent {

namespace {

constexpr const char* captureMissionPath = "missions/test/capture.mis";
constexpr const char* captureSpeech = "missions/test/capture.txt";

// The yard: 128 x 128 map units of stone floor.
constexpr int32_t captureYard = 128;

struct CapturePlaced {
    const char* tag;
    const char* description;
    Vector3 at;
};

const CapturePlaced captureRunner = {
    "runner",
    "Actor; Display Name = Runner; Tag Name = runner; Player Index = 0; Race Type = KYV; strength = 6; "
    "perception = 6; endurance = 6; charisma = 5; intelligence = 5; agility = 7; luck = 5; hitPoints = 30",
    Vector3(6.0f, 0.25f, 6.0f)};

// The flags: their tags, teams and homes.
struct CaptureFlag {
    const char* tag;
    int32_t team;
    Vector3 at;
};
const CaptureFlag captureFlags[] = {{"homeFlag", 2, Vector3(4.0f, 0.25f, 8.0f)},
                                    {"enemyFlag", 1, Vector3(24.0f, 0.25f, 24.0f)}};

// The four human seats, two a team, each with its squad's entry off the runner's way between the flags; and
// where a team's squad enters when its player takes a seat of the other team.
const HumanSeat captureSeats[] = {{"Red One", 1, Vector3(24.0f, 0.25f, 12.0f)},
                                  {"Blue One", 2, Vector3(12.0f, 0.25f, 24.0f)},
                                  {"Red Two", 1, Vector3(27.0f, 0.25f, 12.0f)},
                                  {"Blue Two", 2, Vector3(12.0f, 0.25f, 27.0f)}};
const TeamEntry captureTeamEntries[] = {{1, Vector3(30.0f, 0.25f, 12.0f)}, {2, Vector3(12.0f, 0.25f, 30.0f)}};

std::string buildCaptureYard(kyv::World& world)
{
    MapBuilder b(world.map());
    if (!b.startMap(0, 0, captureYard, captureYard) || !b.ground(0, 0, captureYard, captureYard))
        return "the map cannot be built";
    if (std::string error = placeDescribed(captureRunner.tag, captureRunner.description, captureRunner.at);
        !error.empty())
        return error;
    for (const CaptureFlag& placed : captureFlags) {
        auto* flag = static_cast<kyv::CaptureItem*>(kyv::CaptureItem::ClassTypeCaptureItem.create(true));
        if (flag == nullptr)
            return std::string(placed.tag) + " cannot be made";
        flag->setTagName(WideString(placed.tag));
        flag->setCustomName(WideString("flag"));
        flag->setCaptureTeam(placed.team);
        flag->setSprite(WideString("sprites/items/flag.spr"));
        flag->setSequence(WideString("default"));
        flag->position = placed.at;
        flag->updateMapPlacement();
    }
    // Red against Blue: every seat is a human's and finds a spawn point for the team its player plays on.
    if (std::string error = seatHumanTeams(world, "Red", "Blue", captureSeats, captureTeamEntries); !error.empty())
        return error;
    // The runner stands for the world's own seat, which no peer takes and no brain drives, on team 2
    // ("Blue"): a script moves it alike in a single game and in a game of four peers.
    world.players[0].info.team = 2;
    world.header.nameKey = WideString("MISSION_CAPTURE_NAME");
    world.header.speechFile = WideString(captureSpeech);
    world.header.gameType = kyv::MissionHeader::GameCaptureFlag;
    world.header.maxPlayers = 4;
    world.header.picture = yardPicture();
    world.startHour = 10;
    world.forceStartHour = 1;
    return std::string();
}

} // namespace

int generateCaptureMission(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    if (!writeFile(core / captureSpeech, std::string("MISSION_CAPTURE_NAME = {Flag Yard}\n")))
        return fail("cannot write " + (core / captureSpeech).string());
    return writeBuiltMission(context, captureMissionPath, buildCaptureYard, true);
}

} // namespace kyvcontent
