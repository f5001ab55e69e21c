/*
 * Loads a recording, compares the checksums a replay computes with the recorded ones, and puts
 * recorded unit files back under the paths the replay asks for. The constructor turns the frames
 * into a map from tick to checksum and keeps the playable tick count. refusal() answers from that
 * count and check() from the map, which is not changed afterwards. The first mismatch stays in
 * failure_, so one ReplayCheck serves one run.
 */
#include "tools/kyvtool/ReplayCheck.h"

#include <cstdio>

#include "game/net/Recording.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/file/ByteReader.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "tools/kyvtool/MemoryFiles.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

std::string readRecording(const std::string& path, kyv::Recording& recording)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(path), halcyx::openRead);
    if (!file)
        return "cannot read the recording " + path + ": the file does not open";
    halcyx::BIStream in(file.get(), true);
    // The load's result and the stream's state must both be good. loadError() may still be empty
    // on failure, hence the general wording below.
    if (recording.load(in) && !in.failed())
        return std::string();
    const std::string& why = recording.loadError();
    return "cannot read the recording " + path + ": " + (why.empty() ? std::string("it does not read whole") : why);
}

ReplayCheck::ReplayCheck(const kyv::Recording& recording) : playable_(recording.playableTicks())
{
    // A negative checksumFrame() means the frame carries no checksum. If two frames name the same
    // tick, the later one wins.
    for (const auto& frame : recording.frames())
        if (frame->checksumFrame() >= 0)
            carried_[frame->checksumFrame()] = static_cast<uint32_t>(frame->checksum());
}

std::string ReplayCheck::refusal(long ticks) const
{
    // Tested first, because a negative count would otherwise be reported below as a number of
    // ticks held.
    if (playable_ < 0)
        return "the recording's frames do not follow one another: a frame is missing";
    if (ticks > playable_)
        return "the recording holds " + std::to_string(playable_) + " ticks, fewer than the " + std::to_string(ticks) +
               " asked for";
    return {};
}

bool ReplayCheck::check(int32_t tick, const std::vector<uint32_t>& values)
{
    // After a mismatch nothing more is compared, so failure_ keeps naming the first tick that
    // differs and compared_ stops there.
    if (!failure_.empty())
        return false;
    const auto found = carried_.find(tick);
    // A tick without a recorded checksum passes uncounted; compared() tells how many were really
    // tested.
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
    // Each value goes in lowest byte first, whatever the host's byte order: 0x01020304 is hashed
    // as 04, 03, 02, 01. An empty list gives this start value.
    uint32_t hash = 2166136261u;
    for (uint32_t value : values)
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (value >> shift) & 0xFFu;
            hash *= 16777619u;
        }
    return hash;
}

void serveRecordedUnitFiles(const kyv::Recording& recording, MemoryFiles& files,
                            std::vector<halcyx::WideString>& recruits)
{
    // The squads message: its type, the number of squads, each a block of the player's id, the number of
    // members and each member's payload (its kind, its length, then a stock character's path).
    const std::vector<uint8_t>& message = recording.squadsMessage();
    halcyx::ByteReader in(message.data(), message.size());
    in.u32();
    for (uint32_t squads = in.u32(); in.ok() && squads > 0; --squads) {
        const uint32_t blockLength = in.u32();
        const uint8_t* block = in.bytes(blockLength);
        if (block == nullptr)
            return;
        // The outer reader is already past the whole block, so skipped members or leftover bytes
        // cannot shift the next squad.
        halcyx::ByteReader body(block, blockLength);
        body.u32();
        for (uint32_t members = body.u32(); body.ok() && members > 0; --members) {
            const uint32_t payloadLength = body.u32();
            const uint8_t* payload = body.bytes(payloadLength);
            if (payload == nullptr || payloadLength < 5 || payload[0] != 1)
                continue;
            // The path is what follows the five leading bytes: a 25-byte payload holds a
            // 20-character path.
            const std::string path(reinterpret_cast<const char*>(payload) + 5, payloadLength - 5);
            const halcyx::WideString wide = halcyx::pathText(halcyx::String(path.c_str()));
            if (halcyx::fileManager.exists(wide))
                continue;
            // "units/a.chr" becomes "units/a.ent"; a path without a dot just gets the extension
            // appended.
            const std::string unit = path.substr(0, path.rfind('.')) + ".ent";
            halcyx::RefPtr<halcyx::File> file =
                halcyx::fileManager.open(halcyx::pathText(halcyx::String(unit.c_str())), halcyx::openRead);
            if (!file)
                continue;
            std::string bytes(static_cast<size_t>(file->length()), '\0');
            file->read(bytes.data(), static_cast<int32_t>(bytes.size()));
            // Keyed by the recorded path, not the .ent one, since the recorded path is what the
            // replay opens.
            files.files[path] = halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
            recruits.push_back(wide);
        }
    }
}

} // namespace kyvtool
