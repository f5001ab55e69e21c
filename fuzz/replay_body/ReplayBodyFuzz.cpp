// Feeds arbitrary bytes as the body of a recording (framed here with its
// tagged header and compressed) and replays what loads: a game client plays
// the recording through its handlers (lobby, start, the mission of the
// built-in content it names, squads) into a fresh world and runs the
// recorded frames tick by tick. Nothing may crash, read out of bounds or
// overflow; a mission that does not open raises the mission error only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/FuzzRecordings.h"
#include "fuzz/FuzzStreams.h"
#include "fuzz/FuzzWorlds.h"
#include "game/net/Client.h"
#include "game/net/CompressedRecord.h"
#include "game/net/Recording.h"
#include "game/world/World.h"
#include "game/world/XMission.h"

namespace {

constexpr int32_t kMostTicks = 300;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::useBuiltContent();
    const std::string file = fuzzing::recordingFile(data, size);
    fuzzing::ByteInput input(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    kyv::Recording recording;
    if (!recording.load(input.stream()))
        return 0;
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World& world = *kyv::World::current;
    world.reset();
    {
        kyv::Client client(nullptr);
        try {
            client.playRecording(recording, true);
            world.lastFrameMs = 0;
            int64_t now = 0;
            for (int32_t frame = 0; frame < kMostTicks && world.tickCount < kMostTicks; ++frame) {
                now += 100;
                world.updateFrame(now, &client, nullptr);
            }
        } catch (const kyv::XMissionRead&) {
        }
    }
    kyv::World::current.reset();
    return 0;
}
