#pragma once
// A command script of kyvtool play: game commands handed to their acting
// units before the world runs the tick each names, as a frame's commands are.
// The readable form names units by tag; the tags become handles once the
// mission is loaded (the same handles in every world of a lock-step run).
#include <string>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "game/net/GameCommand.h"

namespace kyv {
class Entity;
class World;
} // namespace kyv

namespace kyvtool {

// One command of a script: before the world runs tick `tick`, the command goes to the acting unit.
struct ScriptCommand {
    long tick = 0;
    long line = 0;
    std::string unit;   // the acting unit's tag; empty for the raw form, whose bytes name it
    std::string target; // the tag of handle A; empty: null
    std::string item;   // the tag of handle B; empty: null
    kyv::GameCommand command;
    bool direct = false;    // "useon": the target's use is called at once, as a use arriving at it (no walk, no order)
    kyv::EntityHandle user; // the acting unit of a direct use
};

// A whole number from `least` to the limit, or -1 when the word is not one.
long parseCount(const std::string& word, long least, long limit);
// One line of a command script into the command; the error, or empty when it was read.
std::string parseCommandLine(const std::string& text, ScriptCommand& entry);
// Reads a command script's text, one command a line ('#' starts a comment), onto the script; empty, else
// "line <n>: " and the line's error.
std::string readCommandScript(const std::string& text, std::vector<ScriptCommand>& script);

// The one entity with the tag ("<tag>:<class>": the one of the class among those sharing the tag; "@<n>": the
// human seat's n-th squad member); null when no entity or more than one answers.
kyv::Entity* scenarioUnit(kyv::World& world, const std::string& tag);

// Turns the script's tags into the commands' handles and acting indexes; empty, else the refusal's text.
std::string resolveScript(kyv::World& world, std::vector<ScriptCommand>& script, const std::string& name);
// Hands each command due at the tick about to run, in script order, to the live entity its acting index
// names (a direct use to its target's use); code 36 (a player left) is the frame runner's own and reaches no
// entity.
void handScriptCommands(kyv::World& world, const std::vector<ScriptCommand>& script);
// Reads the command script file, one command a line ('#' starts a comment); 0, else the exit status of the refusal.
int readCommandScriptFile(const std::string& name, std::vector<ScriptCommand>& script);

} // namespace kyvtool
