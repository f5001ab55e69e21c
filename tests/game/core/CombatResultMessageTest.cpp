// The line that says why an attack could not be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/CombatResultMessage.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/core/MessageWorldFake.h"

namespace kyv {
namespace {

using halcyx::WideString;
using test::FakeMessageWorld;
using test::fill;
using Lines = std::vector<std::string>;

class CombatResultLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        halcyx::setReportSink([](const char*) {});
        // Only three reasons have a text. The first has a pronoun token to fill, the last a token
        // that no pronoun matches.
        fill(world.reason,
             {{"CombatFailBadRange", "Too far for <sex1_his> gun."},
              {"CombatFailBadAP", "Too tired."},
              {"CombatTooClose", "Too close <oops>."}});
        // Every pronoun text is the word itself.
        for (const char* gender : {"Male", "Female", "Thing"})
            for (const char* word : {"He", "Him", "Himself", "His", "Other1", "Other2"}) {
                std::string lower(word);
                // Lowers the first letter, so the key ending in "MaleHis" gives "his" and the
                // expected lines read as plain sentences.
                lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
                world.combat.insert(WideString((std::string("CombatSex") + gender + word).c_str()),
                                    WideString(lower.c_str()));
            }
        unit = world.add(test::fake("Male", "Ardo"));
    }
    void TearDown() override { halcyx::setReportSink(nullptr); }

    // Takes the lines by value and hands back the list after display, so a test can see both what
    // was posted and the line that display added.
    std::vector<WideString> post(uint16_t flags, std::vector<WideString> lines = {})
    {
        CombatResultMessage message(unit, AttackCheck(0, 0, flags));
        message.display(lines);
        return lines;
    }

    FakeMessageWorld world;
    EntityHandle unit;
};

TEST_F(CombatResultLines, TheLowestFailureSpeaksAboutTheUnit)
{
    // 0x0090 sets bits 4 and 7, which stand for CombatFailBadRange and CombatFailBadAP. Both have
    // texts, so the line shows which bit won.
    const std::vector<WideString> lines = post(0x0090);
    EXPECT_EQ(world.shown, (Lines{"log|1|1|Too far for his gun."})) << "0x010 is lower than 0x080";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], WideString("Too far for his gun."));
    EXPECT_FALSE(CombatResultMessage(unit, AttackCheck()).isCombatMessage());
}

TEST_F(CombatResultLines, NoFailureShowsNothingAndAnUnknownOneAnEmptyLine)
{
    EXPECT_TRUE(post(0).empty());
    EXPECT_TRUE(world.shown.empty());

    // 0x0800 is bit 11, one past the last flag with a key. The empty key finds no text, which is
    // reported twice, and the empty line is still posted.
    post(0x0800);
    EXPECT_EQ(world.shown,
              (Lines{"print|0|0|Error missing message for CombatResultMessage",
                     "print|0|0|Could not find combat string: ", "log|1|1|"}));
}

TEST_F(CombatResultLines, EveryLineIsPostedAndAnUnfilledTokenReported)
{
    // 0x0400 is bit 10, CombatTooClose. The report stands between the two lines because it
    // concerns the second, and it does not keep that line from being posted.
    post(0x0400, {WideString("Earlier.")});
    EXPECT_EQ(
        world.shown,
        (Lines{"log|1|1|Earlier.", "debug|1|0|Error, didnt replace tokens in string.", "log|1|1|Too close <oops>."}));
}

TEST_F(CombatResultLines, EachFlagHasItsKey)
{
    // In bit order: the position in this list is the bit number of the flag.
    const char* const keys[] = {"CombatFailIsBlocked",   "CombatFailIsDead",   "CombatBadWeapon",
                                "CombatFailBadAmmo",     "CombatFailBadRange", "CombatFailBadTarget",
                                "CombatFailBadSequence", "CombatFailBadAP",    "CombatBadStats",
                                "CombatTooInjured",      "CombatTooClose"};
    for (int32_t bit = 0; bit < AttackCheck::FlagCount; ++bit) {
        // Bit 15 has no key and is set as well, to show that a higher bit does not disturb the
        // choice of the lowest.
        const auto flags = static_cast<uint16_t>((1u << bit) | 0x8000u);
        EXPECT_EQ(CombatResultMessage::failureKey(flags), WideString(keys[bit])) << bit;
    }
    // Bits 11 to 15 together, none of which has a key.
    EXPECT_TRUE(CombatResultMessage::failureKey(0xF800).isEmpty());
}

} // namespace
} // namespace kyv
