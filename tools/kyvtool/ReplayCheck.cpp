#include "tools/kyvtool/ReplayCheck.h"

#include <cstdio>

#include "game/net/Recording.h"

namespace kyvtool {

ReplayCheck::ReplayCheck(const kyv::Recording& recording) : playable_(recording.playableTicks())
{
    for (const auto& frame : recording.frames())
        if (frame->checksumFrame() >= 0)
            carried_[frame->checksumFrame()] = static_cast<uint32_t>(frame->checksum());
}

std::string ReplayCheck::refusal(long ticks) const
{
    if (playable_ < 0)
        return "the recording's frames do not follow one another: a frame is missing";
    if (ticks > playable_)
        return "the recording holds " + std::to_string(playable_) + " ticks, fewer than the " + std::to_string(ticks) +
               " asked for";
    return {};
}

bool ReplayCheck::check(int32_t tick, const std::vector<uint32_t>& values)
{
    if (!failure_.empty())
        return false;
    const auto found = carried_.find(tick);
    if (found == carried_.end())
        return true;
    ++compared_;
    const uint32_t value = carried(values);
    if (value == found->second)
        return true;
    char text[128];
    std::snprintf(text, sizeof text, "the replay parts from the recording at tick %d: checksum %08x, recorded %08x",
                  tick, value, found->second);
    failure_ = text;
    return false;
}

uint32_t ReplayCheck::carried(const std::vector<uint32_t>& values)
{
    if (values.size() == 1)
        return values.front();
    uint32_t hash = 2166136261u;
    for (uint32_t value : values)
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (value >> shift) & 0xFFu;
            hash *= 16777619u;
        }
    return hash;
}

} // namespace kyvtool
