// Character deltas: creation and levelling recorded, replayed and undone; the
// change checks; compaction; the "<cdelta>" block; a peer's capped replay.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/core/ActorAttributes.h"
#include "game/core/AttributeChanges.h"
#include "game/core/CharacterProfile.h"
#include "game/core/Experience.h"
#include "game/core/PerkTable.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"
#include "tests/game/core/RaceTableFixture.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Returns what the callback writes into an in-memory file. The stream ends with the inner scope,
// before the bytes are copied out by length, zeros included.
template <class F> std::string deltaWritten(F write)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        write(out);
    }
    return std::string(file->text().c_str(), file->text().length());
}

// Passes on readDelta's answer. The list is the caller's own, so its contents can still be
// examined after a refusal.
bool readDeltaFrom(const std::string& bytes, AttributeChanges& changes)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
    halcyx::BIStream in(file.get(), true);
    return changes.readDelta(in);
}

// Turns a block into bytes so that whole characters can be compared, and printed on a mismatch, as
// one string. The raw form holds the seven records only, so a difference in temporaryEffect or
// levSincePerk would not show.
std::string rawBlock(const Attributes& block)
{
    return deltaWritten([&](halcyx::BOStream& out) { writeAttributes(out, block); });
}

// Reduces the list to plain integers that can be compared with literal lists. Texts such as the
// name are not part of the packed value and need their own checks.
std::vector<uint32_t> packedOf(const AttributeChanges& changes)
{
    std::vector<uint32_t> packed;
    for (const AttributeChange record : changes.records())
        packed.push_back(record.packed);
    return packed;
}

// Shared start for the tests that call setRace, which needs the races the base fixture sets up.
// The tests further down that do not derive from it never set a race through that call.
class DeltaTest : public RaceTableFixture {
protected:
    // A new character made through the editing operations, every check on.
    void create(AttributeChanges& changes, ActorAttributes& actor, const char* race = "KYV")
    {
        // Race and then name come first, the order a list for a new character starts with. A
        // failed ASSERT leaves this function only, not the calling test, and needs the function to
        // return void.
        ASSERT_TRUE(changes.setRace(actor, WideString(race), true));
        ASSERT_TRUE(changes.setName(actor, WideString("Ash"), true));
        ASSERT_TRUE(changes.setAge(actor, 30, true));
        ASSERT_TRUE(changes.setSex(actor, Traits::Female, true));
        ASSERT_TRUE(changes.setDisplayName(actor, WideString("Ash the Grey"), true));
        ASSERT_TRUE(changes.setHairTint(actor, halcyx::SpriteTint{{0.5f, 0.25f, 0.0f}, 1.0f, 0.0f}, true));
        Stats stats;
        // The checks are on, so this spread of 6 for the first five stats and 5 for the others has
        // to be one that setStats accepts for the chosen race.
        for (int32_t i = 0; i < Stats::Count; ++i)
            stats.values[i] = i < 5 ? 6 : 5;
        ASSERT_TRUE(changes.setStats(actor, stats, true));
        // Two traits use up the whole allowance, which ChangeChecks relies on when it expects a
        // third to be refused.
        ASSERT_TRUE(changes.setTrait(actor, OTraits::Bruiser, true, true));
        ASSERT_TRUE(changes.setTrait(actor, OTraits::Kamikaze, true, true));
        ASSERT_TRUE(changes.setTag(actor, Skills::SmallGuns, true, true));
        ASSERT_TRUE(changes.setTag(actor, Skills::Repair, true, true));
        ASSERT_TRUE(changes.setTag(actor, Skills::Sneak, true, true));
    }
};

