// Feeds arbitrary bytes as a whole mission or saved game (a body framed here,
// or a whole world file) into a fresh world by a client that hosts its
// server; the world is reset and the same bytes are read into it again, then
// the world is released. Whatever a failed read placed must be gone with the
// reset: nothing is freed twice, used after its release or left behind.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/FuzzWorlds.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/World.h"
#include "game/world/XMission.h"

using namespace kyv;

namespace {

void readInto(World& world, const uint8_t* data, size_t size)
{
    int32_t savedGame = 0;
    auto file = fuzzing::worldFile(data, size, savedGame);
    World::savedGameMode = static_cast<uint8_t>(savedGame);
    World::missionPath = halcyx::WideString("fuzz.sav");
    Server server;
    SessionLink link(&server);
    try {
        world.loadMission(file.get(), true, nullptr, &link);
    } catch (const XMissionRead&) {
    }
    World::savedGameMode = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::useBuiltContent();
    World::current = std::make_unique<World>();
    World& world = *World::current;
    world.reset();
    readInto(world, data, size);
    world.reset();
    readInto(world, data, size);
    world.reset();
    World::current.reset();
    return 0;
}
