// The quarter-master's stock, the recruits pool, the members' campaign ids and
// groups, and the preparing of encounter members, on the built-in templates.
#include <gtest/gtest.h>

#include <memory>

#include "game/campaign/CampaignData.h"
#include "game/campaign/GameTime.h"
#include "common/TintPresets.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "halcyx/format/BIStream.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Checks the campaign's squad bookkeeping on built-in templates: stock counts, recruit records,
// campaign ids, stored groups, encounter members and the date text. The fixture puts a new
// CampaignData into the global campaignData once the base fixture is up, and drops it before the
// base is torn down. A test loads entities by path, hands their handles or paths to the campaign
// and reads its public tables back. Ids and records pile up within a test, so the order of its
// calls decides the expected numbers.
constexpr const char* kLeather = "entities/actors/soldier_leather.ent";
constexpr const char* kMetal = "entities/actors/soldier_metal.ent";

class CampaignSquadTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        campaignData = std::make_unique<CampaignData>();
    }
    void TearDown() override
    {
        campaignData.reset();
        BuiltContentFixture::TearDown();
    }
    CampaignData& campaign() { return *campaignData; }
    EntityHandle load(const char* path) { return loadEntityFile(WideString(path), -1); }
};

TEST_F(CampaignSquadTest, QuarterMasterStockNeverDropsBelowZero)
{
    // The steps share one campaign, so counts carry over. Knife goes 0 + 3 = 3, then 3 - 5 stops
    // at 0, and the later + 2 gives 2 because it counts from 0 and not from -2.
    const struct {
        const char* item;
        int32_t change;
        int32_t count;
    } steps[] = {{"knife", 3, 3}, {"knife", -5, 0}, {"rope", -5, 0}, {"knife", 2, 2}, {"rope", 4, 4}};
    for (const auto& step : steps) {
        campaign().addQuarterMasterItem(WideString(step.item), step.change);
        // Items and counts are parallel vectors: one index names both. An item that is not listed
        // is passed over here, and the comparison after the loop settles which items must be
        // listed.
        for (size_t i = 0; i < campaign().quarterMasterItems.size(); ++i) {
            if (campaign().quarterMasterItems[i] == WideString(step.item)) {
                EXPECT_EQ(campaign().quarterMasterCounts[i], step.count) << step.item << " " << step.change;
            }
        }
    }
    // Five changes leave one entry for each item, with knife before rope.
    EXPECT_EQ(campaign().quarterMasterItems, (std::vector<WideString>{WideString("knife"), WideString("rope")}));
}