TEST_F(DeltaTest, CreationAndLevellingReplayAndUndoToTheSameBaseBlock)
{
    AttributeChanges changes;
    ActorAttributes actor;
    create(changes, actor);
    ASSERT_TRUE(changes.addExperience(actor, 12345, true));
    ASSERT_GT(levelForExperience(actor.base.traits.values[Traits::Experience]), 1);
    // Taken after the experience and before any skill points are spent: this is the state that
    // giving the points back must reach again.
    const std::string levelled = rawBlock(actor.base);
    ASSERT_TRUE(changes.addSkillPoints(actor, Skills::SmallGuns, 3, true));
    ASSERT_TRUE(changes.addSkillPoints(actor, Skills::Doctor, 2, true));
    const std::string bought = rawBlock(actor.base);

    // Replay and writing use a copy, because writing compacts the list. The original keeps its
    // records as they were made for the undo steps below.
    AttributeChanges copy = changes;
    CharacterProfile profile;
    ActorAttributes rebuilt;
    ASSERT_TRUE(copy.replay(&profile, rebuilt, true));
    EXPECT_EQ(rawBlock(rebuilt.base), bought);
    // Names, race and tint are not in the base block, so comparing its bytes says nothing about
    // them. Replay delivers them through the profile.
    EXPECT_EQ(profile.customName, WideString("Ash"));
    EXPECT_EQ(profile.displayName, WideString("Ash the Grey"));
    EXPECT_EQ(profile.itemType, WideString("KYV"));
    EXPECT_EQ(profile.hairTint.colour.g, 0.25f);

    // Through the "<cdelta>" block (compacted on the way) the same character comes back.
    std::string block = deltaWritten([&](halcyx::BOStream& out) { ASSERT_TRUE(copy.writeDelta(out)); });
    AttributeChanges read;
    ASSERT_TRUE(readDeltaFrom(block, read));
    ActorAttributes fromBlock;
    ASSERT_TRUE(read.replay(&profile, fromBlock, true));
    EXPECT_EQ(rawBlock(fromBlock.base), bought);

    // Giving every point back, one at a time, returns to the levelled block;
    // a record of several points keeps the rest, so a replay still agrees.
    ASSERT_TRUE(changes.addSkillPoints(actor, Skills::Doctor, -1, true));
    ASSERT_TRUE(changes.addSkillPoints(actor, Skills::Doctor, -1, true));
    ASSERT_TRUE(changes.addSkillPoints(actor, Skills::SmallGuns, -1, true));
    // At this point one of the three SmallGuns points is back and two remain in the record. The
    // replay shows that the shortened record still agrees with the live actor.
    AttributeChanges midway = changes;
    ActorAttributes midwayActor;
    ASSERT_TRUE(midway.replay(&profile, midwayActor, true));
    EXPECT_EQ(rawBlock(midwayActor.base), rawBlock(actor.base));
    // A negative amount gives back one point, whatever its size. Three points were bought, and the
    // calls with -1, -2 and -1 return exactly those three, as the comparison with the levelled
    // block shows.
    ASSERT_TRUE(changes.addSkillPoints(actor, Skills::SmallGuns, -2, true));
    ASSERT_TRUE(changes.addSkillPoints(actor, Skills::SmallGuns, -1, true));
    EXPECT_EQ(rawBlock(actor.base), levelled);
    EXPECT_FALSE(changes.addSkillPoints(actor, Skills::SmallGuns, -1, true)) << "nothing left to give back";

    // A trait switched off undoes its record; the block is the creation's but for that trait.
    ASSERT_TRUE(changes.setTrait(actor, OTraits::Kamikaze, false, true));
    EXPECT_EQ(actor.base.otraits.flags[OTraits::Kamikaze], 0);
    // Two traits are allowed and Bruiser is still on, so one place is free again.
    EXPECT_EQ(actor.base.otraits.traitsAvailable(), 1);
}

