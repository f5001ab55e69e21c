// The attribute block: the "<attribs>" block and its older versions, the raw
// form, the property stream, changeAttribute and the refusal of short or
// foreign blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../support/TestFiles.h"
#include "game/core/ActorAttributes.h"
#include "game/core/Attributes.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/RefCount.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

using halcyx::WideString;

// A block whose every value differs from its neighbours and from zero.
Attributes patterned()
{
    Attributes a;
    for (int32_t i = 0; i < Stats::Count; ++i)
        a.stats.values[i] = i + 1;
    for (int32_t i = 0; i < Traits::Count; ++i)
        a.traits.values[i] = 100 + i;
    // Signs alternate (200, -201, 202), so a sign lost on the way shows up.
    for (int32_t i = 0; i < Derived::Count; ++i)
        a.derived.values[i] = i % 2 == 0 ? 200 + i : -(200 + i);
    for (int32_t i = 0; i < Skills::Count; ++i) {
        a.skills.values[i] = 300 + i;
        // Tags alternate 0 and 1, a pattern that changes if the bytes shift by one.
        a.skills.tags[i] = static_cast<uint8_t>(i % 2);
    }
    // Flags are set at 0, 3, 6 and so on, unlike the tags, so the two byte arrays cannot be
    // mistaken for each other.
    for (int32_t i = 0; i < OTraits::Count; ++i)
        a.otraits.flags[i] = static_cast<uint8_t>(i % 3 == 0);
    // The four bytes of a rank differ, so a wrong byte order cannot go unnoticed: the first rank
    // is stored as 00 03 02 01.
    for (int32_t i = 0; i < Perks::Count; ++i)
        a.perks.ranks[i] = 0x01020300 + i;
    for (int32_t i = 0; i < Chems::Count; ++i)
        a.chems.values[i] = -(i + 1);
    // Both scalars differ from those of a new block (1 and 0), so a test can tell whether a reader
    // carried them over or left them alone.
    a.temporaryEffect = 0;
    a.levSincePerk = 2;
    return a;
}

// True when the seven records of the two blocks hold the same values.
bool sameRecords(const Attributes& a, const Attributes& b)
{
    // sizeof covers the whole of each array because the records hold real arrays; on a pointer it
    // would compare only the first few bytes.
    return std::memcmp(a.stats.values, b.stats.values, sizeof a.stats.values) == 0 &&
        std::memcmp(a.traits.values, b.traits.values, sizeof a.traits.values) == 0 &&
        std::memcmp(a.derived.values, b.derived.values, sizeof a.derived.values) == 0 &&
        std::memcmp(a.skills.values, b.skills.values, sizeof a.skills.values) == 0 &&
        std::memcmp(a.skills.tags, b.skills.tags, sizeof a.skills.tags) == 0 &&
        std::memcmp(a.otraits.flags, b.otraits.flags, sizeof a.otraits.flags) == 0 &&
        std::memcmp(a.perks.ranks, b.perks.ranks, sizeof a.perks.ranks) == 0 &&
        std::memcmp(a.chems.values, b.chems.values, sizeof a.chems.values) == 0;
}

// Adds the two scalars that the binary block does not carry. It suits checks that nothing changed
// and the property stream, while a block read back from its binary form can only be expected to
// pass sameRecords.
bool sameBlock(const Attributes& a, const Attributes& b)
{
    return sameRecords(a, b) && a.temporaryEffect == b.temporaryEffect && a.levSincePerk == b.levSincePerk;
}

// The bytes a writer callback puts into an in-memory file.
template <class F> std::string written(F write)
{
    // The inner scope ends the stream before the text is read, and the length is given explicitly
    // because the bytes contain zeros.
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        write(out);
    }
    return std::string(file->text().c_str(), file->text().length());
}

// Runs a reader callback over bytes; answers its result.
template <class F> bool readFrom(const std::string& bytes, F read)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
    halcyx::BIStream in(file.get(), true);
    return read(in);
}

// Gives the block in its current form, version 3, which the short-block cases then cut to size.
std::string blockBytes(const Attributes& a)
{
    return written([&](halcyx::BOStream& out) { a.writeBinary(out); });
}

