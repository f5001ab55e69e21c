// Feeds arbitrary bytes to the "<cdelta>" reader. An accepted block is
// written (compacted), read back and written again: both writes must give
// the same bytes. Its records are then replayed with and without checks onto
// new characters, which must neither crash nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzStreams.h"
#include "game/core/ActorAttributes.h"
#include "game/core/AttributeChanges.h"
#include "game/core/CharacterProfile.h"
#include "halcyx/memory/RefCount.h"

namespace {

std::string deltaBytes(kyv::AttributeChanges& changes)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        if (!changes.writeDelta(out))
            std::abort();
    }
    return std::string(file->text().c_str(), file->text().length());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::ByteInput input(data, size);
    kyv::AttributeChanges changes;
    if (!changes.readDelta(input.stream())) {
        if (!changes.isEmpty())
            std::abort();
        return 0;
    }
    kyv::AttributeChanges replayed = changes;
    kyv::AttributeChanges unchecked = changes;

    const std::string first = deltaBytes(changes);
    fuzzing::ByteInput again(reinterpret_cast<const uint8_t*>(first.data()), first.size());
    kyv::AttributeChanges read;
    if (!read.readDelta(again.stream()) || deltaBytes(read) != first)
        std::abort();

    kyv::CharacterProfile profile;
    kyv::ActorAttributes actor;
    replayed.replay(&profile, actor, true);
    kyv::ActorAttributes loose;
    unchecked.replay(&profile, loose, false);
    return 0;
}
