// Feeds arbitrary bytes to the input recording loader. A refused file keeps
// no entries; a loaded one saves and loads again to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzStreams.h"
#include "game/net/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::ByteInput input(data, size);
    kyv::InputRecording recording;
    if (!recording.load(input.stream())) {
        if (!recording.entries().empty())
            std::abort();
        return 0;
    }
    fuzzing::ByteOutput output;
    if (!recording.save(output.stream()))
        std::abort();
    const halcyx::String& text = static_cast<halcyx::StringFile*>(output.stream().file())->text();
    fuzzing::ByteInput again(reinterpret_cast<const uint8_t*>(text.chars()), text.length());
    kyv::InputRecording reloaded;
    if (!reloaded.load(again.stream()) || reloaded.entries() != recording.entries())
        std::abort();
    return 0;
}
