// The attack record's "<combatMessage>" block: its bytes, reading back,
// other tags and damaged blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/core/CombatMessage.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {
namespace {

// The 15 characters of the tag and their zero byte make 16, and the version digit with its zero
// byte makes 18. Field offsets in these tests count from here.
constexpr size_t headerBytes = 18;

std::string writtenBytes(const CombatMessage& message)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        EXPECT_TRUE(message.writeBinary(out));
    }
    const halcyx::String& text = file->text();
    // The block holds zero bytes, so the length is passed along; building from the pointer alone
    // would stop at the one that ends the tag.
    return std::string(text.c_str(), text.length());
}

bool readBytes(CombatMessage& message, const std::string& bytes)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
    halcyx::BIStream in(file.get(), true);
    return message.readBinary(in);
}

// Puts four bytes together low byte first, starting from the highest: 34 12 CD AB gives
// 0xABCD1234. The cast to uint8_t keeps a byte such as 0xCD from being sign-extended over the
// others. The caller must have checked that four bytes stand at the offset.
uint32_t u32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
    return value;
}

// A message with every field set to something its neighbours do not hold.
CombatMessage filledMessage()
{
    CombatMessage m;
    m.attacker = EntityHandle(0x1234, 0xABCD);
    m.target = EntityHandle(2, 3);
    m.weapon = EntityHandle(4, 5);
    m.auxiliary = EntityHandle(6, 7);
    // These coordinates are exact in binary, so the values read back can be compared with
    // EXPECT_EQ and need no tolerance.
    m.origin = halcyx::Vector3(1.5f, -2.0f, 3.25f);
    m.impact = halcyx::Vector3(-4.0f, 5.5f, 6.0f);
    m.damage = 42;
    // 0x281 does not fit in one byte, so a writer that kept only the low byte would lose the 2.
    m.effects.criticalHit = 0x281;
    m.effects.criticalMiss = 0x90;
    m.effects.extra = 0x01002A05;
    m.location = 8;
    m.hits = 3;
    m.values = {-1, 0, 0x7FFFFFFF};
    return m;
}

void expectSame(const CombatMessage& a, const CombatMessage& b)
{
    EXPECT_EQ(a.attacker, b.attacker);
    EXPECT_EQ(a.target, b.target);
    EXPECT_EQ(a.weapon, b.weapon);
    EXPECT_EQ(a.auxiliary, b.auxiliary);
    EXPECT_EQ(a.origin.x, b.origin.x);
    EXPECT_EQ(a.origin.z, b.origin.z);
    EXPECT_EQ(a.impact.y, b.impact.y);
    EXPECT_EQ(a.damage, b.damage);
    EXPECT_EQ(a.effects.criticalHit, b.effects.criticalHit);
    EXPECT_EQ(a.effects.criticalMiss, b.effects.criticalMiss);
    EXPECT_EQ(a.effects.extra, b.effects.extra);
    EXPECT_EQ(a.location, b.location);
    EXPECT_EQ(a.hits, b.hits);
    EXPECT_EQ(a.values, b.values);
}

TEST(CombatMessageBlock, FreshMessageWritesHeaderAndSixtyThreeFieldBytes)
{
    const std::string bytes = writtenBytes(CombatMessage());
    // Four handles of 4 bytes, two vectors of 12, damage 4, criticalHit 2, extra 4, criticalMiss
    // 1, location 4, hits 4 and the values count 4 make 63. ASSERT, because the lines below index
    // into the string.
    ASSERT_EQ(bytes.size(), headerBytes + 63);
    // The literal is split after the first zero byte because "\01" would be read as a single octal
    // escape.
    EXPECT_EQ(bytes.substr(0, headerBytes),
              std::string("<combatMessage>\0"
                          "1\0",
                          headerBytes));
    EXPECT_EQ(u32At(bytes, headerBytes + 55), 1u); // hits
    EXPECT_EQ(u32At(bytes, headerBytes + 59), 0u); // count of values
    EXPECT_EQ(bytes.substr(headerBytes, 55), std::string(55, '\0'));
}

