#include "tools/kyvtool/CommandScript.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "game/core/MessageWorld.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/world/World.h"
#include "halcyx/text/Dictionary.h"
#include "halcyx/string/WideString.h"

namespace kyvtool {

namespace {

// The handle of the one entity with the tag; false when no entity or more than one answers.
bool taggedHandle(kyv::World& world, const std::string& tag, kyv::EntityHandle& handle, kyv::Player* seat)
{
    kyv::Entity* entity = scenarioUnit(world, tag, seat);
    if (entity == nullptr)
        return false;
    handle = entity->handle();
    return true;
}

} // namespace

kyv::Entity* scenarioUnit(kyv::World& world, const std::string& tag, kyv::Player* seat)
{
    // "@<n>": the seat's n-th squad member, whatever its tag (the human seat's when none is given).
    if (tag.size() > 1 && tag[0] == '@') {
        const int n = std::atoi(tag.c_str() + 1);
        if (n < 1 || (seat == nullptr && world.players.size() < 2) ||
            tag.find_first_not_of("0123456789", 1) != std::string::npos)
            return nullptr;
        kyv::Entity* member = (seat != nullptr ? *seat : world.players[1]).getActorMember(n - 1).get();
        return member != nullptr && member->isActor() ? member : nullptr;
    }
    const size_t colon = tag.find(':');
    const std::string name = tag.substr(0, colon);
    const std::string className = colon == std::string::npos ? std::string() : tag.substr(colon + 1);
    std::vector<kyv::EntityHandle> listed;
    world.entities().findTaggedEntities(halcyx::WideString(name.c_str()), listed);
    std::vector<kyv::EntityHandle> found;
    for (kyv::EntityHandle handle : listed)
        if (std::find(found.begin(), found.end(), handle) == found.end() &&
            (className.empty() || handle.get()->className().toUtf8() == className))
            found.push_back(handle);
    return found.size() == 1 ? found[0].get() : nullptr;
}

std::string resolveScript(kyv::World& world, std::vector<ScriptCommand>& script, const std::string& name,
                          kyv::Player* seat)
{
    for (ScriptCommand& entry : script) {
        kyv::GameCommand& command = entry.command;
        kyv::EntityHandle unit;
        const std::string* missing = nullptr;
        if (!entry.unit.empty() && !taggedHandle(world, entry.unit, unit, seat))
            missing = &entry.unit;
        else if (!entry.target.empty() && !taggedHandle(world, entry.target, command.handleA, seat))
            missing = &entry.target;
        else if (!entry.item.empty() && !taggedHandle(world, entry.item, command.handleB, seat))
            missing = &entry.item;
        if (missing != nullptr)
            return name + " line " + std::to_string(entry.line) + ": no single entity is tagged " + *missing;
        if (!entry.unit.empty())
            command.actorIndex = unit.index();
        entry.user = unit;
    }
    return "";
}

namespace {

// A step as the script names it: its line and text.
std::string stepName(const ScriptCommand& entry)
{
    return "line " + std::to_string(entry.line) + " (" + entry.text + ")";
}

// Why a player could not give the step now, or empty: a take or a take-all comes only from the loot panel,
// which opens once the member has reached the source and used it.
std::string panelRefusal(kyv::Entity& unit, const ScriptCommand& entry)
{
    const kyv::GameCommand& command = entry.command;
    if (command.code != kyv::GameCommand::Take && command.code != kyv::GameCommand::TakeAll)
        return "";
    auto* member = dynamic_cast<kyv::Actor*>(&unit);
    kyv::EntityHandle source = command.handleA;
    if (member != nullptr && source.isValid() && member->getLootSource() == source)
        return "";
    return stepName(entry) + ": the loot panel of " + (entry.target.empty() ? "the source" : entry.target) +
        " is not open: the member has not reached it and used it";
}

} // namespace

std::string handScriptCommands(kyv::World& world, const std::vector<ScriptCommand>& script)
{
    std::string refusal;
    std::vector<kyv::EntityHandle> handles;
    for (const ScriptCommand& entry : script) {
        if (entry.tick != world.tickCount || entry.command.code == kyv::GameCommand::PlayerLeft)
            continue;
        if (handles.empty())
            world.collectEntityHandles(handles);
        for (kyv::EntityHandle handle : handles) {
            if (handle.index() != entry.command.actorIndex || !handle.isValid())
                continue;
            if (std::string refused = panelRefusal(*handle.get(), entry); !refused.empty()) {
                if (refusal.empty())
                    refusal = refused;
                continue;
            }
            handle.get()->doCommand(entry.command);
        }
    }
    return refusal;
}

// ---- The refusals a headless run's orders meet

namespace {

// The orders a player gives by a click on a thing, whose refusal stops the run.
bool isClickOrder(uint8_t code)
{
    switch (code) {
    case kyv::GameCommand::PickUp:
    case kyv::GameCommand::Use:
    case kyv::GameCommand::Take:
    case kyv::GameCommand::TakeAll:
    case kyv::GameCommand::Skill:
    case kyv::GameCommand::Interact:
    case kyv::GameCommand::Plant:
        return true;
    default:
        return false;
    }
}

// The answers that mean the member could not do what the click asked: out of reach, nothing to do there, too
// few action points left for it, no boarding (no room, moving, the enemy's).
constexpr const char* kRefusalKeys[] = {"badReachRange", "outOfRange",    "skillOutOfReach", "doesNothing",
                                        "cannotDoThat",  "invalidTarget", "doorBlocked",     "badAP",
                                        "vehicleFull",   "vehicleMoving", "vehicleEnemy"};

} // namespace

ScriptRefusals::ScriptRefusals(kyv::World& world, const std::vector<ScriptCommand>& script, const std::string& name)
    : world_(world), script_(script), name_(name), ears_(*this, world, kyv::MessageWorld::current())
{
    const halcyx::Dictionary& table = ears_.to().reasonTable();
    for (const char* key : kRefusalKeys) {
        const halcyx::WideString text = table.value(halcyx::WideString("ent_") + halcyx::WideString(key));
        if (!text.isEmpty())
            refusals_.push_back(text);
    }
    ears_.makeCurrentMessageWorld();
}

ScriptRefusals::~ScriptRefusals()
{
    // The world's messages are its own again while the world lives; a run that ended its world leaves none
    // current (the next world makes its own current).
    if (&kyv::MessageWorld::current() == &ears_ && ears_.alive())
        ears_.to().makeCurrentMessageWorld();
}

bool ScriptRefusals::Ears::alive() const
{
    return kyv::World::current.get() == &world_;
}

void ScriptRefusals::hand()
{
    if (!refusal_.empty())
        return;
    // Each member's step under way is the last click order handed to him; another order ends it.
    for (const ScriptCommand& entry : script_) {
        if (entry.tick != world_.tickCount || !entry.user.isValid())
            continue;
        auto step = std::find_if(steps_.begin(), steps_.end(), [&](const auto& s) { return s.first == entry.user; });
        if (!isClickOrder(entry.command.code)) {
            if (step != steps_.end())
                steps_.erase(step);
        } else if (step == steps_.end()) {
            steps_.emplace_back(entry.user, &entry);
        } else {
            step->second = &entry;
        }
    }
    const std::string refused = handScriptCommands(world_, script_);
    if (!refused.empty() && refusal_.empty())
        refusal_ = name_ + " " + refused;
}

void ScriptRefusals::refused(kyv::EntityHandle unit, const halcyx::WideString& text)
{
    if (!refusal_.empty() || std::find(refusals_.begin(), refusals_.end(), text) == refusals_.end())
        return;
    for (const auto& [member, entry] : steps_)
        if (member == unit) {
            refusal_ = name_ + " " + stepName(*entry) + ": \"" + text.toUtf8() + "\"";
            return;
        }
}

namespace {

// The command codes by name, in code order ("" for the codes without one).
const char* const kCommandNames[] = {
    "move",       "stop",           "attack",         "pickup",      "use",       "drop",       "equip",
    "unequip",    "prone",          "crouch",         "stand",       "hand",      "cyclemode",  "endturn",
    "sentrymode", "sentryaccuracy", "sentrylocation", "attackpoint", "reload",    "give",       "take",
    "takeall",    "skill",          "talk",           "steal",       "plant",     "settimer",   "setfrequency",
    "",           "aimedshot",      "endcombat",      "startcombat", "overwatch", "lootclosed", "endsquadturn",
    "rotate",     "playerleft",     "disembark"};

// A command code by name or number; -1 when the word is neither.
int commandCode(const std::string& word)
{
    for (size_t code = 0; code < sizeof(kCommandNames) / sizeof(kCommandNames[0]); ++code)
        if (kCommandNames[code][0] != '\0' && word == kCommandNames[code])
            return static_cast<int>(code);
    return static_cast<int>(parseCount(word, 0, 255));
}

// A float word; false when the word is not a whole float.
bool parseFloat(const std::string& word, float& value)
{
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return !word.empty() && *end == '\0';
}

// The raw form's 54 hex digits as a command; false when they are not.
bool parseRawCommand(const std::string& digits, kyv::GameCommand& command)
{
    if (digits.size() != 2 * kyv::GameCommand::kSize)
        return false;
    kyv::GameCommand::Bytes bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        const std::string pair = digits.substr(2 * i, 2);
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
            return false;
        bytes[i] = static_cast<uint8_t>(std::strtoul(pair.c_str(), nullptr, 16));
    }
    command = kyv::GameCommand::read(bytes.data());
    return true;
}

} // namespace