// An "<attribs>" block of an older version: the header, then the arrays the version carries.
std::string olderBlock(const Attributes& a, int32_t version)
{
    return written([&](halcyx::BOStream& out) {
        halcyx::TaggedHeader header;
        header.tag = "<attribs>";
        header.version = version;
        halcyx::writeTaggedHeader(header, out);
        // Writes the elements one at a time, so the layout built here does not depend on
        // writeBinary and can check the reader on its own.
        const auto ints = [&](const int32_t* v, int32_t n) {
            for (int32_t i = 0; i < n; ++i)
                out.writeInt(v[i]);
        };
        const auto bytes = [&](const uint8_t* v, int32_t n) {
            for (int32_t i = 0; i < n; ++i)
                out.writeByte(v[i]);
        };
        ints(a.stats.values, Stats::Count);
        ints(a.traits.values, Traits::Count);
        ints(a.derived.values, Derived::Count);
        ints(a.skills.values, Skills::Count);
        // Version 1 has no tags, so the flag bytes follow directly after the skill values.
        if (version > 1)
            bytes(a.skills.tags, Skills::Count);
        bytes(a.otraits.flags, OTraits::Count);
        // Versions before 3 carry just 98 ranks. The chems come right after them, so a reader that
        // expected the full count would take chems for ranks.
        ints(a.perks.ranks, version > 2 ? Perks::Count : 98);
        ints(a.chems.values, Chems::Count);
    });
}

TEST(AttributeBlock, NewBlockIsZeroATemporaryEffectWithNoLevelsSincePerk)
{
    const Attributes a;
    // Comparing two new blocks shows that construction gives the same records each time; the loop
    // below then pins the perk ranks to zero.
    EXPECT_TRUE(sameRecords(a, Attributes()));
    EXPECT_EQ(a.temporaryEffect, 1);
    EXPECT_EQ(a.levSincePerk, 0);
    for (int32_t v : a.perks.ranks)
        EXPECT_EQ(v, 0);
    // The block inside ActorAttributes starts with the same flag as a block on its own.
    const ActorAttributes four;
    EXPECT_EQ(four.final.temporaryEffect, 1);
}

TEST(AttributeBlock, VersionThreeBytesMatchTheGoldenFile)
{
    const std::string bytes = blockBytes(patterned());
    const std::string golden =
        halcyx::test::readBytes(std::string(KYV_SOURCE_DIR) + "/tests/game/core/data/attribs-v3.bin");
    // Saved before the checks, so that after a mismatch the produced bytes are there to compare
    // with the golden file.
    halcyx::test::writeBytes(std::string(KYV_TEST_OUTPUT_DIR) + "/attribs-v3.bin", bytes);
    // The header takes 12 bytes and the arrays 788. A changed record size shows up here before the
    // byte comparison.
    ASSERT_EQ(bytes.size(), 12u + 788u);
    EXPECT_EQ(bytes, golden);

    // Read from the golden file and not from the fresh bytes, so the reader is held to the stored
    // form even if writer and reader change together.
    Attributes back;
    EXPECT_TRUE(readFrom(golden, [&](halcyx::BIStream& in) { return back.readBinary(in); }));
    EXPECT_TRUE(sameRecords(back, patterned()));
    // The flag and the level count are properties, not part of the block.
    EXPECT_EQ(back.temporaryEffect, 1);
    EXPECT_EQ(back.levSincePerk, 0);
}

TEST(AttributeBlock, VersionTwoClearsTheLastPerkRanks)
{
    const Attributes source = patterned();
    Attributes target;
    // The ranks start at 5, so zeros from 98 on can only come from the reader clearing them, not
    // from construction.
    for (int32_t& r : target.perks.ranks)
        r = 5;
    EXPECT_TRUE(readFrom(olderBlock(source, 2), [&](halcyx::BIStream& in) { return target.readBinary(in); }));
    for (int32_t i = 0; i < Perks::Count; ++i)
        EXPECT_EQ(target.perks.ranks[i], i < 98 ? source.perks.ranks[i] : 0) << i;
    EXPECT_EQ(0, std::memcmp(target.skills.tags, source.skills.tags, sizeof source.skills.tags));
    // The chems follow the shortened ranks, so they match only if exactly 98 ranks were read.
    EXPECT_EQ(0, std::memcmp(target.chems.values, source.chems.values, sizeof source.chems.values));
}

