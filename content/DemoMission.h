#pragma once
// The demo mission (core/missions/demo/demo.mis) and its speech file
// (demo.txt): the generated building map, items from the generated entity
// templates (a pistol by two of the raiders, rounds in their packs), a human and a
// computer seat on two teams with tagged raiders, zones, variables, timers,
// objectives and the briefing, the raiders' speech with its voices and the
// mission sound file (demo_sound.txt) opened into it, written by the game's
// mission writer.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "content/Generator.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class MapManager;
}

namespace kyv {
class Entity;
class EntityHandle;
class World;
}

namespace kyvcontent {

// Writes the built world's mission to the path, reads it back and writes it again, so that the stored
// mission is the one a load gives (the map reader puts the map's corner at the origin); the error, or empty.
std::string storeMissionAsLoaded(kyv::World& world, const halcyx::WideString& path);

// Builds a mission in a fresh world, with the data folder being written as the search path (and the
// game data loaded from it when asked), and stores it at the path under core as a load gives it; 0 on success.
int writeBuiltMission(const GeneratorContext& context, const char* path,
                      const std::function<std::string(kyv::World&)>& build, bool withGameData);

// Makes an item from its template file, with the count when above 0, under the tag; the error, or empty.
std::string makeTagged(const char* path, int32_t count, const char* tag, kyv::EntityHandle& made);

// Puts the item into the pack of the one unit with the carrier's tag; the error (also when none or more
// units have the tag), or empty.
std::string packInto(kyv::World& world, kyv::EntityHandle item, const char* carrier, const char* tag);

// Makes an entity from a template description and stands it on the map at the point; the error, or empty.
std::string placeDescribed(const char* tag, const std::string& description, const halcyx::Vector3& at);

// Stands a unit made from its template on the map at (x, z) under computer player 2, named, tagged when a tag
// is given, with a brain of the nature under the controller (the one it was spawned with, or a new one); the
// error, or empty.
std::string placeComputerUnit(kyv::World& world, kyv::Entity& controller, const char* file, const char* name,
                              const char* tag, const char* nature, float x, float z);

// Puts a spawn point of the kind for the seat and team at the place; false when it cannot be made.
bool addSpawnPoint(const char* kind, int32_t seat, int32_t team, const halcyx::Vector3& position);

// A human player's seat: its player's name, the team it plays on (0 where every squad fights for itself) and
// where its squad enters.
struct HumanSeat {
    const char* name;
    int32_t team;
    halcyx::Vector3 entry;
};

// Where a squad of a team enters when its player takes a seat of another team or one the mission lacks.
struct TeamEntry {
    int32_t team;
    halcyx::Vector3 entry;
};

// Two teams of humans, each hating the other: names and enables teams 1 and 2, gives the seats from 1 on to
// human players with a spawn point for each seat and its team at the seat's entry, then puts a spawn point for
// each team entry; the error, or empty.
std::string seatHumanTeams(kyv::World& world, const char* team1, const char* team2, std::span<const HumanSeat> seats,
                           std::span<const TeamEntry> teamEntries);

// Seats the human player 1 (team 1) against the computer player 2 (team 2), each hating the other, names the
// two teams, and puts player 1's spawn point at the entry; the error, or empty.
std::string seatHumanAgainstComputer(kyv::World& world, const char* humanTeam, const char* computerTeam,
                                     const halcyx::Vector3& entry);

// Writes a synthesised voice of the pitch (Hz) in syllables (PCM under an ".mp3" name); false when it cannot.
bool writeSpokenVoice(const std::filesystem::path& path, double pitch, int32_t syllables);
// The picture of the yard, 510 x 330 as the wrist computer's map area, that the mission lists and the wrist
// computer's map show.
halcyx::RefPtr<halcyx::ImageZAR> yardPicture();
// The wrist computer's map picture of a built map, seen from above: the ground, the exit grids, the walls and the
// roofs of its placed tiles fitted into the 510 x 330 map area (x to the right, z down); null for a map without tiles.
halcyx::RefPtr<halcyx::ImageZAR> mapPicture(halcyx::MapManager& map);

// Writes the demo mission, its speech file with the voices and its sound file; 0 on success.
int generateDemoMission(const GeneratorContext& context);

// Writes the trigger test mission (the demo's yard with a script of actions of every group), its speech file,
// voices, alarm sound and movie; 0 on success.
int generateTriggerMission(const GeneratorContext& context);

} // namespace kyvcontent
