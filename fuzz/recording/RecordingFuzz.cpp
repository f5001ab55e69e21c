// Feeds arbitrary bytes to the recording loader as the body of a recording
// (framed here with its tagged header and compressed, so the fuzzer mutates
// the three message blocks and the frames rather than compressed bytes). A
// refused file keeps nothing; a loaded one saves, loads again and saves to
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzRecordings.h"
#include "fuzz/FuzzStreams.h"
#include "game/net/CompressedRecord.h"
#include "game/net/Recording.h"

namespace {

std::string saved(kyv::Recording& recording)
{
    fuzzing::ByteOutput output;
    if (!recording.save(output.stream()))
        std::abort();
    return output.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = fuzzing::recordingFile(data, size);
    fuzzing::ByteInput input(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    kyv::Recording recording;
    if (!recording.load(input.stream())) {
        if (!recording.frames().empty() || recording.lobbyMessage().size() != 4)
            std::abort();
        return 0;
    }
    const std::string first = saved(recording);
    fuzzing::ByteInput again(reinterpret_cast<const uint8_t*>(first.data()), first.size());
    kyv::Recording reloaded;
    if (!reloaded.load(again.stream()) || saved(reloaded) != first)
        std::abort();
    return 0;
}
