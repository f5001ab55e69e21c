// Feeds arbitrary bytes to the frame message reader and the recorded frame
// reader. A refused input leaves the frame empty; an accepted message is
// sent again and an accepted recorded frame written again, each giving back
// the bytes that were taken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/FuzzStreams.h"
#include "game/net/CommandFrame.h"

namespace {

std::vector<uint8_t> written(const kyv::CommandFrame& frame)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        if (!frame.write(out))
            std::abort();
    }
    const halcyx::String& text = file->text();
    return std::vector<uint8_t>(text.chars(), text.chars() + text.length());
}

void checkEmpty(const kyv::CommandFrame& frame)
{
    if (frame.count() != 0 || !frame.records().empty() || frame.checksumFrame() != -1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    halcyx::warningChannel.setHandler(fuzzing::quietWarning);
    kyv::CommandFrame message;
    if (message.assign(data, size)) {
        if (message.count() > kyv::CommandFrame::kMaxCommands)
            std::abort();
        // Sent again with its own header values, the message is the bytes taken
        // (the type word aside, which the sender sets).
        std::vector<uint8_t> again;
        kyv::CommandFrame copy = message;
        copy.send([&](const uint8_t* bytes, size_t length) { again.assign(bytes, bytes + length); }, message.frame(),
                  message.nextFrame(), message.random());
        if (again.size() > size || std::memcmp(again.data() + 4, data + 4, again.size() - 4) != 0)
            std::abort();
    } else {
        checkEmpty(message);
    }

    fuzzing::ByteInput input(data, size);
    kyv::CommandFrame frame;
    if (!frame.read(input.stream())) {
        checkEmpty(frame);
        return 0;
    }
    // Written again, the frame is the bytes read; the header's count field
    // aside, which the count in front of the header sets.
    const std::vector<uint8_t> first = written(frame);
    constexpr size_t countField = 4 + 12;
    if (first.size() > size || std::memcmp(first.data(), data, countField) != 0 ||
        std::memcmp(first.data() + countField + 2, data + countField + 2, first.size() - countField - 2) != 0)
        std::abort();
    return 0;
}