TEST_F(DeltaTest, ChangeChecks)
{
    AttributeChanges changes;
    ActorAttributes actor;
    create(changes, actor);
    // A reference, so the checks below see each later change to the actor.
    const Attributes& base = actor.base;

    struct AgeCase {
        int32_t age;
        bool check;
        int32_t recorded;
    };
    // With the check on, ages are pulled into 16 to 65: 12 becomes 16 and 80 becomes 65. Without
    // it, 12 is taken as it is.
    for (const AgeCase& c : {AgeCase{12, true, 16}, AgeCase{80, true, 65}, AgeCase{12, false, 12}}) {
        ASSERT_TRUE(changes.setAge(actor, c.age, c.check));
        EXPECT_EQ(base.traits.values[Traits::Age], c.recorded) << c.age;
        // The record has to hold the limited age, or a replay would give another one. As each age
        // record must match, the ages from creation and from earlier rounds may not remain in the
        // list either.
        for (const AttributeChange record : changes.records()) {
            if (record.type() == ageChange) {
                EXPECT_EQ(record.amount(), c.recorded) << c.age;
            }
        }
    }
    ASSERT_TRUE(changes.setSex(actor, 7, false));
    // The sex is limited to 2 even without the check, unlike the age.
    EXPECT_EQ(base.traits.values[Traits::Sex], 2);
    // Counted here so that the refusals below can be shown to leave no record behind.
    const size_t records = changes.records().size();

    // Two traits are the most; race masks; no flag past the table.
    EXPECT_FALSE(changes.setTrait(actor, OTraits::Finesse, true, true)) << "a third trait";
    // Switching a trait off is refused as well when the race may not have it, not just switching
    // it on.
    EXPECT_FALSE(changes.setTrait(actor, OTraits::VatSkin, false, true)) << "not this race's";
    EXPECT_FALSE(changes.setTrait(actor, 38, true, true));
    EXPECT_EQ(changes.records().size(), records) << "refusals record nothing";
    EXPECT_EQ(base.otraits.flags[OTraits::Finesse], 0);
    {
        AttributeChanges hulker;
        ActorAttributes big;
        ASSERT_TRUE(hulker.setRace(big, WideString("Hulker"), true));
        EXPECT_TRUE(hulker.setTrait(big, OTraits::VatSkin, true, true));
        EXPECT_FALSE(hulker.setTrait(big, OTraits::SmallFrame, true, true));
        EXPECT_FALSE(hulker.setRace(big, WideString("Critter"), true)) << "not a player's race";
        AttributeChanges human;
        ActorAttributes kyv;
        ASSERT_TRUE(human.setRace(kyv, WideString("KYV"), true));
        EXPECT_FALSE(human.setTrait(kyv, OTraits::VatSkin, true, true));
    }

    // Tagging twice: refused under check, unchecked it costs another tag.
    EXPECT_FALSE(changes.setTag(actor, Skills::SmallGuns, true, true));
    // The skill is already tagged, so the count falls although the tag itself does not change.
    const int32_t tags = base.traits.values[Traits::TagsAvailable];
    EXPECT_TRUE(changes.setTag(actor, Skills::SmallGuns, true, false));
    EXPECT_EQ(base.traits.values[Traits::TagsAvailable], tags - 1);

    // A tagged skill rises by 2 and stops at 300.
    actor.base.traits.values[Traits::SkillPoints] = 1000;
    // One point spent on a tagged skill adds 2. From 299 that would make 301 and is refused; from
    // 298 it makes exactly 300 and is accepted.
    for (const auto& [start, accepted] : {std::pair{299, false}, std::pair{298, true}}) {
        actor.recompute();
        // The limit applies to the final value, which recompute derives from the base. The base is
        // therefore moved by the distance still missing, and the second recompute carries that
        // over; the ASSERT confirms that it arrived.
        actor.base.skills.values[Skills::SmallGuns] += start - actor.final.skills.values[Skills::SmallGuns];
        actor.recompute();
        ASSERT_EQ(actor.final.skills.values[Skills::SmallGuns], start);
        EXPECT_EQ(changes.addSkillPoints(actor, Skills::SmallGuns, 1, true), accepted) << start;
        EXPECT_EQ(actor.final.skills.values[Skills::SmallGuns], accepted ? 300 : start);
    }

    // The level top-up perk fills the experience to the next level.
    ActorAttributes fresh;
    AttributeChanges perk;
    ASSERT_TRUE(perk.setRace(fresh, WideString("KYV"), true));
    perk.addExperience(fresh, 12345, true);
    // Confirms the starting level, so that the 15000 below can be read as the step up from it: the
    // perk adds 2655 to 12345.
    ASSERT_EQ(levelForExperience(12345), 6);
    EXPECT_TRUE(perk.takePerk(fresh, PerkIndex::HereandNow, false));
    EXPECT_EQ(fresh.base.traits.values[Traits::Experience], 15000);
    EXPECT_EQ(fresh.base.perks.ranks[PerkIndex::HereandNow], 1);
    EXPECT_FALSE(perk.takePerk(fresh, Perks::Count, true)) << "no perk past the table";
    // Unchecked, indices past the tables are recorded but touch nothing.
    const std::string before = rawBlock(fresh.base);
    // The answers of these four calls are ignored, because the only question here is whether the
    // base block stays the same.
    perk.takePerk(fresh, 255, false);
    perk.setTrait(fresh, 255, true, false);
    perk.setTag(fresh, 255, true, false);
    perk.addSkillPoints(fresh, 255, 3, false);
    EXPECT_EQ(rawBlock(fresh.base), before);
}

