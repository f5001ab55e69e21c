// Leaving a campaign mission for the world map on the built-in templates: the
// squad's order and portraits, the dead left behind, items that stay in the
// mission, the vehicle location of a left encounter and a store that fails.
#include <gtest/gtest.h>

#include <memory>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignGameWindow.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/stream/ToolBarParam.h"
#include "halcyx/imageformat/Status.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::WideString;
namespace fs = halcyx::test::fs;

// The carrier and the two items are real templates, found through the core data folder that SetUp
// puts on the search path.
constexpr const char* kExitLeather = "entities/actors/soldier_leather.ent";
constexpr const char* kExitMedkit = "entities/items/supplies/medkit.ent";
constexpr const char* kExitStimpack = "entities/items/supplies/stimpack.ent";

// A game window that hands over a fixed squad and records what the exit asks of it.
struct SquadWindow : CampaignGameWindow {
    // Filled by member() in call order, and that order is what the tests expect in the store, the
    // portraits and the leader name.
    std::vector<EntityHandle> members;
    bool closed = false;
    // Counted rather than kept as a flag, so a test can demand exactly one message or none.
    int32_t failures = 0;
    bool localMembers(std::vector<EntityHandle>& out) override
    {
        out = members;
        return true;
    }
    bool localGroups(std::vector<std::vector<EntityHandle>>& groups) override
    {
        // Five empty groups replace whatever the caller passed in, so no member belongs to a
        // group.
        groups.assign(5, {});
        return true;
    }
    SaveStateLink* saveLink() override { return nullptr; }
    std::unique_ptr<halcyx::Status> openProgress() override { return std::make_unique<halcyx::Status>(); }
    void showSaveFailed() override { ++failures; }
    void closeGameWindow() override { closed = true; }
};

// Joins the built-in content world with a scratch folder, a fresh global campaign and a recording
// window. A test fills the squad through member(), sets the pending mission and calls the exit,
// then inspects the campaign, the window and the files in the folder.
class CampaignExitTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        folder_ = halcyx::test::scratchFolder();
        // The tests look for save.cam and the vehicle files in this folder, so it has to exist
        // before an exit runs.
        fs::create_directories(folder_ / "user/$$current$$");
        // The scratch folder comes first and the core data second: templates load from the core
        // data while the tests find the written files in the scratch folder.
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((folder_.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        campaignData = std::make_unique<CampaignData>();
        // Index 1 must exist before it is used below, and index 0 is the owner the dead fall back
        // to. A world with one player gets one more, a world with two gets none.
        while (world().players.size() < 2)
            addPlayer(1, Player::ControlComputer);
        world().players[1].setControlType(Player::ControlHuman);
        // The campaign is given no window as an argument, so this one has to be current before a
        // test calls the exit.
        window_.makeCurrentGameWindow();
    }
    void TearDown() override
    {
        // Released before the base fixture tears down, the reverse of the order in SetUp.
        campaignData.reset();
        BuiltContentFixture::TearDown();
    }
    CampaignData& campaign() { return *campaignData; }
    // A squad member of player 1 with the display name.
    EntityHandle member(const std::string& name)
    {
        EntityHandle unit = loadEntityFile(WideString(kExitLeather), -1);
        unit.get()->setDisplayName(WideString::fromUtf8(name.c_str()));
        unit.get()->setPlayerIndex(1);
        // The unit is entered in both lists: the player's, so the world knows it as a member, and
        // the window's, which the exit asks for.
        world().players[1].members.push_back(unit);
        window_.members.push_back(unit);
        return unit;
    }
    // Sets the flag through the generic property list: all values are fetched, one is changed, and
    // the whole list is handed back with the index of that entry. If no property has this name the
    // item stays unflagged.
    static void flagRemoveOnExit(EntityHandle item)
    {
        std::vector<ToolBarParam> params;
        item.get()->getPropertyValues(params, false);
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].name == WideString("Remove on Exit")) {
                params[i].scalar = 1;
                item.get()->applyPropertyValues(params, static_cast<int32_t>(i), false);
            }
    }

    fs::path folder_;
    SquadWindow window_;
};

TEST_F(CampaignExitTest, EightMembersTakeTheirOrderSixPortraitsAndTheDeadStayBehind)
{
    std::vector<EntityHandle> squad;
    for (int32_t i = 0; i < 8; ++i)
        squad.push_back(member("M" + std::to_string(i)));
    // Killed only after all eight have joined, so the gap lies in the middle of the order and the
    // store has to close it.
    squad[3].get()->killOutright(WideString("normal"));
    ASSERT_FALSE(squad[3].get()->isAlive());
    campaign().pendingKind = MissionCore;
    // A value left from earlier in the last slot, which the sixth member, M5, must overwrite.
    campaign().portraitFiles[5] = WideString("kept");

    campaign().exitToWorldMap();

    // The store keeps the living in member order.
    const int32_t orders[] = {0, 1, 2, 4, 5, 6, 7};
    // An assertion, because the loop below indexes seven entries.
    ASSERT_EQ(campaign().squadStoreSize(), 7u) << "the dead member is not stored";
    for (size_t k = 0; k < 7; ++k) {
        // Rewinds the stored record so that reading starts at its first byte. Entry 3 must then
        // yield M4, since M3 is dead.
        campaign().squadStore[k]->seek(0);
        halcyx::BIStream in(campaign().squadStore[k].get(), true);
        EntityHandle back = readEntity(in, false);
        ASSERT_TRUE(back.isValid());
        EXPECT_EQ(back.get()->getDisplayName().toUtf8(), "M" + std::to_string(orders[k])) << k;
    }
    // Portraits follow the squad order with the dead included: slot 3 shows M3 although entry 3 of
    // the store is M4. M6 and M7 get no slot.
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(campaign().portraitFiles[i].toUtf8(), "gui/char/M" + std::to_string(i));
    ASSERT_TRUE(squad[3].isValid()) << "the dead stay in the mission";
    EXPECT_EQ(squad[3].get()->playerIndex(), 0) << "owned by nobody";
    EXPECT_FALSE(squad[0].isValid()) << "a stored member leaves the world";
    EXPECT_EQ(campaign().leaderName, WideString("M0"));
    EXPECT_TRUE(window_.closed);
    EXPECT_EQ(campaign().pendingKind, MissionNone);
    EXPECT_TRUE(campaign().pendingMission.isEmpty());
    EXPECT_TRUE(fs::exists(folder_ / "user/$$current$$/save.cam"));
    EXPECT_EQ(campaign().coreMissions.size(), 0u) << "a core mission adds no vehicle location";
}

