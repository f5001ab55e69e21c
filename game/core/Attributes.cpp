/*
 * Changes named values of an attribute block and moves the block through a tagged binary block, an
 * untagged raw form and a property listing. Both writers go through writeArrays, and both readers
 * repeat its order by hand, so the three lists must stay in step. Each reader fills a copy and
 * assigns it only when the stream has not failed. In binary property passes, writeExtra and
 * readExtra carry the records as the tagged block.
 */
#include "game/core/Attributes.h"

#include <cstring>

#include "game/core/AttributeArithmetic.h"
#include "game/core/AttributeProperties.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/string/WideString.h"

namespace kyv {

namespace {

constexpr const char* kBlockTag = "<attribs>";
// Perk ranks a version-2 block carries; later ranks read as 0.
constexpr int32_t kVersion2PerkCount = 98;

void writeInts(halcyx::BOStream& out, const int32_t* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        out.writeInt(values[i]);
}

void writeFlags(halcyx::BOStream& out, const uint8_t* flags, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        out.writeByte(flags[i]);
}

void readInts(halcyx::BIStream& in, int32_t* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        values[i] = in.readInt();
}

// Bytes are kept as stored, so a flag other than 0 or 1 is not normalised here.
void readFlags(halcyx::BIStream& in, uint8_t* flags, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        flags[i] = in.readByte();
}

// The eight value arrays in block order, as the block and the raw form write them.
void writeArrays(halcyx::BOStream& out, const Attributes& a)
{
    // No element counts are written, so this order and the Count constants are the layout itself.
    // Changing either one shifts every later value for both readers.
    writeInts(out, a.stats.values, Stats::Count);
    writeInts(out, a.traits.values, Traits::Count);
    writeInts(out, a.derived.values, Derived::Count);
    writeInts(out, a.skills.values, Skills::Count);
    writeFlags(out, a.skills.tags, Skills::Count);
    writeFlags(out, a.otraits.flags, OTraits::Count);
    writeInts(out, a.perks.ranks, Perks::Count);
    writeInts(out, a.chems.values, Chems::Count);
}

} // namespace

// Memberwise assignment, so sequence is copied too, although no stored form holds it.
void Attributes::assign(const Attributes& other)
{
    *this = other;
}

// The order of the lookups decides which record wins if two share a name. Perk and OTraits names
// are not looked up, so they end in the warning.
void Attributes::changeAttribute(const halcyx::WideString& name, int32_t amount)
{
    int32_t i = Stats::indexOf(name);
    if (i >= 0) {
        stats.values[i] = saturatingAdd(stats.values[i], amount);
        return;
    }
    if ((i = Skills::indexOf(name)) >= 0) {
        skills.values[i] = saturatingAdd(skills.values[i], amount);
        return;
    }
    if ((i = Traits::indexOf(name)) >= 0) {
        traits.values[i] = saturatingAdd(traits.values[i], amount);
        return;
    }
    if ((i = Derived::indexOf(name)) >= 0) {
        derived.values[i] = saturatingAdd(derived.values[i], amount);
        return;
    }
    if ((i = Chems::indexOf(name)) >= 0) {
        chems.values[i] = saturatingAdd(chems.values[i], amount);
        return;
    }
    halcyx::reportErrorAt(halcyx::warningChannel, "game/core/attribs/attributes", __LINE__,
                          "Could not find changeAttribute: %s", name.toUtf8().c_str());
}

void Attributes::writeBinary(halcyx::BOStream& out) const
{
    halcyx::TaggedHeader header;
    header.tag = kBlockTag;
    header.version = BlockVersion;
    halcyx::writeTaggedHeader(header, out);
    writeArrays(out, *this);
}

bool Attributes::readBinary(halcyx::BIStream& in)
{
    if (in.failed())
        return false;
    if (in.peek() < 0)
        return true; // nothing stored: the block stays as it is
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    // Checked before the tag is compared, so that a truncated header counts as a failure and not
    // as some other block.
    if (in.failed())
        return false;
    // Another block is skipped: this one stays as it is, the caller checks its stream. Versions
    // above 2 read like the newest.
    if (header.tag != halcyx::String(kBlockTag))
        return true;

    // Read into a copy, so that a short block leaves this one as it was.
    Attributes read(*this);
    readInts(in, read.stats.values, Stats::Count);
    readInts(in, read.traits.values, Traits::Count);
    readInts(in, read.derived.values, Derived::Count);
    readInts(in, read.skills.values, Skills::Count);
    // Version 1 holds no tag flags. The copy then keeps the tags this block already had.
    if (header.version > 1)
        readFlags(in, read.skills.tags, Skills::Count);
    readFlags(in, read.otraits.flags, OTraits::Count);
    if (header.version > 2) {
        readInts(in, read.perks.ranks, Perks::Count);
    } else {
        // Versions 1 and 2 hold 98 ranks. The rest must be cleared because the copy still holds
        // this block's own ranks from index 98 up.
        readInts(in, read.perks.ranks, kVersion2PerkCount);
        for (int32_t i = kVersion2PerkCount; i < Perks::Count; ++i)
            read.perks.ranks[i] = 0;
    }
    readInts(in, read.chems.values, Chems::Count);
    if (in.failed())
        return false;
    // The temporary flag, level count and sequence in the copy came from this block, so the
    // assignment leaves them unchanged.
    assign(read);
    return true;
}

void Attributes::describeProperties(EntityStream& stream)
{
    using namespace attributeProperties;
    stream.group("Attributes");
    flagProperty(stream, "Temporary Effect", temporaryEffect, true);
    stream.intProperty("levSincePerk", levSincePerk, 0, kindInt, flags);
    // Not stored in the block: binary passes carry the records in the extra record instead.
    bool binary = true;
    stream.boolProperty("Binary", binary, true, kindBool, flags);

    const EntityStream::Mode mode = stream.mode();
    const bool binaryPass = mode == EntityStream::Read || mode == EntityStream::Write || mode == EntityStream::Checksum;
    // A Read pass can bring back Binary as false, and then the records are read as nested
    // structures here instead of being left to the extra record.
    if (binaryPass && binary)
        return;
    stream.structProperty("Stats", stats, false);
    stream.structProperty("Traits", traits, false);
    stream.structProperty("DerivedStats", derived, false);
    stream.structProperty("Skills", skills, false);
    stream.structProperty("OTraits", otraits, false);
    stream.structProperty("Perks", perks, false);
    stream.structProperty("Chems", chems, false);
}

void Attributes::writeExtra(halcyx::BOStream& out)
{
    writeBinary(out);
}

void Attributes::readExtra(halcyx::BIStream& in)
{
    // This method returns nothing, so a short block is reported through the stream's state.
    if (!readBinary(in))
        in.addState(halcyx::Stream::Fail);
}

void writeAttributes(halcyx::BOStream& out, const Attributes& block)
{
    out.writeInt(1);
    writeArrays(out, block);
}

// Unlike readBinary, this has no version branches: tag flags and all Perks::Count ranks must be
// present.
bool readAttributes(halcyx::BIStream& in, Attributes& block)
{
    Attributes read(block);
    // The integer still has to be consumed, or every array after it would start four bytes early.
    in.readInt(); // the form's version, not checked
    readInts(in, read.stats.values, Stats::Count);
    readInts(in, read.traits.values, Traits::Count);
    readInts(in, read.derived.values, Derived::Count);
    readInts(in, read.skills.values, Skills::Count);
    readFlags(in, read.skills.tags, Skills::Count);
    readFlags(in, read.otraits.flags, OTraits::Count);
    readInts(in, read.perks.ranks, Perks::Count);
    readInts(in, read.chems.values, Chems::Count);
    if (in.failed())
        return false;
    block.assign(read);
    return true;
}

} // namespace kyv