TEST_F(DeltaTest, AMutationAllowsOneTraitOffAndOneOn)
{
    // The first round switches one trait off and one on, which a mutation permits. The second adds
    // another trait on top, which must be refused.
    for (int extra = 0; extra < 2; ++extra) {
        AttributeChanges changes;
        ActorAttributes actor;
        create(changes, actor);
        ASSERT_TRUE(changes.takePerk(actor, PerkIndex::Mutate, false));
        // The trait changes are collected in a list of their own, and their records are appended
        // after the perk's. Replay meets the perk first and can then permit the exchange.
        AttributeChanges level;
        level.apply(actor, traitChange, OTraits::Bruiser, 0, false);
        level.apply(actor, traitChange, OTraits::Finesse, 1, false);
        if (extra != 0)
            level.apply(actor, traitChange, OTraits::Jinxed, 1, false);
        changes.appendAll(level);

        ActorAttributes rebuilt;
        CharacterProfile profile;
        // The trait limit holds in replay even with the checks off. A refusal does not roll back:
        // in both rounds Bruiser is off and Finesse on, and only the surplus Jinxed is missing.
        EXPECT_EQ(changes.replay(&profile, rebuilt, false), extra == 0) << extra;
        EXPECT_EQ(rebuilt.base.otraits.flags[OTraits::Bruiser], 0);
        EXPECT_EQ(rebuilt.base.otraits.flags[OTraits::Finesse], 1);
        EXPECT_EQ(rebuilt.base.otraits.flags[OTraits::Jinxed], 0);
    }
    // Without the perk a levelling list may not touch traits at all.
    AttributeChanges changes;
    ActorAttributes actor;
    create(changes, actor);
    // This list switches a trait off, but no mutation perk has been taken by this character.
    AttributeChanges level;
    level.apply(actor, traitChange, OTraits::Bruiser, 0, false);
    EXPECT_FALSE(changes.applyLevelChanges(actor, level, false, true));
    // A list built from an amount of experience. The third argument decides its fate: true refuses
    // experience, false lets the same list through.
    AttributeChanges gain(5000);
    EXPECT_FALSE(changes.applyLevelChanges(actor, gain, true, true)) << "experience refused";
    EXPECT_TRUE(changes.applyLevelChanges(actor, gain, false, true));
    // The accepted record now ends the character's own list, so applying a levelling list also
    // records it.
    EXPECT_EQ(changes.records().back(), AttributeChange::make(experienceLow, 0, 5000));
}

