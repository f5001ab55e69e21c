// The actor status: names, by-name access, the limits of the final block,
// its 33-byte form and its property list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/stream/ToolBarParam.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Gives each of the nine fields a non-zero value, so a field that a form or a list drops can be
// told apart from one that came through. The fraction in actionPoints is there to show how the
// by-name reader rounds.
ActorStatus sample()
{
    ActorStatus s;
    s.hitPoints = 31;
    s.bandageLevel = 2;
    s.actionPoints = 7.9f;
    s.radPoints = 120;
    s.radLevel = 3;
    s.poisonPoints = 40;
    s.poisonLevel = 1;
    s.overdosePoints = 12;
    s.goneUpLevel = 1;
    return s;
}

// Compares the nine fields one by one and the float exactly, which holds because the tests build
// both sides from the same literals. A field added to ActorStatus has to be added here too, or the
// tests would not notice a change in it.
bool sameStatus(const ActorStatus& a, const ActorStatus& b)
{
    return a.hitPoints == b.hitPoints && a.bandageLevel == b.bandageLevel && a.actionPoints == b.actionPoints &&
        a.radPoints == b.radPoints && a.radLevel == b.radLevel && a.poisonPoints == b.poisonPoints &&
        a.poisonLevel == b.poisonLevel && a.overdosePoints == b.overdosePoints && a.goneUpLevel == b.goneUpLevel;
}

TEST(ActorStatus, NamesInIndexOrderAndValuesByName)
{
    // The vector starts with a stale entry, so the size check below also shows that valueNames
    // replaces the contents instead of appending.
    std::vector<WideString> names{WideString("left over")};
    ActorStatus::valueNames(names);
    const char* expected[] = {"hitPoints", "bandageLevel", "actionPoints", "radPoints",
                              "radLevel",  "poisonPoints", "poisonLevel",  "overdosePoints"};
    // This has to stop the test on a mismatch, because the loops below use names.size() to index
    // the fixed arrays.
    ASSERT_EQ(names.size(), std::size(expected));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i].toUtf8(), expected[i]);

    const ActorStatus s = sample();
    // The 7.9 action points read as 7, since the by-name value is an integer.
    const int32_t values[] = {31, 2, 7, 120, 3, 40, 1, 12};
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(s.valueByName(names[i]), values[i]) << expected[i];
    // Names are case-sensitive, and an unknown one answers 0 rather than failing. goneUpLevel is 1
    // in the sample but still answers 0, as it is not among the eight listed names.
    EXPECT_EQ(s.valueByName(WideString("HitPoints")), 0);
    EXPECT_EQ(s.valueByName(WideString("goneUpLevel")), 0);

    ActorStatus negative;
    // Truncation goes toward zero: -2.7 gives -2, where rounding down would give -3.
    negative.actionPoints = -2.7f;
    EXPECT_EQ(negative.valueByName(WideString("actionPoints")), -2);
}

TEST(ActorStatus, AddByNameAddsToTheNamedValueOnly)
{
    ActorStatus s = sample();
    s.addByName(WideString("actionPoints"), 2);
    s.addByName(WideString("poisonLevel"), -3);
    s.addByName(WideString("overdosePoints"), 4);
    // The lower-case p makes this an unknown name, so nothing is added and hitPoints stays 31.
    s.addByName(WideString("hitpoints"), 100);
    ActorStatus expected = sample();
    // The sum is formed in float just as the addition should be, because sameStatus compares
    // exactly. The poison level goes from 1 to -2, so adding by name does not stop at zero.
    expected.actionPoints = 7.9f + 2.0f;
    expected.poisonLevel = -2;
    expected.overdosePoints = 16;
    EXPECT_TRUE(sameStatus(s, expected));

    // Sums past the 32-bit range stay at its end instead of wrapping.
    s.hitPoints = INT32_MIN + 1;
    // The exact sum would lie 9 below INT32_MIN.
    s.addByName(WideString("hitPoints"), -10);
    EXPECT_EQ(s.hitPoints, INT32_MIN);
}

