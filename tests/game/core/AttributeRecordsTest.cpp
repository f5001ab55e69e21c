// The seven attribute records: names and their look-ups, scaled sums, skill
// prices, the optional-trait count, the statistics' text and byte forms and
// the records' property lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Chems.h"
#include "game/core/Derived.h"
#include "game/core/OTraits.h"
#include "game/core/Perks.h"
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/core/Traits.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/stream/ToolBarParam.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/text/TIStream.h"

namespace kyv {
namespace {

using halcyx::WideString;

// The names a record lists to the editor sheet, in order (group headers included).
std::vector<std::string> sheetNames(EntityStreamStruct& record)
{
    // Whatever collectValues appends to params is taken in list order. The names become UTF-8 so
    // that the tests can search them with plain literals.
    std::vector<ToolBarParam> params;
    EntityStream().collectValues(record, params, 0, false);
    std::vector<std::string> names;
    for (const ToolBarParam& p : params)
        names.push_back(p.name.toUtf8());
    return names;
}

// A look-up compares the whole name, case and spaces included, and answers -1 for the rest:
// "Strength", "strength " and the empty text are all refused. Callers that use the answer as an
// array index must allow for that -1.
TEST(AttributeRecords, NamesFindTheirIndexExactlyAndOthersAreRefused)
{
    // The two numbers are all a row keeps, because the look-up has already run by the time the
    // table exists. That is why a failure is reported by its position in the table and not by the
    // name that was looked up.
    struct Case {
        int32_t found;
        int32_t expected;
    };
    // The spelling "camoflage" is the key itself, so correcting it in the record would break the
    // look-up; "camouflage" is expected to be unknown. OTraits mixes capitalised and lower-case
    // names, so "Human" is found while "human" is not, and "doNightPerson" and "nightPerson" are
    // separate entries. The "tg" names of the skills' property list are no skill names here.
    const Case cases[] = {
        {Stats::indexOf(WideString("strength")), Stats::Strength},
        {Stats::indexOf(WideString("luck")), Stats::Luck},
        {Stats::indexOf(WideString("Strength")), -1},
        {Stats::indexOf(WideString("strength ")), -1},
        {Stats::indexOf(WideString("")), -1},
        {Traits::indexOf(WideString("race")), Traits::Race},
        {Traits::indexOf(WideString("bonusAC")), Traits::BonusAC},
        {Derived::indexOf(WideString("camoflage")), Derived::Camoflage},
        {Derived::indexOf(WideString("camouflage")), -1},
        {Derived::indexOf(WideString("electricalResist")), Derived::ElectricalResist},
        {Derived::indexOf(WideString("levelsPerPerk")), Derived::LevelsPerPerk},
        {Skills::indexOf(WideString("outdoorsman")), Skills::Outdoorsman},
        {Skills::indexOf(WideString("tgsmallGuns")), -1},
        {OTraits::indexOf(WideString("Human")), OTraits::Human},
        {OTraits::indexOf(WideString("human")), -1},
        {OTraits::indexOf(WideString("doNightPerson")), OTraits::DoNightPerson},
        {OTraits::indexOf(WideString("nightPerson")), OTraits::NightPerson},
        {Perks::indexOf(WideString("awareness")), 0},
        {Perks::indexOf(WideString("divineFavour")), 100},
        {Perks::indexOf(WideString("Awareness")), -1},
        {Chems::indexOf(WideString("drunk")), Chems::Drunk},
        {Chems::indexOf(WideString("fizzquakeColaAddiction")), Chems::FizzquakeColaAddiction},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].found, cases[i].expected) << "case " << i;
}

// An unknown name reads as 0, which a caller cannot tell from a stored 0. Writing to an unknown
// name is silently dropped, so a misspelt key shows up only as a value that did not change.
TEST(AttributeRecords, ValueByNameAnswersTheValueOrZeroAndSetByNameIgnoresUnknownNames)
{
    Stats stats;
    stats.values[Stats::Strength] = 6;
    EXPECT_EQ(stats.valueByName(WideString("strength")), 6);
    EXPECT_EQ(stats.valueByName(WideString("Strength")), 0);

    Skills skills;
    skills.setByName(WideString("lockpick"), 41);
    skills.setByName(WideString("Lockpick"), 99);
    EXPECT_EQ(skills.values[Skills::Lockpick], 41);
    EXPECT_EQ(skills.valueByName(WideString("lockpick")), 41);
    // Looking at every slot shows that the 99 sent to "Lockpick" neither replaced the 41 nor
    // landed on another skill.
    for (int32_t i = 0; i < Skills::Count; ++i)
        EXPECT_EQ(skills.values[i], i == Skills::Lockpick ? 41 : 0) << i;

    OTraits otraits;
    otraits.setByName(WideString("Dog"), 1);
    otraits.setByName(WideString("dog"), 1);
    EXPECT_EQ(otraits.valueByName(WideString("Dog")), 1);
    EXPECT_EQ(otraits.flags[OTraits::Dog], 1);
    // Dog is set, yet both choices remain, since it is not one of the flags that use up an
    // optional trait.
    EXPECT_EQ(otraits.traitsAvailable(), 2);

    Perks perks;
    perks.ranks[Perks::indexOf(WideString("toughness"))] = 3;
    EXPECT_EQ(perks.valueByName(WideString("toughness")), 3);
    EXPECT_EQ(perks.valueByName(WideString("Toughness")), 0);
}

// The count starts at 2 and drops by one for each optional trait that is set. Human and
// DoLastStand leave it at 2, FastMetabolism makes it 1, and EmpShielding with Gifted takes it to 2
// - 3 = -1. The result is not held at zero, so a caller has to expect a negative number.
TEST(AttributeRecords, TraitsAvailableCountsOnlyTheOptionalTraits)
{
    OTraits o;
    EXPECT_EQ(o.traitsAvailable(), 2);
    o.flags[OTraits::Human] = 1;
    o.flags[OTraits::DoLastStand] = 1;
    EXPECT_EQ(o.traitsAvailable(), 2);
    o.flags[OTraits::FastMetabolism] = 1;
    EXPECT_EQ(o.traitsAvailable(), 1);
    o.flags[OTraits::EmpShielding] = 1;
    o.flags[OTraits::Gifted] = 1;
    EXPECT_EQ(o.traitsAvailable(), -1);
}

TEST(AttributeRecords, SkillPriceBands)
{
    struct Case {
        int32_t value, price, left;
    };
    // Each row gives a skill value, the price of a point there and the distance to the next band.
    // At 124 the price is 2 with 125 - 124 = 1 point left; at 125 the price becomes 3 and 25
    // points are left. The first band reaches down past zero, so -20 still costs 1 and has 100 -
    // (-20) = 120 left. From 300 upwards the price is 1000 and nothing is left.
    const Case cases[] = {{0, 1, 100},    {99, 1, 1},      {100, 2, 25}, {124, 2, 1},   {125, 3, 25},
                          {150, 4, 25},   {175, 5, 25},    {199, 5, 1},  {200, 6, 100}, {299, 6, 1},
                          {300, 1000, 0}, {5000, 1000, 0}, {-20, 1, 120}};
    for (const Case& c : cases) {
        const Skills::CostBand band = Skills::skillCostBand(c.value);
        EXPECT_EQ(band.price, c.price) << c.value;
        EXPECT_EQ(band.pointsLeft, c.left) << c.value;
        EXPECT_EQ(Skills::skillCost(c.value), c.price) << c.value;
    }
    // The points left of the lowest value saturate instead of overflowing.
    EXPECT_EQ(Skills::skillCostBand(INT32_MIN).pointsLeft, INT32_MAX);
}

// The fraction is cut from the finished sum, not from the scaled part. For start 5, other 7 and
// factor -0.5 the sum is 5 - 3.5 = 1.5, giving 1; cutting the product to -3 first would give 2.
// Negative sums move up towards zero, so -1.5 becomes -1 and not -2.
TEST(AttributeRecords, ScaledSumsTruncateTowardZero)
{
    struct Case {
        int32_t start, other;
        float factor;
        int32_t added, subtracted;
    };
    const Case cases[] = {
        {0, 3, 0.5f, 1, -1},                       // 1.5 and -1.5
        {0, -3, 0.5f, -1, 1},                      // -1.5 and 1.5
        {10, 3, 1.0f, 13, 7}, {5, 7, -0.5f, 1, 8}, // 1.5 and 8.5
        {0, 1, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        Stats s, o;
        Derived d, od;
        Skills k, ok;
        Chems m, om;
        // Stats is checked in every slot, while the three larger records are sampled through one
        // slot each.
        for (int32_t i = 0; i < Stats::Count; ++i)
            s.values[i] = c.start, o.values[i] = c.other;
        d.values[Derived::MeleeDamage] = c.start, od.values[Derived::MeleeDamage] = c.other;
        k.values[Skills::Repair] = c.start, ok.values[Skills::Repair] = c.other;
        m.values[Chems::Drunk] = c.start, om.values[Chems::Drunk] = c.other;
        // Both operations change their record in place, so the subtraction needs its own copy
        // taken before the addition runs.
        Stats s2 = s;
        s.addScaled(o, c.factor);
        s2.subtractScaled(o, c.factor);
        d.addScaled(od, c.factor);
        k.addScaled(ok, c.factor);
        m.subtractScaled(om, c.factor);
        for (int32_t i = 0; i < Stats::Count; ++i) {
            EXPECT_EQ(s.values[i], c.added) << c.start << " " << c.other << " " << c.factor;
            EXPECT_EQ(s2.values[i], c.subtracted) << c.start << " " << c.other << " " << c.factor;
        }
        EXPECT_EQ(d.values[Derived::MeleeDamage], c.added);
        EXPECT_EQ(k.values[Skills::Repair], c.added);
        EXPECT_EQ(m.values[Chems::Drunk], c.subtracted);
    }
}

// Values and tags are separate arrays, and only the values take part in sums. Steal ends at 3 + 4
// = 7 and the other skills at 3, while the tag set on Steal stays 1.
TEST(AttributeRecords, SkillsAddToAllLeavesTheTagsAndScaledSumsKeepThem)
{
    Skills s, other;
    s.tags[Skills::Steal] = 1;
    other.values[Skills::Steal] = 4;
    s.addToAll(3);
    s.addScaled(other, 1.0f);
    for (int32_t i = 0; i < Skills::Count; ++i)
        EXPECT_EQ(s.values[i], i == Skills::Steal ? 7 : 3) << i;
    EXPECT_EQ(s.tags[Skills::Steal], 1);
}

TEST(AttributeRecords, StatsSubtractClampedAndNonNegative)
{
    Stats a, b, r;
    const int32_t av[Stats::Count] = {5, -2, 3, 0, 9, 4, -7};
    const int32_t bv[Stats::Count] = {2, 1, -4, 0, 9, 6, -1};
    // Negative inputs count as zero before the subtraction, but the difference itself may be
    // negative. Thus -2 and 1 give 0 - 1 = -1, 3 and -4 give 3 - 0 = 3, 4 and 6 give -2, and -7
    // and -1 give 0.
    const int32_t expected[Stats::Count] = {3, -1, 3, 0, 0, -2, 0};
    for (int32_t i = 0; i < Stats::Count; ++i)
        a.values[i] = av[i], b.values[i] = bv[i];
    r.subtractClamped(a, b);
    for (int32_t i = 0; i < Stats::Count; ++i)
        EXPECT_EQ(r.values[i], expected[i]) << i;
    EXPECT_FALSE(r.isNonNegative());
    EXPECT_TRUE(Stats().isNonNegative());
    // Perception and Agility hold the two negative results, -1 and -2. Once both are zero the
    // record passes, so a value of 0 counts as non-negative.
    r.values[Stats::Perception] = 0;
    r.values[Stats::Agility] = 0;
    EXPECT_TRUE(r.isNonNegative());
}

// Reads the statistics' text form; answers whether the stream ended without failure.
bool readStatsText(const char* text, Stats& stats)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String(text));
    halcyx::TIStream in(file.get(), true);
    // The outcome is taken from the stream's own state, so failed() has to be asked after the
    // values have been read.
    stats.readText(in);
    return !in.failed();
}