TEST(AttributeBlock, VersionOneKeepsTheTagsAndReadsTheFlagsAfterTheSkills)
{
    const Attributes source = patterned();
    Attributes target;
    // Version 1 brings no tags, so these two must survive the read, and none of the source's
    // alternating tags may appear.
    target.skills.tags[Skills::Gambling] = 1;
    target.skills.tags[Skills::SmallGuns] = 1;
    EXPECT_TRUE(readFrom(olderBlock(source, 1), [&](halcyx::BIStream& in) { return target.readBinary(in); }));
    for (int32_t i = 0; i < Skills::Count; ++i)
        EXPECT_EQ(target.skills.tags[i], i == Skills::Gambling || i == Skills::SmallGuns ? 1 : 0) << i;
    EXPECT_EQ(0, std::memcmp(target.skills.values, source.skills.values, sizeof source.skills.values));
    // If the reader skipped room for the missing tags, the flags would be taken from the wrong
    // place and differ here.
    EXPECT_EQ(0, std::memcmp(target.otraits.flags, source.otraits.flags, sizeof source.otraits.flags));
    for (int32_t i = 98; i < Perks::Count; ++i)
        EXPECT_EQ(target.perks.ranks[i], 0) << i;
    EXPECT_EQ(0, std::memcmp(target.chems.values, source.chems.values, sizeof source.chems.values));
}

TEST(AttributeBlock, ShortOrForeignBlocksLeaveTheTargetUnchanged)
{
    const std::string full = blockBytes(patterned());
    // The tag lacks one letter. The 200 integers are 800 bytes, more than the 788 a real block
    // needs, so the block is passed over for its tag and not for its length.
    const std::string foreign = written([](halcyx::BOStream& out) {
        halcyx::TaggedHeader header;
        header.tag = "<attrib>";
        header.version = 3;
        halcyx::writeTaggedHeader(header, out);
        for (int32_t i = 0; i < 200; ++i)
            out.writeInt(7);
    });
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The cuts fall in different parts of the block. The one in the stats leaves 27 bytes, which
    // is six whole integers and three bytes of the seventh.
    const Case cases[] = {
        {"cut in the tag", full.substr(0, 5)},
        {"cut after the header", full.substr(0, 12)},
        {"cut in the stats", full.substr(0, 12 + 27)},
        {"cut in the perks", full.substr(0, 12 + 400)},
        {"one byte short", full.substr(0, full.size() - 1)},
        {"version 2 cut in the chems", olderBlock(patterned(), 2).substr(0, olderBlock(patterned(), 2).size() - 3)},
        {"another tag", foreign},
    };
    for (const Case& c : cases) {
        Attributes target;
        target.stats.values[Stats::Luck] = 4;
        // Rank 110 lies past the 98 of version 2. It would be lost if the reader cleared the late
        // ranks before knowing that the whole block is there.
        target.perks.ranks[110] = 2;
        target.levSincePerk = 3;
        const Attributes before = target;
        // Picked up inside the callback, because the stream exists only while readFrom runs.
        bool failed = false;
        const bool taken = readFrom(c.bytes, [&](halcyx::BIStream& in) {
            const bool read = target.readBinary(in);
            failed = in.failed();
            return read;
        });
        // Another block is skipped silently: the stream holds, its reader checks it.
        const bool skipped = std::string(c.what) == "another tag";
        // The answer and the stream's failure state are opposites here: a damaged block gives
        // false and a failed stream, a foreign one gives true and an intact stream.
        EXPECT_EQ(taken, skipped) << c.what;
        EXPECT_EQ(failed, !skipped) << c.what;
        EXPECT_TRUE(sameBlock(target, before)) << c.what;
    }

    // Nothing at all is no block: the target stays and the read is not refused.
    Attributes target = patterned();
    // Five bytes of a tag are refused above, yet no bytes at all are accepted, so empty input is a
    // case of its own. The patterned target shows that it is not reset either.
    EXPECT_TRUE(readFrom("", [&](halcyx::BIStream& in) { return target.readBinary(in); }));
    EXPECT_TRUE(sameBlock(target, patterned()));
}

