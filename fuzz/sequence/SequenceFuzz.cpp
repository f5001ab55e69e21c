// Plays arbitrary frame lists through the entity's sequence player. The
// first bytes steer: how many steps to take, how far the world time moves
// between them, and what the callbacks do (set the other list, restart the
// list from the sequence's end, take a step from inside a step). The rest
// of the input is split into two lists of 16-bit entries. Every step must
// end, stay inside the list, and show only frame numbers the lists hold.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityWorld.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

int32_t quietReport(const char*)
{
    return 0;
}

class FuzzWorld : public kyv::EntityWorld {
public:
    FuzzWorld() { makeCurrentEntityWorld(); }
    float entityWorldTime() const override { return time; }
    int32_t entityFrameNumber() const override { return 0; }
    halcyx::MapManager& entityMap() override { return map; }

    float time = 0.0f;
    halcyx::MapManager map;
};

class FuzzEntity : public kyv::Entity {
public:
    void onSequenceEnd() override
    {
        if ((steer & 1) != 0 && restarts++ < 4) {
            setFrameList(first, std::vector<float>(first.size(), 0.0f));
            advanceSequence();
        }
    }
    void onSequenceHook() override
    {
        if ((steer & 2) != 0)
            setFrameList(second, std::vector<float>(second.size(), 0.0f));
        if ((steer & 4) != 0)
            advanceSequence();
    }
    void attack(const halcyx::Integer3&) override
    {
        if ((steer & 8) != 0)
            setFrameList(first, {});
    }
    void playSound(int32_t) override
    {
        if ((steer & 16) != 0)
            advanceSequence();
    }

    uint8_t steer = 0;
    int32_t restarts = 0;
    std::vector<int16_t> first;
    std::vector<int16_t> second;
};

bool holdsFrame(const std::vector<int16_t>& list, uint16_t frame)
{
    for (int16_t entry : list)
        if (entry >= 0 && static_cast<uint16_t>(entry) == frame)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    halcyx::warningChannel.setHandler(quietReport);
    if (size < 4)
        return 0;
    static FuzzWorld world;
    world.time = 1.0f;
    FuzzEntity entity;
    entity.steer = data[0];
    const int steps = data[1] % 64 + 1;
    const float timeStep = static_cast<float>(data[2]) * 0.01f;
    const size_t split = 4 + (size - 4) * data[3] / 255;
    for (size_t i = 4; i + 1 < size; i += 2) {
        const int16_t entry = static_cast<int16_t>(data[i] | (data[i + 1] << 8));
        (i < split ? entity.first : entity.second).push_back(entry);
    }
    entity.setFrameList(entity.first, std::vector<float>(entity.first.size(), 0.0f));
    for (int i = 0; i < steps; ++i) {
        entity.advanceSequence();
        world.time += timeStep;
        const bool fromAList =
            holdsFrame(entity.first, entity.animationFrame) || holdsFrame(entity.second, entity.animationFrame);
        if (entity.isSequenceRunning() && !fromAList)
            __builtin_trap();
    }
    return 0;
}