// Blanks around numbers and commas are accepted, and text after the closing brace does not count
// as a failure.
TEST(AttributeRecords, StatsTextFormReadsSevenValuesBetweenBraces)
{
    Stats s;
    EXPECT_TRUE(readStatsText(" {1, 2,3 ,4,5,6,-7} rest", s));
    const int32_t expected[Stats::Count] = {1, 2, 3, 4, 5, 6, -7};
    for (int32_t i = 0; i < Stats::Count; ++i)
        EXPECT_EQ(s.values[i], expected[i]) << i;

    struct Case {
        const char* text;
        int32_t strength; // what the first value holds afterwards
    };
    // Values are stored as they are read and are not rolled back on failure. A wrong separator, a
    // missing closing brace or a sixth value followed by the brace therefore leaves the 4 in
    // place, whereas a missing opening brace stops the read before anything is stored.
    const Case bad[] = {
        {"{4;5,6,7,8,9,10}", 4}, // the first value stays read
        {"4,5,6,7,8,9,10}", 0},  {"{4,5,6,7,8,9,10", 4}, {"{4,5,6,7,8,9}", 4}, {"", 0},
    };
    for (const Case& c : bad) {
        Stats t;
        EXPECT_FALSE(readStatsText(c.text, t)) << c.text;
        EXPECT_EQ(t.values[Stats::Strength], c.strength) << c.text;
    }
}