long parseCount(const std::string& word, long least, long limit)
{
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || value < least || value > limit)
        return -1;
    return value;
}


std::string parseCommandLine(const std::string& text, ScriptCommand& entry)
{
    std::istringstream words(text);
    std::string tick;
    std::string unit;
    std::string code;
    words >> tick >> unit >> code;
    entry.tick = parseCount(tick, 0, 1000000);
    if (entry.tick < 0)
        return "the tick is not a whole number from 0 to 1000000";
    if (unit == "hex") {
        std::string rest;
        if (!parseRawCommand(code, entry.command) || (words >> rest))
            return "hex takes the command's 54 hex digits";
        return "";
    }
    // A use delivered straight to the target from wherever the unit stands is no order a player gives.
    if (code == "useon")
        return "\"useon\" is no order a player gives: use, use on and board are \"use target=<tag> [item=<tag>]\", "
               "the click's order (the unit walks over, then uses or boards it)";
    const int number = commandCode(code);
    if (unit.empty() || number < 0)
        return "not \"<tick> <unit tag> <command> [target=<tag>] [item=<tag>] [point=<x>,<y>,<z>] "
               "[value=<n>] [flags=<n>]\" or \"<tick> hex <54 hex digits>\"";
    entry.unit = unit;
    entry.command.code = static_cast<uint8_t>(number);
    long value = 0;
    long flags = 0;
    for (std::string field; words >> field;) {
        const size_t equals = field.find('=');
        const std::string key = field.substr(0, equals == std::string::npos ? field.size() : equals);
        std::string word = equals == std::string::npos ? "" : field.substr(equals + 1);
        if (key == "target" && !word.empty()) {
            entry.target = word;
        } else if (key == "item" && !word.empty()) {
            entry.item = word;
        } else if (key == "point") {
            std::replace(word.begin(), word.end(), ',', ' ');
            std::istringstream axes(word);
            std::string x;
            std::string y;
            std::string z;
            std::string extra;
            axes >> x >> y >> z;
            halcyx::Vector3& point = entry.command.point;
            if (!parseFloat(x, point.x) || !parseFloat(y, point.y) || !parseFloat(z, point.z) || (axes >> extra))
                return "point takes <x>,<y>,<z>";
        } else if (key == "value") {
            value = parseCount(word, 0, static_cast<long>(kyv::GameCommand::kValueMask));
            if (value < 0)
                return "value takes a whole number from 0 to 536870911";
        } else if (key == "flags") {
            flags = parseCount(word, 0, 7);
            if (flags < 0)
                return "flags takes a whole number from 0 to 7";
        } else {
            return "unknown field " + field;
        }
    }
    entry.command.parameter =
        kyv::GameCommand::parameterWord(static_cast<uint32_t>(value), static_cast<uint32_t>(flags));
    return "";
}


std::string readCommandScript(const std::string& text, std::vector<ScriptCommand>& script)
{
    std::istringstream lines(text);
    long number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        ScriptCommand entry;
        entry.line = number;
        const size_t first = line.find_first_not_of(" \t");
        entry.text = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
        const std::string error = parseCommandLine(line, entry);
        if (!error.empty())
            return "line " + std::to_string(number) + ": " + error;
        script.push_back(entry);
    }
    return "";
}

} // namespace kyvtool
