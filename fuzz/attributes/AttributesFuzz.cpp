// Feeds arbitrary bytes to the attribute and status readers. The first byte
// picks the reader: the "<attribs>" block, the raw attribute form, the status
// form or an attribute property block. A refused read must leave the target
// as it was; an accepted one is written, read back and must come back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/FuzzStreams.h"
#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/memory/RefCount.h"

using namespace kyv;

namespace {

// Compares the tables byte for byte, each over its whole array, so a single differing entry
// anywhere makes the records unequal. The temporaryEffect and levSincePerk fields are not part of
// it; checkPropertyBlock compares those itself.
bool sameRecords(const Attributes& a, const Attributes& b)
{
    return std::memcmp(a.stats.values, b.stats.values, sizeof a.stats.values) == 0 &&
        std::memcmp(a.traits.values, b.traits.values, sizeof a.traits.values) == 0 &&
        std::memcmp(a.derived.values, b.derived.values, sizeof a.derived.values) == 0 &&
        std::memcmp(a.skills.values, b.skills.values, sizeof a.skills.values) == 0 &&
        std::memcmp(a.skills.tags, b.skills.tags, sizeof a.skills.tags) == 0 &&
        std::memcmp(a.otraits.flags, b.otraits.flags, sizeof a.otraits.flags) == 0 &&
        std::memcmp(a.perks.ranks, b.perks.ranks, sizeof a.perks.ranks) == 0 &&
        std::memcmp(a.chems.values, b.chems.values, sizeof a.chems.values) == 0;
}

bool sameStatus(const ActorStatus& a, const ActorStatus& b)
{
    // Action points are compared by their bytes, not with ==: for a floating-point value that lets
    // a NaN match itself after a round trip and tells 0.0 from -0.0.
    return a.hitPoints == b.hitPoints && a.bandageLevel == b.bandageLevel &&
        std::memcmp(&a.actionPoints, &b.actionPoints, sizeof a.actionPoints) == 0 && a.radPoints == b.radPoints &&
        a.radLevel == b.radLevel && a.poisonPoints == b.poisonPoints && a.poisonLevel == b.poisonLevel &&
        a.goneUpLevel == b.goneUpLevel;
}

// The bytes a writer puts into a memory file (the stream closed before it is read).
template <class Write> halcyx::RefPtr<halcyx::StringFile> written(Write write)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        // The inner scope ends the stream's life before the file is returned, while the reference
        // held in file keeps the memory file alive.
        halcyx::BOStream out(file.get(), true);
        write(out);
    }
    return file;
}

// A block whose values a refused read must keep.
Attributes marked()
{
    // The marks sit in three separate tables, one of them in the last perk slot, so a reader that
    // clears or half fills the block before refusing shows up in sameRecords.
    Attributes a;
    a.stats.values[Stats::Luck] = 3;
    a.perks.ranks[Perks::Count - 1] = 2;
    a.skills.tags[Skills::Pilot] = 1;
    return a;
}

void checkBlock(halcyx::BIStream& in)
{
    Attributes block = marked();
    if (!block.readBinary(in)) {
        // A second marked() serves as the untouched copy, which works because it builds the same
        // values on every call.
        if (!sameRecords(block, marked()))
            std::abort();
        return;
    }
    auto file = written([&](halcyx::BOStream& out) { block.writeBinary(out); });
    // Starts from defaults, not from marked(), so a mark lost in writing or reading cannot be
    // hidden by one already there.
    Attributes again;
    halcyx::BIStream back(file.get(), true);
    back.seek(0);
    if (!again.readBinary(back) || !sameRecords(again, block))
        std::abort();
}

void checkRaw(halcyx::BIStream& in)
{
    Attributes block = marked();
    if (!readAttributes(in, block)) {
        if (!sameRecords(block, marked()))
            std::abort();
        return;
    }
    auto file = written([&](halcyx::BOStream& out) { writeAttributes(out, block); });
    Attributes again;
    halcyx::BIStream back(file.get(), true);
    back.seek(0);
    if (!readAttributes(back, again) || !sameRecords(again, block))
        std::abort();
}

void checkStatus(halcyx::BIStream& in)
{
    ActorStatus status;
    // A value set by hand, so that a refused read that resets the status is noticed.
    status.radPoints = 9;
    const ActorStatus before = status;
    if (!readActorStatus(in, status)) {
        if (!sameStatus(status, before))
            std::abort();
        return;
    }
    auto file = written([&](halcyx::BOStream& out) { writeActorStatus(out, status); });
    ActorStatus again;
    halcyx::BIStream back(file.get(), true);
    back.seek(0);
    if (!readActorStatus(back, again) || !sameStatus(again, status))
        std::abort();
}

void checkPropertyBlock(halcyx::BIStream& in)
{
    Attributes block;
    // The result is ignored here: whatever the block holds after the read, accepted or refused,
    // goes on to be written.
    EntityStream().readBlock(block, in, false, false);
    bool writtenWell = false;
    // written() drops what its callable returns, so the writer's verdict comes out through the
    // captured flag.
    auto file = written([&](halcyx::BOStream& out) { writtenWell = EntityStream().writeBlock(block, out, false); });
    if (!writtenWell)
        return;
    Attributes again;
    halcyx::BIStream back(file.get(), true);
    back.seek(0);
    if (!EntityStream().readBlock(again, back, false, false) || !sameRecords(again, block) ||
        again.temporaryEffect != block.temporaryEffect || again.levSincePerk != block.levSincePerk)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The selector byte must exist: with no input, size - 1 would wrap round to a huge length.
    if (size == 0)
        return 0;
    fuzzing::ByteInput input(data + 1, size - 1);
    // Only the low two bits count: a first byte of 6 gives 2, the status form, and 7 gives 3, the
    // property block.
    switch (data[0] & 3) {
    case 0:
        checkBlock(input.stream());
        break;
    case 1:
        checkRaw(input.stream());
        break;
    case 2:
        checkStatus(input.stream());
        break;
    default:
        checkPropertyBlock(input.stream());
        break;
    }
    return 0;
}