TEST(AttributeRecords, StatsByteFormKeepsTheLowByteAndAShortReadChangesNothing)
{
    Stats s;
    // One unsigned byte is written per value, so only 0 to 255 survive the trip: 256 comes back as
    // 0 and -1 as 255.
    const int32_t values[Stats::Count] = {0, 1, 10, 127, 255, 256, -1};
    for (int32_t i = 0; i < Stats::Count; ++i)
        s.values[i] = values[i];
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        // The inner scope ends the writing stream before the file's text is taken.
        halcyx::BOStream out(file.get(), true);
        s.writeBytes(out);
    }
    const halcyx::String bytes = file->text();
    ASSERT_EQ(bytes.length(), 7u);

    Stats back;
    {
        auto in = halcyx::makeRef<halcyx::StringFile>(bytes);
        halcyx::BIStream stream(in.get(), true);
        EXPECT_TRUE(back.readBytes(stream));
    }
    const int32_t expected[Stats::Count] = {0, 1, 10, 127, 255, 0, 255};
    for (int32_t i = 0; i < Stats::Count; ++i)
        EXPECT_EQ(back.values[i], expected[i]) << i;

    Stats untouched;
    untouched.values[Stats::Luck] = 9;
    // Six of the seven bytes are passed with an explicit length, because the first byte is 0 and
    // would end a zero-terminated text at once. Unlike the text form, a short read leaves the
    // record as it was, so Luck keeps its 9.
    auto shortFile = halcyx::makeRef<halcyx::StringFile>(halcyx::String::fromBytes(bytes.c_str(), 6));
    halcyx::BIStream shortIn(shortFile.get(), true);
    EXPECT_FALSE(untouched.readBytes(shortIn));
    EXPECT_EQ(untouched.values[Stats::Strength], 0);
    EXPECT_EQ(untouched.values[Stats::Luck], 9);
}