TEST(AttributeBlock, RawFormRoundTripsAndIsRefusedWhenShort)
{
    const Attributes source = patterned();
    const std::string raw = written([&](halcyx::BOStream& out) { writeAttributes(out, source); });
    // The raw form is 4 bytes for the leading integer plus the same 788 bytes of arrays, 792 in
    // all.
    ASSERT_EQ(raw.size(), static_cast<std::size_t>(Attributes::RawBytes));
    // The leading integer is 1; the arrays follow the "<attribs>" block's header.
    EXPECT_EQ(raw.substr(0, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(raw.substr(4), blockBytes(source).substr(12));

    Attributes back;
    EXPECT_TRUE(readFrom(raw, [&](halcyx::BIStream& in) { return readAttributes(in, back); }));
    EXPECT_TRUE(sameRecords(back, source));

    // The leading integer is not checked.
    std::string otherVersion = raw;
    // Overwrites the lowest byte, turning the leading 1 into 9.
    otherVersion[0] = 9;
    Attributes again;
    EXPECT_TRUE(readFrom(otherVersion, [&](halcyx::BIStream& in) { return readAttributes(in, again); }));
    EXPECT_TRUE(sameRecords(again, source));

    // Empty input is refused here, unlike in readBinary, because the raw form has no tag whose
    // absence could mean "no block". The cut at 3 falls inside the leading integer.
    for (std::size_t cut : {std::size_t(0), std::size_t(3), std::size_t(100), raw.size() - 1}) {
        Attributes target;
        target.chems.values[Chems::Drunk] = 8;
        const Attributes before = target;
        EXPECT_FALSE(readFrom(raw.substr(0, cut), [&](halcyx::BIStream& in) { return readAttributes(in, target); }))
            << cut;
        EXPECT_TRUE(sameBlock(target, before)) << cut;
    }
}

TEST(AttributeBlock, PropertyStreamCarriesTheRecordsInTheBlockAndTheScalarsByKey)
{
    for (uint8_t temporary : {uint8_t(0), uint8_t(1)}) {
        Attributes source = patterned();
        source.temporaryEffect = temporary;
        source.levSincePerk = 7;
        const std::string bytes =
            written([&](halcyx::BOStream& out) { EntityStream().writeBlock(source, out, false); });
        // The records are not listed as properties of their own.
        EXPECT_EQ(bytes.find("DerivedStats"), std::string::npos);
        EXPECT_NE(bytes.find("levSincePerk"), std::string::npos);
        EXPECT_NE(bytes.find("<attribs>"), std::string::npos);

        Attributes back;
        // Starts with the opposite flag, so the right value can only come from the stream. With a
        // fixed start, one of the two rounds would pass without it being read.
        back.temporaryEffect = temporary == 0 ? 1 : 0;
        EXPECT_TRUE(
            readFrom(bytes, [&](halcyx::BIStream& in) { return EntityStream().readBlock(back, in, false, false); }));
        EXPECT_TRUE(sameBlock(back, source)) << int(temporary);
    }
}

TEST(AttributeBlock, ChangeAttributeFindsTheNameInItsRecordOrWarns)
{
    struct Case {
        const char* name;
        // Points at the slot the name should reach, which ties each name to one record: stats,
        // skills, traits, derived or chems.
        const int32_t* (*value)(const Attributes&);
    };
    const Case cases[] = {
        {"strength", [](const Attributes& a) { return &a.stats.values[Stats::Strength]; }},
        {"lockpick", [](const Attributes& a) { return &a.skills.values[Skills::Lockpick]; }},
        {"experience", [](const Attributes& a) { return &a.traits.values[Traits::Experience]; }},
        {"meleeDamage", [](const Attributes& a) { return &a.derived.values[Derived::MeleeDamage]; }},
        {"drunk", [](const Attributes& a) { return &a.chems.values[Chems::Drunk]; }},
    };
    for (const Case& c : cases) {
        // A fresh capture for each name, so the warning count belongs to that name alone.
        halcyx::test::WarningCapture warnings;
        Attributes a;
        a.changeAttribute(WideString(c.name), 2);
        // Two calls give 2 + 3 = 5, which shows that the amount is added and does not replace the
        // value.
        a.changeAttribute(WideString(c.name), 3);
        EXPECT_EQ(*c.value(a), 5) << c.name;
        EXPECT_EQ(warnings.count(), 0u) << c.name;
    }

    // "Strength" differs from a known name only in its capital, and "hitPoints" is a value of the
    // actor status, not of this block. Each must warn and leave the block as it was.
    for (const char* name : {"toughness", "Human", "Strength", "hitPoints"}) {
        halcyx::test::WarningCapture warnings;
        Attributes a = patterned();
        a.changeAttribute(WideString(name), 2);
        EXPECT_TRUE(sameBlock(a, patterned())) << name;
        EXPECT_TRUE(warnings.saw(std::string("Could not find changeAttribute: ") + name)) << warnings.text();
    }

    // A sum past the 32-bit range stays at its end instead of wrapping.
    Attributes a;
    a.traits.values[Traits::Experience] = INT32_MAX - 1;
    // The exact sum would be 4 above INT32_MAX.
    a.changeAttribute(WideString("experience"), 5);
    EXPECT_EQ(a.traits.values[Traits::Experience], INT32_MAX);
}

} // namespace
} // namespace kyv