TEST_F(CampaignExitTest, AnItemFlaggedRemoveOnExitStaysOutOfTheStore)
{
    EntityHandle carrier = member("Carrier");
    EntityHandle kept = loadEntityFile(WideString(kExitMedkit), -1);
    EntityHandle dropped = loadEntityFile(WideString(kExitStimpack), -1);
    ASSERT_TRUE(kept.isValid() && dropped.isValid());
    flagRemoveOnExit(dropped);
    EntityHandle holder;
    // An empty result counts as success here.
    ASSERT_TRUE(carrier.get()->addItem(kept, holder, 1, true).isEmpty());
    ASSERT_TRUE(carrier.get()->addItem(dropped, holder, 1, true).isEmpty());
    std::vector<EntityHandle> before;
    // Listed after both items are added, so the comparison below works whatever the template
    // already carries: with n items of its own, n + 2 before and n + 1 after.
    carrier.get()->listItems(before);

    campaign().storeSquadMember(carrier);
    EXPECT_FALSE(dropped.isValid()) << "the flagged item is destroyed";
    ASSERT_EQ(campaign().squadStoreSize(), 1u);
    halcyx::BIStream in(campaign().squadStore[0].get(), true);
    EntityHandle back = readEntity(in, false);
    ASSERT_TRUE(back.isValid());
    std::vector<EntityHandle> after;
    back.get()->listItems(after);
    EXPECT_EQ(after.size() + 1, before.size()) << "the other item goes with the member";
}

TEST_F(CampaignExitTest, ALeftEncounterBecomesTheNextFreeVehicleLocation)
{
    member("Scout");
    // Numbers 00 and 01 are taken, one of them in capitals, so the search for a free number must
    // ignore case to arrive at 02.
    halcyx::test::writeBytes(folder_ / "user/$$current$$/VEHICLE00.sav", "a");
    halcyx::test::writeBytes(folder_ / "user/$$current$$/vehicle01.sav", "b");
    campaign().pendingKind = MissionEncounter;
    campaign().pendingMission = WideString("campaigns/landscapes/desert.mis");
    // The fractions are cut off, not rounded: 120.7 becomes 120, where rounding would give 121.
    campaign().partyX = 120.7f;
    campaign().partyY = 33.2f;

    campaign().exitToWorldMap();

    ASSERT_EQ(campaign().coreMissions.size(), 1u);
    // A reference into the vector. It is last used to set the next pending mission, before the
    // second exit replaces the entry; after that the entry is fetched again.
    const CoreMission& location = campaign().coreMissions[0];
    EXPECT_EQ(location.missionFile, WideString("user/$$current$$/vehicle02.sav"));
    EXPECT_TRUE(location.vehicleMission);
    EXPECT_EQ(location.state, CoreMission::Visited);
    EXPECT_EQ(location.radius, 10);
    EXPECT_EQ(location.x, 120);
    EXPECT_EQ(location.y, 33);
    EXPECT_FALSE(location.name.isEmpty()) << "a vehicle location is never nameless";
    EXPECT_TRUE(fs::exists(folder_ / "user/$$current$$/vehicle02.sav")) << "the mission is stored under it";
    EXPECT_EQ(campaign().pendingKind, MissionNone);
    EXPECT_EQ(window_.failures, 0);

    // Leaving that location again replaces it under the next free number.
    member("Again");
    campaign().pendingKind = MissionVehicle;
    campaign().pendingMission = location.missionFile;
    campaign().exitToWorldMap();
    ASSERT_EQ(campaign().coreMissions.size(), 1u);
    // Number 02 still counts as taken while the new one is chosen, hence 03, yet the list keeps a
    // single entry.
    EXPECT_EQ(campaign().coreMissions[0].missionFile, WideString("user/$$current$$/vehicle03.sav"));
}

TEST_F(CampaignExitTest, AFailedStoreIsShownAndTheExitGoesOn)
{
    member("Lone");
    campaign().pendingKind = MissionCore;
    campaign().pendingMission = WideString("campaigns/missions/nowhere.mis"); // no core mission has it
    campaign().exitToWorldMap();
    // The squad is stored before the mission, so a failure at the mission leaves one stored
    // member, one message and a closed window.
    EXPECT_EQ(window_.failures, 1);
    EXPECT_TRUE(window_.closed);
    EXPECT_EQ(campaign().squadStoreSize(), 1u) << "the squad is in the store already";
}

} // namespace
} // namespace kyv::test