TEST(AttributeRecords, PropertyListsNameEveryValueInOrder)
{
    Skills skills;
    const std::vector<std::string> s = sheetNames(skills);
    // A missing name answers the list's size, so the assertion below has to come before the
    // distances are compared.
    const auto at = [&](const std::string& name) { return std::find(s.begin(), s.end(), name) - s.begin(); };
    ASSERT_LT(at("tgsmallGuns"), static_cast<long>(s.size()));
    // A distance of Count - 1 between the first and last name means that the block has no gaps or
    // extra entries between them. The block of values comes before the block of tags.
    EXPECT_EQ(at("tgoutdoorsman") - at("tgsmallGuns"), Skills::Count - 1);
    EXPECT_EQ(at("outdoorsman") - at("smallGuns"), Skills::Count - 1);
    EXPECT_LT(at("outdoorsman"), at("tgsmallGuns"));

    Traits traits;
    const std::vector<std::string> t = sheetNames(traits);
    EXPECT_NE(std::find(t.begin(), t.end(), "bonusAC"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "sex"), t.end());
    // The race is left out of the sheet even though Traits::indexOf knows its name.
    EXPECT_EQ(std::find(t.begin(), t.end(), "race"), t.end());

    OTraits otraits;
    const std::vector<std::string> o = sheetNames(otraits);
    EXPECT_NE(std::find(o.begin(), o.end(), "doNightPerson"), o.end());
    EXPECT_NE(std::find(o.begin(), o.end(), "Sallowkin"), o.end());
}

TEST(AttributeRecords, SexTravelsAsItsTextAndComesBackAsItsNumber)
{
    struct Case {
        int32_t written, read;
    };
    // Any number but 1 and 2 reads back as male.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 0}, {-1, 0}};
    for (const Case& c : cases) {
        Traits source;
        source.values[Traits::Sex] = c.written;
        source.values[Traits::Age] = 30;
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            EXPECT_TRUE(EntityStream().writeBlock(source, out, false));
        }
        Traits back;
        // Starting from 2 shows that a 0 read back really was written by readBlock and was not
        // just the default.
        back.values[Traits::Sex] = 2;
        halcyx::BIStream in(file.get(), true);
        // The reader works on the same file that was just written, so it goes back to the start
        // first.
        in.seek(0);
        EXPECT_TRUE(EntityStream().readBlock(back, in, false, false));
        EXPECT_EQ(back.values[Traits::Sex], c.read) << c.written;
        EXPECT_EQ(back.values[Traits::Age], 30);
    }

    // The sheet offers the three texts and shows the value's.
    Traits t;
    t.values[Traits::Sex] = 2;
    std::vector<ToolBarParam> params;
    EntityStream().collectValues(t, params, 0, false);
    const auto sex =
        std::find_if(params.begin(), params.end(), [](const ToolBarParam& p) { return p.name == WideString("sex"); });
    // The iterator is dereferenced next, so a missing entry must stop the test here.
    ASSERT_NE(sex, params.end());
    EXPECT_EQ(sex->choices.size(), 3u);
}

} // namespace
} // namespace kyv
