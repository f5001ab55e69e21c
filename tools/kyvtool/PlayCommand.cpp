// kyvtool play: runs a fresh world headless through the local lock-step
// gate and prints one line per tick, so that two runs can be compared.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/world/LocalTickGate.h"
#include "game/world/World.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

// The local gate, printing the world's state after every tick.
class TracingGate : public kyv::LocalTickGate {
public:
    void afterTick(const kyv::World& world) override
    {
        std::printf("tick %d time %.4f game %lld rng %08x wind %.6f %.6f %.6f speed %.6f next %lld\n", world.tickCount,
                    static_cast<double>(world.worldTime), static_cast<long long>(world.gameTimeMs), world.random.seed,
                    static_cast<double>(world.windDirection.x), static_cast<double>(world.windDirection.y),
                    static_cast<double>(world.windDirection.z), static_cast<double>(world.windSpeed),
                    static_cast<long long>(world.nextWindChange));
    }
};

// A whole number from 1 to the limit, or 0 when the word is not one.
long parseCount(const std::string& word, long limit)
{
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || value < 1 || value > limit)
        return 0;
    return value;
}

} // namespace

int play(const Arguments& arguments)
{
    long frames = 0;
    long frameMs = 100;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if ((option == "--frames" || option == "--frame-ms") && i + 1 < arguments.size()) {
            const long value = parseCount(arguments[++i], 1000000);
            if (value == 0)
                return fail("play: " + option + " takes a whole number from 1 to 1000000");
            (option == "--frames" ? frames : frameMs) = value;
        } else {
            return fail("play: unknown option " + option);
        }
    }
    if (frames == 0)
        return fail("play: --frames N is needed");

    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World& world = *kyv::World::current;
    world.reset();
    world.setMapEnabled(true);
    world.lastFrameMs = 0;
    TracingGate gate;
    for (long frame = 1; frame <= frames; ++frame)
        world.updateFrame(static_cast<int64_t>(frame) * frameMs, &gate, nullptr);
    kyv::World::current.reset();
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace kyvtool