TEST_F(CampaignSquadTest, PackagesAreReadFromTheTablesFile)
{
    const auto folder = halcyx::test::scratchFolder();
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((folder.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
    // An entry needs exactly three fields. {bad;line} has two and {p2;x;y;z} has four, so two of
    // the four quarterMaster entries are read. The -1 is kept as it stands: a package may take
    // items away.
    halcyx::test::writeBytes(folder / "tables/campaign.txt",
                             "quarterMaster = {{p1;2;knife} {p1;-1;rope} {bad;line} {p2;x;y;z}}\r\n"
                             "recruitsPool = {{r1;add;entities/a.ent} {r2;dead;entities/b.ent}}\r\n");
    // This earlier entry tells the two outcomes apart: a failed import keeps it, and a good one
    // replaces the list. Appending would give three entries instead of two.
    campaign().quarterMasterImport.push_back({WideString("old"), WideString("old"), 1});
    EXPECT_FALSE(campaign().importQuarterMaster(WideString("tables/missing.txt")));
    EXPECT_EQ(campaign().quarterMasterImport.size(), 1u) << "an unreadable file changes nothing";
    ASSERT_TRUE(campaign().importQuarterMaster(WideString("tables/campaign.txt")));
    ASSERT_EQ(campaign().quarterMasterImport.size(), 2u);
    EXPECT_EQ(campaign().quarterMasterImport[1].item, WideString("rope"));
    EXPECT_EQ(campaign().quarterMasterImport[1].count, -1);
    // The same file serves both imports, each taking its own list. The state stays plain text in
    // the imported entry.
    ASSERT_TRUE(campaign().importRecruitsPool(WideString("tables/campaign.txt")));
    ASSERT_EQ(campaign().recruitsImport.size(), 2u);
    EXPECT_EQ(campaign().recruitsImport[1].entityFile, WideString("entities/b.ent"));
    EXPECT_EQ(campaign().recruitsImport[1].stateText, WideString("dead"));
}

TEST_F(CampaignSquadTest, RecruitStatesChangeOneRecordPerCharacter)
{
    // The path does double duty: the character is loaded from it, and the record is named after
    // it. The name is what lets later calls find the same record.
    campaign().setRecruitState(WideString(kLeather), WideString("add"));
    ASSERT_EQ(campaign().recruitsPool.size(), 1u);
    EXPECT_EQ(campaign().recruitsPool[0].state, CampaignData::RecruitAvailable);
    EXPECT_EQ(campaign().recruitsPool[0].name, WideString(kLeather));
    ASSERT_TRUE(campaign().recruitsPool[0].file);
    // The record keeps the character in serialised form, so reading an entity back out of it shows
    // that the content is usable and not merely present.
    halcyx::BIStream in(campaign().recruitsPool[0].file.get(), true);
    EntityHandle back = readEntity(in, false);
    EXPECT_TRUE(back.isValid()) << "the record holds the character";

    campaign().setRecruitState(WideString(kLeather), WideString("add"));
    campaign().setRecruitState(WideString(kLeather), WideString("disabled"));
    EXPECT_EQ(campaign().recruitsPool.size(), 1u) << "a second add only changes the state";
    EXPECT_EQ(campaign().recruitsPool[0].state, CampaignData::RecruitDisabled);
    campaign().setRecruitState(WideString(kLeather), WideString("bogus"));
    EXPECT_EQ(campaign().recruitsPool[0].state, CampaignData::RecruitDisabled) << "an unknown text changes nothing";
    // The unknown text was tried above on a character with a record. This one has none, and a
    // record must not appear as a side effect.
    campaign().setRecruitState(WideString(kMetal), WideString("bogus"));
    EXPECT_EQ(campaign().recruitsPool.size(), 1u) << "no record is made for an unknown state text";
    // A known state is not enough either: when the template cannot be loaded, the pool stays as it
    // was.
    campaign().setRecruitState(WideString("entities/missing.ent"), WideString("add"));
    EXPECT_EQ(campaign().recruitsPool.size(), 1u);
}

TEST_F(CampaignSquadTest, AddingARecruitLeavesTheCallersEntityAndASquadMemberStaysInTheSquad)
{
    EntityHandle unit = load(kMetal);
    ASSERT_TRUE(unit.isValid());
    campaign().addRecruit(unit, WideString("dead"));
    EXPECT_TRUE(unit.isValid()) << "the caller's entity is not destroyed";
    ASSERT_EQ(campaign().recruitsPool.size(), 1u);
    EXPECT_EQ(campaign().recruitsPool[0].state, CampaignData::RecruitDead);
    // The handle passed to addRecruit still works here. The update finds that character's record,
    // changes its state and leaves the stored file in place.
    campaign().updateRecruit(unit, WideString("add"));
    EXPECT_EQ(campaign().recruitsPool.size(), 1u);
    EXPECT_EQ(campaign().recruitsPool[0].state, CampaignData::RecruitAvailable);
    EXPECT_TRUE(campaign().recruitsPool[0].file);

    // Player 1 must exist before it is indexed below.
    while (world().players.size() < 2)
        addPlayer(1, Player::ControlComputer);
    const int32_t human = 1;
    world().players[1].setControlType(Player::ControlHuman);
    EntityHandle member = load(kLeather);
    ASSERT_TRUE(member.isValid());
    // Membership is set on both sides: the entity names its player, and the player's list holds
    // the entity.
    member.get()->setPlayerIndex(human);
    world().players[static_cast<size_t>(human)].members.push_back(member);
    campaign().setRecruitState(WideString(kLeather), WideString("add"));
    // The record for the first character is at index 0, so this one lands at 1. Asked for "add",
    // it still gets RecruitRemoved, because the character already stands in the squad.
    ASSERT_EQ(campaign().recruitsPool.size(), 2u);
    EXPECT_EQ(campaign().recruitsPool[1].state, CampaignData::RecruitRemoved);
    EXPECT_TRUE(member.isValid());
    EXPECT_EQ(world().players[static_cast<size_t>(human)].members.size(), 1u);
}

TEST_F(CampaignSquadTest, SquadIdsAndGroupsLeaveTheDeadOut)
{
    EntityHandle first = load(kLeather);
    EntityHandle second = load(kMetal);
    EntityHandle third = load(kLeather);
    ASSERT_TRUE(first.isValid() && second.isValid() && third.isValid());
    EXPECT_EQ(first.get()->gsid(), 1) << "a loaded actor takes the next campaign id";
    EXPECT_EQ(third.get()->gsid(), 3);
    EXPECT_EQ(campaign().nextMemberId, 4);
    campaign().assignSquadId(first);
    EXPECT_EQ(first.get()->gsid(), 1) << "an id is kept";
    // An id of 0 counts as none. The next free number, 4, is given out and the former 2 is not
    // used again.
    second.get()->setGsid(0);
    campaign().assignSquadId(second);
    EXPECT_EQ(second.get()->gsid(), 4);
    EXPECT_EQ(campaign().nextMemberId, 5);

    third.get()->killOutright(WideString());
    ASSERT_FALSE(third.get()->isAlive());
    // The dead member still has its id 3 but is left out: {first, third} is stored as {1}. The
    // others keep the order of their group, so {second, first} becomes {4, 1}.
    campaign().storeSquadGroups({{first, third}, {}, {second, first}});
    EXPECT_EQ(campaign().squadGroups[0], (std::vector<int32_t>{1}));
    EXPECT_EQ(campaign().squadGroups[2], (std::vector<int32_t>{4, 1}));
    // All five groups start out holding the dead member, which shows that restoring replaces their
    // content: group 1 was stored empty and must come back empty.
    std::vector<std::vector<EntityHandle>> groups(5, std::vector<EntityHandle>{third});
    campaign().restoreSquadGroups({second, first, third}, groups);
    EXPECT_EQ(groups[0], (std::vector<EntityHandle>{first}));
    EXPECT_TRUE(groups[1].empty());
    EXPECT_EQ(groups[2], (std::vector<EntityHandle>{second, first}));
}

TEST_F(CampaignSquadTest, EncounterMembersNeverGainItemsAndTakeTheirColours)
{
    EntityHandle member = load(kLeather);
    ASSERT_TRUE(member.isValid());
    EntityHandle rounds = load("entities/ammo/9mm.ent");
    ASSERT_TRUE(rounds.isValid());
    rounds.get()->setQuantity(40);
    EntityHandle stack;
    member.get()->addItem(rounds, stack, 40, true);
    std::vector<EntityHandle> carried;
    member.get()->listItems(carried);
    std::vector<int32_t> before;
    // Quantities are noted by position, to be compared with the same index after the preparing.
    for (EntityHandle item : carried)
        before.push_back(item.get()->getQuantity());
    ASSERT_FALSE(before.empty());

    halcyx::SpriteTint tint;
    tint.colour = halcyx::ColorVector(0.5f, 0.5f, 0.5f);
    // A fixed seed makes the random draws the same on each run.
    world().rng().seed = 11;
    prepareEncounterMember(member, tint);
    for (size_t i = 0; i < carried.size(); ++i) {
        // An item may be gone after the preparing, so its handle is checked before the quantity is
        // read.
        if (carried[i].isValid()) {
            EXPECT_LE(carried[i].get()->getQuantity(), before[i]) << "quantities never grow";
        }
    }
    const halcyx::SpriteTint& skin = member.get()->tints.layers[BaseEntity::TintSkin];
    bool preset = false;
    for (const halcyx::SpriteTint& option : skinTintPresets)
        preset = preset || (option.colour.r == skin.colour.r && option.colour.g == skin.colour.g);
    EXPECT_TRUE(preset);
}

TEST_F(CampaignSquadTest, TheDateShowsTheMonthsGameText)
{
    GameTime time;
    time.setFromMilliseconds(0, true);
    time.toCalendar();
    EXPECT_EQ(time.formatDate(), WideString("Jan 1 2209.  06:29"));
    time = GameTime();
    // 59 days are the 31 of January and the 28 of February, which leads to March 1 at the same
    // time of day. The division by 3 is there because calendar time runs three times as fast as
    // the milliseconds given. The 64-bit type is needed: 59 * 86400000 is 5097600000, too large
    // for 32 bits.
    time.setFromMilliseconds(int64_t{59} * 86400000 / 3, true);
    time.toCalendar();
    EXPECT_EQ(time.formatDate(), WideString("Mar 1 2209.  06:29"));
}

} // namespace
} // namespace kyv::test
