// Feeds arbitrary command streams into a running mission: the demo mission
// of the built-in content opened in a fresh world with the local participant
// seated with the demo squad (as kyvtool play --squad brings it), then each command handed to the unit its acting index names before
// the tick it is due, as a frame's commands are, and the ticks run on a
// while after the last. A stream is text, one command a line as kyvtool play
// --commands takes its raw form: "<tick> hex <the command's 27 bytes in hex>"
// ('#' starts a comment; other lines are skipped). Nothing may crash, read
// out of bounds or overflow, whatever place, unit or value a command names.
#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzWorlds.h"
#include "game/entity/Entity.h"
#include "game/net/GameCommand.h"
#include "common/GameOptions.h"
#include "game/world/LocalTickGate.h"
#include "game/world/SpawnDriver.h"
#include "game/world/World.h"
#include "game/world/XMission.h"

namespace {

constexpr long kLastTick = 400;       // commands due later are dropped
constexpr long kTicksAfterLast = 40;  // the world runs on this long after the last command
constexpr size_t kMostCommands = 64;

struct DueCommand {
    long tick = 0;
    kyv::GameCommand command;
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The stream's commands in their order; lines that are not "<tick> hex <54 digits>" are skipped.
std::vector<DueCommand> parseStream(const uint8_t* data, size_t size)
{
    std::vector<DueCommand> commands;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(lines, line) && commands.size() < kMostCommands;) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        long tick = -1;
        std::string form;
        std::string digits;
        if (!(words >> tick >> form >> digits) || form != "hex" || tick < 0 || tick > kLastTick ||
            digits.size() != 2 * kyv::GameCommand::kSize)
            continue;
        uint8_t bytes[kyv::GameCommand::kSize];
        bool valid = true;
        for (size_t i = 0; i < kyv::GameCommand::kSize && valid; ++i) {
            const int high = hexDigit(digits[2 * i]);
            const int low = hexDigit(digits[2 * i + 1]);
            valid = high >= 0 && low >= 0;
            bytes[i] = static_cast<uint8_t>(high * 16 + low);
        }
        if (valid)
            commands.push_back(DueCommand{tick, kyv::GameCommand::read(bytes)});
    }
    return commands;
}

// Hands each command due at the tick about to run to the live entity its acting index names.
class StreamGate : public kyv::LocalTickGate {
public:
    StreamGate(const std::vector<DueCommand>& commands, int32_t lastTick) : commands_(commands), lastTick_(lastTick) {}
    bool canRunTick(const kyv::World& world) override
    {
        return world.tickCount < lastTick_ && LocalTickGate::canRunTick(world);
    }
    void runFrame(kyv::World& world) override
    {
        LocalTickGate::runFrame(world);
        std::vector<kyv::EntityHandle> handles;
        world.collectEntityHandles(handles);
        for (const DueCommand& due : commands_) {
            if (due.tick != world.tickCount || due.command.code == kyv::GameCommand::PlayerLeft)
                continue;
            for (kyv::EntityHandle handle : handles)
                if (handle.index() == due.command.actorIndex && handle.isValid())
                    handle.get()->doCommand(due.command);
        }
    }

private:
    const std::vector<DueCommand>& commands_;
    int32_t lastTick_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::useBuiltContent();
    const std::vector<DueCommand> commands = parseStream(data, size);
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World& world = *kyv::World::current;
    world.reset();
    world.sessionFlag = 1;
    try {
        world.openMission(halcyx::WideString("missions/demo/demo.mis"), true, nullptr);
    } catch (const kyv::XMissionRead&) {
        std::abort(); // the built content is missing or broken
    }
    kyv::SpawnParticipant local;
    local.record.setName("Fuzz");
    local.record.networked = 1;
    local.record.playerId = 1;
    local.record.missionPlayer = 1;
    for (const char* member : {"entities/squad/demo/soldier_1.ent", "entities/squad/demo/soldier_2.ent",
                               "entities/squad/demo/soldier_3.ent"}) {
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(halcyx::WideString(member), halcyx::openRead);
        if (!file)
            std::abort(); // the built content is missing or broken
        local.squad.push_back(file);
    }
    std::vector<kyv::SpawnParticipant> participants{local};
    kyv::SpawnDriver::run(world, kyv::GameOptions(), false, participants);

    long last = 0;
    for (const DueCommand& due : commands)
        last = std::max(last, due.tick);
    StreamGate gate(commands, world.tickCount + static_cast<int32_t>(last + kTicksAfterLast));
    world.lastFrameMs = 0;
    int64_t now = 0;
    for (long frame = 0; frame <= 2 * (last + kTicksAfterLast) + 2 && gate.canRunTick(world); ++frame) {
        now += 100;
        world.updateFrame(now, &gate, nullptr);
    }
    kyv::World::current.reset();
    return 0;
}
