#include "tools/kyvtool/CommandScript.h"

#include <algorithm>
#include <cstdlib>

#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "halcyx/string/WideString.h"

namespace kyvtool {

namespace {

// The handle of the one entity with the tag; false when no entity or more than one answers.
bool taggedHandle(kyv::World& world, const std::string& tag, kyv::EntityHandle& handle)
{
    kyv::Entity* entity = scenarioUnit(world, tag);
    if (entity == nullptr)
        return false;
    handle = entity->handle();
    return true;
}

} // namespace

kyv::Entity* scenarioUnit(kyv::World& world, const std::string& tag)
{
    // "@<n>": the human seat's n-th squad member, whatever its tag.
    if (tag.size() > 1 && tag[0] == '@') {
        const int n = std::atoi(tag.c_str() + 1);
        if (n < 1 || world.players.size() < 2 || tag.find_first_not_of("0123456789", 1) != std::string::npos)
            return nullptr;
        kyv::Entity* member = world.players[1].getActorMember(n - 1).get();
        return member->isActor() ? member : nullptr;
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

std::string resolveScript(kyv::World& world, std::vector<ScriptCommand>& script, const std::string& name)
{
    for (ScriptCommand& entry : script) {
        kyv::GameCommand& command = entry.command;
        kyv::EntityHandle unit;
        const std::string* missing = nullptr;
        if (!entry.unit.empty() && !taggedHandle(world, entry.unit, unit))
            missing = &entry.unit;
        else if (!entry.target.empty() && !taggedHandle(world, entry.target, command.handleA))
            missing = &entry.target;
        else if (!entry.item.empty() && !taggedHandle(world, entry.item, command.handleB))
            missing = &entry.item;
        if (missing != nullptr)
            return name + " line " + std::to_string(entry.line) + ": no single entity is tagged " + *missing;
        if (!entry.unit.empty())
            command.actorIndex = unit.index();
        entry.user = unit;
    }
    return "";
}

void handScriptCommands(kyv::World& world, const std::vector<ScriptCommand>& script)
{
    std::vector<kyv::EntityHandle> handles;
    for (const ScriptCommand& entry : script) {
        if (entry.tick != world.tickCount || entry.command.code == kyv::GameCommand::PlayerLeft)
            continue;
        if (entry.direct) {
            kyv::EntityHandle target = entry.command.handleA;
            if (target.isValid())
                (void)target.get()->use(entry.user, entry.command.handleB);
            continue;
        }
        if (handles.empty())
            world.collectEntityHandles(handles);
        for (kyv::EntityHandle handle : handles)
            if (handle.index() == entry.command.actorIndex && handle.isValid())
                handle.get()->doCommand(entry.command);
    }
}

} // namespace kyvtool
