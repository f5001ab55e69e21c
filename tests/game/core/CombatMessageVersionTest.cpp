// A "<combatMessage>" block whose header names another version is read like
// any other: the reader takes the version text but does not look at it; only
// the tag decides.
#include <gtest/gtest.h>

#include <string>

#include "game/core/CombatMessage.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {
namespace {

std::string blockOf(const CombatMessage& message)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        message.writeBinary(out);
    }
    return std::string(file->text().c_str(), file->text().length());
}

// The byte count goes in explicitly because the tag and the version each end in a zero byte inside
// the block.
bool readBlock(CombatMessage& message, const std::string& bytes)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
    halcyx::BIStream in(file.get(), true);
    return message.readBinary(in);
}

TEST(CombatMessageVersion, AnyVersionTextIsReadAndOnlyTheTagIsChecked)
{
    CombatMessage sent;
    sent.attacker = EntityHandle(7, 9);
    sent.damage = 31;
    sent.location = 3;
    sent.values = {5, -6};
    const std::string block = blockOf(sent);
    // The terminator is added as a char; written inside a string literal it would be dropped as
    // the end of the text.
    const std::string tag = std::string(CombatMessage::Tag) + '\0';
    // Pins the written version to one digit and its zero byte, which is why the fields can be cut
    // out 2 bytes after the tag.
    ASSERT_EQ(block.substr(0, tag.size() + 2), tag + "1" + '\0');
    const std::string fields = block.substr(tag.size() + 2);
    // None of these is the "1" that the writer puts there, and the field bytes are the same each
    // time.
    for (const char* version : {"0", "2", "9"}) {
        SCOPED_TRACE(version);
        CombatMessage read;
        ASSERT_TRUE(readBlock(read, tag + version + '\0' + fields));
        EXPECT_EQ(read.attacker, sent.attacker);
        EXPECT_EQ(read.damage, 31);
        EXPECT_EQ(read.location, 3);
        EXPECT_EQ(read.values, sent.values);
    }
    CombatMessage other;
    // Same length as the real tag and different only in its last letter, so comparing the length
    // or the beginning would not be enough to refuse it.
    EXPECT_FALSE(readBlock(other, std::string("<combatMessagf>") + '\0' + "1" + '\0' + fields));
    // The fields carry damage 31; the 0 shows that they were not taken over.
    EXPECT_EQ(other.damage, 0);
}

} // namespace
} // namespace kyv
