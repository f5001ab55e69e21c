// Feeds arbitrary bytes to the mission reader as the body of a mission or a
// saved game (framed here: the fuzzer mutates the inflated body, not the
// compressed bytes), read in full over a world that lives from input to
// input, by a client that hosts its server, so a saved game's server record
// is read too. A malformed body answers false or raises the mission error; it
// never crashes or reads out of bounds, and the world resets cleanly after.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/FuzzWorlds.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/World.h"
#include "game/world/XMission.h"

using namespace kyv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::useBuiltContent();
    if (!World::current)
        World::current = std::make_unique<World>();
    fuzzing::releaseWorldAtExit();
    int32_t savedGame = 0;
    auto file = fuzzing::worldFile(data, size, savedGame);
    World::savedGameMode = static_cast<uint8_t>(savedGame);
    World::missionPath = halcyx::WideString("fuzz.mis");
    Server server;
    SessionLink link(&server);
    try {
        World::current->loadMission(file.get(), true, nullptr, &link);
    } catch (const XMissionRead&) {
    }
    World::current->reset();
    World::savedGameMode = 0;
    return 0;
}