TEST(DeltaCompaction, FoldsSkillRunsAndDropsRepeatedPayloads)
{
    // The packed form is what the block stores, so these values can be both written to it and
    // compared with what compact leaves.
    const auto sp = [](int32_t skill, int32_t points) {
        return AttributeChange::make(skillPointsChange, skill, points).packed;
    };
    const uint32_t xp = AttributeChange::make(experienceLow, 0, 10).packed;
    // Points on one skill fold into the last of their records, even across another skill, but not
    // across experience. Amounts wrap at 16 bits: 0xffff + 2 leaves 1. A second display name goes,
    // while both ages stay. The sixth slot is filled below, once its payload record is defined.
    struct Case {
        std::vector<uint32_t> records;
        std::vector<uint32_t> compacted;
    } cases[6] = {
        {{sp(0, 1), sp(0, 1), sp(0, 1)}, {sp(0, 3)}},
        {{sp(0, 1), sp(1, 1), sp(0, 1)}, {sp(1, 1), sp(0, 2)}},
        {{sp(0, 1), xp, sp(0, 1)}, {sp(0, 1), xp, sp(0, 1)}},
        {{sp(0, 0xffff), sp(0, 2)}, {sp(0, 1)}},
        {{packAttributeChange(raceChange, 0, 0), packAttributeChange(displayNameChange, 0, 0),
          packAttributeChange(ageChange, 0, 20), packAttributeChange(displayNameChange, 0, 0),
          packAttributeChange(ageChange, 0, 30)},
         {packAttributeChange(raceChange, 0, 0), packAttributeChange(displayNameChange, 0, 0),
          packAttributeChange(ageChange, 0, 20), packAttributeChange(ageChange, 0, 30)}},
    };
    // A repeated payload record between two runs goes, and the runs fold together.
    const uint32_t dn = packAttributeChange(displayNameChange, 0, 0);
    cases[5] = {{dn, sp(0, 1), dn, sp(0, 1)}, {dn, sp(0, 2)}};
    for (const Case& c : cases) {
        // The records go in through a block, since the list is built only by its operations.
        const std::string block = deltaWritten([&](halcyx::BOStream& out) {
            // The literal is split because a 1 right after \0 would be read as part of the octal
            // escape. The 11 bytes are the 8 of the tag, a zero, the version digit and another
            // zero.
            out.write("<cdelta>\0"
                      "1\0",
                      11);
            out.writeUInt(static_cast<uint32_t>(c.records.size()));
            for (uint32_t record : c.records) {
                out.writeUInt(record);
                // The low byte of a record is its type. Race and display name records carry a
                // text, which the reader expects directly after them; without it the next record
                // would be read as text.
                if ((record & 0xff) == raceChange || (record & 0xff) == displayNameChange)
                    out.writeWideString(WideString("x"));
            }
        });
        AttributeChanges changes;
        ASSERT_TRUE(readDeltaFrom(block, changes));
        // Reading must hand the records over exactly as stored, so that what changes afterwards is
        // the work of compact alone.
        ASSERT_EQ(packedOf(changes), c.records);
        changes.compact();
        EXPECT_EQ(packedOf(changes), c.compacted);
    }
}

TEST_F(DeltaTest, AFreshDeltaStartsWithRaceThenName)
{
    AttributeChanges changes;
    ActorAttributes actor;
    ASSERT_TRUE(changes.setRace(actor, WideString("KYV"), true));
    ASSERT_TRUE(changes.setName(actor, WideString("Bo"), true));
    // The text has twelve characters and is refused under the check.
    EXPECT_FALSE(changes.setName(actor, WideString("Twelve chars"), true));
    EXPECT_EQ(changes.name, WideString("Bo")) << "a refused name leaves the old one";
    EXPECT_TRUE(changes.startsWithNewCharacter());
    const std::string block = deltaWritten([&](halcyx::BOStream& out) { ASSERT_TRUE(changes.writeDelta(out)); });
    // After the 11-byte header come the count 2, then the race record and its text, then the name
    // record and its text. A text is a length with its top bit set and two bytes per character.
    // The literal is split before B, which would otherwise be read as another digit of the hex
    // escape.
    const std::string expected = std::string("<cdelta>\0"
                                             "1\0",
                                             11) +
        std::string("\2\0\0\0", 4) + std::string("\0\0\0\0", 4) + std::string("\3\0\0\x80K\0Y\0V\0", 10) +
        std::string("\1\0\0\0", 4) +
        std::string("\2\0\0\x80"
                    "B\0o\0",
                    8);
    EXPECT_EQ(block, expected);
}