TEST(ActorStatus, ClampToLimitsOfTheFinalBlock)
{
    Attributes limits;
    // These two limits come from the block. The bounds for bandage, radiation level and overdose
    // hold without anything being set for them here.
    limits.derived.values[Derived::MaxHitPoints] = 40;
    limits.derived.values[Derived::MaxActionPoints] = 8;
    struct Case {
        const char* what;
        // Both functions get a copy of the same start: change makes the input, expect makes the
        // result that clamping should give.
        void (*change)(ActorStatus&);
        void (*expect)(ActorStatus&);
    };
    const Case cases[] = {
        {"hit points above the maximum", [](ActorStatus& s) { s.hitPoints = 55; },
         [](ActorStatus& s) { s.hitPoints = 40; }},
        {"negative hit points stay", [](ActorStatus& s) { s.hitPoints = -12; },
         [](ActorStatus& s) { s.hitPoints = -12; }},
        {"bandage 5", [](ActorStatus& s) { s.bandageLevel = 5; }, [](ActorStatus& s) { s.bandageLevel = 3; }},
        {"bandage -1", [](ActorStatus& s) { s.bandageLevel = -1; }, [](ActorStatus& s) { s.bandageLevel = 0; }},
        {"action points", [](ActorStatus& s) { s.actionPoints = 8.5f; }, [](ActorStatus& s) { s.actionPoints = 8.0f; }},
        {"negative action points stay", [](ActorStatus& s) { s.actionPoints = -1.5f; },
         [](ActorStatus& s) { s.actionPoints = -1.5f; }},
        {"radiation level", [](ActorStatus& s) { s.radLevel = 9; }, [](ActorStatus& s) { s.radLevel = 5; }},
        {"overdose", [](ActorStatus& s) { s.overdosePoints = -4; }, [](ActorStatus& s) { s.overdosePoints = 0; }},
        {"points and poison level are free",
         [](ActorStatus& s) { s.radPoints = 9999, s.poisonPoints = -9, s.poisonLevel = 77, s.radLevel = -3; },
         [](ActorStatus& s) { s.radPoints = 9999, s.poisonPoints = -9, s.poisonLevel = 77, s.radLevel = -3; }},
    };
    for (const Case& c : cases) {
        ActorStatus s = sample();
        s.actionPoints = 4.0f;
        // Copied before the change, so the fields a case does not name must come through clamping
        // untouched.
        ActorStatus expected = s;
        c.change(s);
        c.expect(expected);
        // The sample already lies within the limits (31 of 40 hit points, bandage 2 of 3,
        // radiation level 3 of 5), so only the changed fields can move.
        s.clampToLimits(limits);
        EXPECT_TRUE(sameStatus(s, expected)) << c.what;
    }
}

// Writes the status into an in-memory file and returns its bytes. The inner scope ends the stream
// before the text is taken.
std::string writtenStatus(const ActorStatus& s)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        writeActorStatus(out, s);
    }
    // The length is passed explicitly because the form is full of zero bytes, at which a plain C
    // string would end.
    return std::string(file->text().c_str(), file->text().length());
}

// Passes on the reader's answer. The status is taken by reference, so a caller can also inspect
// what a refused read left in it.
bool readStatus(const std::string& bytes, ActorStatus& s)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
    halcyx::BIStream in(file.get(), true);
    return readActorStatus(in, s);
}

TEST(ActorStatus, BinaryFormRoundTripsWithoutTheOverdoseAndIsRefusedWhenShort)
{
    const std::string bytes = writtenStatus(sample());
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(ActorStatus::FormBytes));
    // Three little-endian integers: a leading 1, then hitPoints 31 (0x1f) and bandageLevel 2.
    const std::string expectedHead("\x01\x00\x00\x00\x1f\x00\x00\x00\x02\x00\x00\x00", 12);
    EXPECT_EQ(bytes.substr(0, 12), expectedHead);
    // A little-endian integer of 1 would end in a zero byte, so a final 1 means the last value is
    // a single byte, which fits goneUpLevel.
    EXPECT_EQ(bytes.back(), '\x01');

    ActorStatus back;
    // Differs from the sample's 12, so a reader that touched the overdose would be noticed.
    back.overdosePoints = 3;
    EXPECT_TRUE(readStatus(bytes, back));
    ActorStatus expected = sample();
    expected.overdosePoints = 3; // not in the form: the reader's own value stays
    EXPECT_TRUE(sameStatus(back, expected));

    // The cuts leave nothing, just the leading integer, five whole integers, and all but the last
    // byte. Even where several values could be read, a refused read must not store them.
    for (std::size_t cut : {std::size_t(0), std::size_t(4), std::size_t(20), bytes.size() - 1}) {
        ActorStatus target;
        // A mark unlike the sample's 120, so both a reset and a partial read would show.
        target.radPoints = 6;
        const ActorStatus before = target;
        EXPECT_FALSE(readStatus(bytes.substr(0, cut), target)) << cut;
        EXPECT_TRUE(sameStatus(target, before)) << cut;
    }
}

TEST(ActorStatus, PropertyListLeavesOutTheOverdoseAndRoundTrips)
{
    ActorStatus s = sample();
    std::vector<ToolBarParam> params;
    EntityStream().collectValues(s, params, 0, false);
    std::vector<std::string> names;
    for (const ToolBarParam& p : params)
        names.push_back(p.name.toUtf8());
    EXPECT_EQ(std::find(names.begin(), names.end(), "overdosePoints"), names.end());
    // goneUpLevel is a property although valueByName does not know it, so the two lists of names
    // are not interchangeable.
    EXPECT_NE(std::find(names.begin(), names.end(), "goneUpLevel"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "actionPoints"), names.end());

    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        EXPECT_TRUE(EntityStream().writeBlock(s, out, false));
    }
    ActorStatus back;
    // The stream does not carry the overdose, so the reader is given the sample's value beforehand
    // to make the whole status comparable.
    back.overdosePoints = 12;
    halcyx::BIStream in(file.get(), true);
    // The file object is the one just written, so reading is set to its start.
    in.seek(0);
    EXPECT_TRUE(EntityStream().readBlock(back, in, false, false));
    EXPECT_TRUE(sameStatus(back, sample()));
}

} // namespace
} // namespace kyv
