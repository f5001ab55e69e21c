#pragma once
// The subcommands of kyvtool: each takes the words after its name and
// returns the process exit code (0 done, 1 failed, 2 wrong usage).
#include <string>
#include <vector>

#include "halcyx/string/WideString.h"

namespace kyv {
class ActorAttributes;
class World;
} // namespace kyv

namespace kyvtool {

using Arguments = std::vector<std::string>;

// anim-import <frames-folder> <out.spr> [options]: imports PNG frames as a sprite animation.
int animImport(const Arguments& arguments);
// sprite-info <file.spr>: lists a sprite's sequences, frames, rotations and layers.
int spriteInfo(const Arguments& arguments);
// sprite-import-dir <folder> [--overwrite]: one sprite file per ".cfg" and its single-frame render.
int spriteImportDir(const Arguments& arguments);
// tile-import <file.cfg | folder> [--overwrite]: tile files from ".cfg" files and their PNG frames.
int tileImport(const Arguments& arguments);
// tile-info <file.til>: lists a tile file's header, flags, shape, frames and offsets.
int tileInfo(const Arguments& arguments);
// entity-make <description> <out.ent> [--path <content path>]: writes an entity file made from a short description.
int entityMake(const Arguments& arguments);
// entity-dump <file.ent> [--save <out.ent>]: prints the entity's text dump (and stores it again).
int entityDump(const Arguments& arguments);
// mission-dump <file> [--data <folder>] [--save <out.mis>]: lists a mission's or save's sections.
int missionDump(const Arguments& arguments);
// trigger-file <file.trg>: reads a trigger file and lists its triggers with their conditions and actions.
int triggerFile(const Arguments& arguments);
// map-picture <mission> [<out folder>] [--data <folder>]: writes the mission's whole-map picture.
int mapPicture(const Arguments& arguments);
// play --frames N [--frame-ms M]: runs a fresh world for N frames and prints one line per tick;
// play --mission/--load …: plays a mission or saved game as the local host and prints its state.
int play(const Arguments& arguments);
// character <race> <level> [--data <folder>]: prints the four attribute blocks of a new character of the race and level.
int character(const Arguments& arguments);
// cdelta <race> <level> <out> [--data <folder>]: writes a new character's delta, reads it back, prints its records and sheet.
int cdelta(const Arguments& arguments);

// campaign info <file.cam> | campaign roundtrip <in.cam> <out.cam>: lists a campaign file, or writes it back in its form.
int campaign(const Arguments& arguments);

// path <grid>: plans a route over a grid map drawn in a text file and prints the map with the route.
int path(const Arguments& arguments);

// Prints the world's tick, generator state and checksums on one line, as play prints them.
void printState(kyv::World& world);
// Prints one line per unit (actors and vehicles) in table order: class, player, position, hit points.
void printUnits(kyv::World& world);
// Prints one line per objective the mission's triggers added: its key and whether it is complete or open.
void printObjectives(kyv::World& world);
// One line per mission timer: its name, its reading in seconds, counting down or up, running or stopped.
void printTimers(kyv::World& world);
// Prints one line per seat of a participant or of the computer: its control, its squad's size and each hot-key
// group's size.
void printPlayers(kyv::World& world);
// Prints the base, effective, modifier and final blocks as the character command does.
void printCharacterSheet(const kyv::ActorAttributes& attributes);
// The words, level and race of a character command ("<race> <level> …" with [--data <folder>]).
struct CharacterRequest {
    Arguments words;
    long level = 0;
    halcyx::WideString race;
};
// Reads a character command's request and loads the game tables of its folder; 0, else the failure status.
int readCharacterRequest(const Arguments& arguments, const std::string& command, const std::string& usage,
                         size_t wordCount, CharacterRequest& request);

} // namespace kyvtool