TEST(DeltaExperience, SeventyThousandIsLowAndHighRecords)
{
    // The high record counts in steps of 65536: 70000 = 1 * 65536 + 4464.
    const std::vector<uint32_t> expected = {AttributeChange::make(experienceLow, 0, 4464).packed,
                                            AttributeChange::make(experienceHigh, 0, 1).packed};
    EXPECT_EQ(packedOf(AttributeChanges(70000)), expected);
    AttributeChanges applied;
    ActorAttributes actor;
    EXPECT_TRUE(applied.addExperience(actor, 70000, true));
    EXPECT_EQ(packedOf(applied), expected);
    EXPECT_EQ(actor.base.traits.values[Traits::Experience], 70000);
    // 65536 is one high step with nothing left over, so a single record is enough.
    EXPECT_EQ(packedOf(AttributeChanges(65536)), std::vector<uint32_t>{expected[1]}) << "no empty low record";
}

TEST(DeltaExperience, AHighRecordSaturatesInsteadOfOverflowing)
{
    AttributeChanges changes;
    ActorAttributes actor;
    // 0xffff high steps would be 65535 * 65536 = 4294901760, about twice what a 32-bit signed
    // value holds. The change is accepted all the same, and the experience stops at the maximum.
    AttributeChange record = AttributeChange::make(experienceHigh, 0, 0xffff);
    ASSERT_TRUE(changes.applyChange(actor, record, true));
    EXPECT_EQ(actor.base.traits.values[Traits::Experience], std::numeric_limits<int32_t>::max());
}

TEST(DeltaBlock, ReadsBackWhatItWroteAndRefusesDamagedBlocks)
{
    AttributeChanges changes(70000);
    changes.race = WideString("Dog");
    const std::string block = deltaWritten([&](halcyx::BOStream& out) { ASSERT_TRUE(changes.writeDelta(out)); });
    // Starts with experience of its own, so a reader that appended instead of replacing would
    // leave one record too many.
    AttributeChanges read(9);
    ASSERT_TRUE(readDeltaFrom(block, read));
    EXPECT_EQ(packedOf(read), packedOf(changes));

    std::string otherTag = block;
    otherTag[1] = 'x';
    EXPECT_FALSE(readDeltaFrom(otherTag, read));
    EXPECT_TRUE(read.isEmpty()) << "the list is emptied before reading";

    // A record count past the bytes left is refused before anything is read.
    std::string tooMany = block;
    // Byte 11 follows the header and is the lowest byte of the record count, which turns the 2
    // into 100 with only 8 bytes of records behind it.
    tooMany[11] = 100;
    EXPECT_FALSE(readDeltaFrom(tooMany, read));
    EXPECT_TRUE(read.isEmpty());
    tooMany[11] = 0;
    // Now the highest byte of the count is set, giving 0x7f000000 records. At four bytes each,
    // their total size does not fit in 32 bits, so a bounds check multiplying in that width could
    // be fooled.
    tooMany[14] = '\x7f';
    EXPECT_FALSE(readDeltaFrom(tooMany, read));
    EXPECT_FALSE(readDeltaFrom(block.substr(0, block.size() - 1), read)) << "a short last record";
}

} // namespace
} // namespace kyv