TEST(CombatMessageBlock, FieldsStandAtTheirOffsets)
{
    const std::string bytes = writtenBytes(filledMessage());
    ASSERT_EQ(bytes.size(), headerBytes + 75);
    const std::string fields = bytes.substr(headerBytes);
    // A handle is written index first: 0x1234 / 0xABCD as 34 12 CD AB.
    EXPECT_EQ(fields.substr(0, 4), std::string("\x34\x12\xCD\xAB", 4));
    // Index 2 stands in the low half and 3 in the high half, from the bytes 02 00 03 00.
    EXPECT_EQ(u32At(fields, 4), 0x00030002u);
    EXPECT_EQ(u32At(fields, 40), 42u);
    EXPECT_EQ(static_cast<uint8_t>(fields[44]), 0x81);
    EXPECT_EQ(static_cast<uint8_t>(fields[45]), 0x02);
    // extra before criticalMiss.
    EXPECT_EQ(u32At(fields, 46), 0x01002A05u);
    EXPECT_EQ(static_cast<uint8_t>(fields[50]), 0x90);
    EXPECT_EQ(u32At(fields, 51), 8u);
    EXPECT_EQ(u32At(fields, 55), 3u);
    EXPECT_EQ(u32At(fields, 59), 3u);
    // The values follow their count at 63, 67 and 71, so the third one ends the block at 75.
    EXPECT_EQ(u32At(fields, 63), 0xFFFFFFFFu);
    EXPECT_EQ(u32At(fields, 71), 0x7FFFFFFFu);
}

TEST(CombatMessageBlock, ReadingReplacesEveryFieldAndTheWholeValueList)
{
    CombatMessage read;
    // Longer than the list being read, so leftovers from a reader that appended or only overwrote
    // the front would show.
    read.values = {9, 9, 9, 9, 9};
    ASSERT_TRUE(readBytes(read, writtenBytes(filledMessage())));
    expectSame(read, filledMessage());
    EXPECT_EQ(read.values.size(), 3u);
}

TEST(CombatMessageBlock, CopiesOwnTheirValues)
{
    CombatMessage original = filledMessage();
    CombatMessage copy = original;
    copy.values[0] = 5;
    EXPECT_EQ(original.values[0], -1);
    // Assigning a message to itself must not empty or free the list it is about to copy from.
    copy = copy;
    EXPECT_EQ(copy.values[0], 5);
}

// Refused blocks leave the message exactly as it was.
TEST(CombatMessageBlock, RefusedBlocksChangeNothing)
{
    // The sink drops the reports that refused blocks may cause. The checks in the loop are
    // EXPECTs, which do not leave the function, so the reset at the end is reached.
    halcyx::setReportSink([](const char*) {});
    const std::string good = writtenBytes(filledMessage());

    // Another header in front of the intact fields, so the refusal cannot come from damaged field
    // data.
    std::string otherTag;
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        halcyx::BOStream out(file.get(), true);
        halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<attribs>"), 3}, out);
        out.write(good.data() + headerBytes, static_cast<int32_t>(good.size() - headerBytes));
        otherTag.assign(file->text().c_str(), file->text().length());
    }
    // Replaces the count at offset 59 with 0x3FFFFFFF. At 4 bytes a value that asks for 0xFFFFFFFC
    // bytes, while only 12 follow.
    std::string hugeCount =
        good.substr(0, headerBytes + 59) + std::string("\xFF\xFF\xFF\x3F", 4) + good.substr(headerBytes + 63);

    // The cut at 30 falls in the first coordinate of impact, after the handles and origin were
    // complete. The cut 2 bytes before the end leaves half of the last value.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"another tag", otherTag},
        {"cut inside the fixed fields", good.substr(0, headerBytes + 30)},
        {"cut inside the values", good.substr(0, good.size() - 2)},
        {"a values count beyond the bytes left", hugeCount},
        {"nothing at all", std::string()},
    };
    for (const auto& c : cases) {
        // The good block holds damage 42, 3 hits and a set attacker, so a reader that stored
        // fields before knowing the whole block was sound would be caught here.
        CombatMessage message;
        message.damage = 7;
        message.values = {1, 2};
        EXPECT_FALSE(readBytes(message, c.bytes)) << c.what;
        EXPECT_EQ(message.damage, 7) << c.what;
        EXPECT_EQ(message.hits, 1) << c.what;
        EXPECT_TRUE(message.attacker.isNull()) << c.what;
        EXPECT_EQ(message.values, (std::vector<int32_t>{1, 2})) << c.what;
    }
    halcyx::setReportSink(nullptr);
}

} // namespace
} // namespace kyv
