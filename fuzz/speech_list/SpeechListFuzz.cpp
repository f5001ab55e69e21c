// Feeds arbitrary bytes to the world's speech-list reader, as the speech
// editor's Load does with a speech file; a list that reads is written, and the
// written block must read back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/FuzzStreams.h"
#include "game/world/World.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"

using namespace kyv;

namespace {

// One world kept from input to input, released at exit before the managers it uses.
World& fuzzWorld()
{
    static const bool made = [] {
        World::current = std::make_unique<World>();
        World::current->reset();
        std::atexit([] { World::current.reset(); });
        return true;
    }();
    (void)made;
    return *World::current;
}

bool sameEntries(const std::vector<SpeechNode>& a, const std::vector<SpeechNode>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].name.compare(b[i].name) != 0 || a[i].lines != b[i].lines ||
            a[i].events != b[i].events || a[i].defaultEvent.compare(b[i].defaultEvent) != 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World& world = fuzzWorld();
    fuzzing::ByteInput input(data, size);
    if (!world.readSpeechLists(input.stream()))
        return 0;
    const std::vector<SpeechNode> read = world.speechNodes;
    auto written = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(written.get(), true);
        if (!world.writeSpeechLists(out))
            __builtin_trap();
    }
    auto again = halcyx::makeRef<halcyx::StringFile>(written->text());
    halcyx::BIStream in(again.get(), true);
    if (!world.readSpeechLists(in) || !sameEntries(read, world.speechNodes))
        __builtin_trap();
    return 0;
}
