#include "tools/kyvtool/CommandScript.h"

#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "halcyx/string/WideString.h"

namespace kyvtool {

namespace {

// The handle of the one entity with the tag; false when no entity or more than one carries it.
bool taggedHandle(kyv::World& world, const std::string& tag, kyv::EntityHandle& handle)
{
    std::vector<kyv::EntityHandle> found;
    world.entities().findTaggedEntities(halcyx::WideString(tag.c_str()), found);
    if (found.size() != 1)
        return false;
    handle = found[0];
    return true;
}

} // namespace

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
    }
    return "";
}

void handScriptCommands(kyv::World& world, const std::vector<ScriptCommand>& script)
{
    std::vector<kyv::EntityHandle> handles;
    for (const ScriptCommand& entry : script) {
        if (entry.tick != world.tickCount || entry.command.code == kyv::GameCommand::PlayerLeft)
            continue;
        if (handles.empty())
            world.collectEntityHandles(handles);
        for (kyv::EntityHandle handle : handles)
            if (handle.index() == entry.command.actorIndex && handle.isValid())
                handle.get()->doCommand(entry.command);
    }
}

} // namespace kyvtool
