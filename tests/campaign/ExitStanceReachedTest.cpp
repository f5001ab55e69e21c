// Leaving a campaign mission for the world map stands the squad up at once:
// a member lying prone or crouching is stored standing, without the stance's
// modifiers, so it does not carry them into the next mission.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignGameWindow.h"
#include "game/core/Attributes.h"
#include "game/core/Derived.h"
#include "game/core/Skills.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "halcyx/imageformat/Status.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::WideString;
namespace fs = halcyx::test::fs;

// A game window that hands over a fixed squad.
struct StanceSquadWindow : CampaignGameWindow {
    // Filled by member() in call order. The test relies on the stored squad keeping this order,
    // since it looks members up by index.
    std::vector<EntityHandle> members;
    bool localMembers(std::vector<EntityHandle>& out) override
    {
        out = members;
        return true;
    }
    // Five empty groups replace whatever the caller held, so no member belongs to one.
    bool localGroups(std::vector<std::vector<EntityHandle>>& groups) override
    {
        groups.assign(5, {});
        return true;
    }
    SaveStateLink* saveLink() override { return nullptr; }
    std::unique_ptr<halcyx::Status> openProgress() override { return std::make_unique<halcyx::Status>(); }
    void showSaveFailed() override {}
    void closeGameWindow() override {}
};

class ExitStanceReachedTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        folder_ = halcyx::test::scratchFolder();
        fs::create_directories(folder_ / "user/$$current$$");
        // The scratch folder is listed ahead of the core data, separated by a semicolon. It is set
        // before the campaign data is made.
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((folder_.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        campaignData = std::make_unique<CampaignData>();
        // Adds players only until index 1 exists, which member() needs. That player may have been
        // there already or have just been added under computer control, so its control is set to
        // human afterwards in either case.
        while (world().players.size() < 2)
            addPlayer(1, Player::ControlComputer);
        world().players[1].setControlType(Player::ControlHuman);
        window_.makeCurrentGameWindow();
    }
    void TearDown() override
    {
        // The campaign data outlives a single test unless it is dropped here, and it goes before
        // the base fixture takes down its own state.
        campaignData.reset();
        BuiltContentFixture::TearDown();
    }
    // Loads the same soldier file for every member, so two members differ in name and posture but
    // not in their base values. The handle goes both to player 1 and to the window, and is
    // returned so that the caller can change the posture.
    EntityHandle member(const char* name)
    {
        EntityHandle unit = loadEntityFile(WideString("entities/actors/soldier_leather.ent"), -1);
        unit.get()->setDisplayName(WideString(name));
        unit.get()->setPlayerIndex(1);
        world().players[1].members.push_back(unit);
        window_.members.push_back(unit);
        return unit;
    }
    // The stored member of the index, read back as the next mission reads it.
    static EntityHandle stored(size_t index)
    {
        // Rewinds first, because the stream's position is wherever its last use left it.
        campaignData->squadStore[index]->seek(0);
        halcyx::BIStream in(campaignData->squadStore[index].get(), true);
        return readEntity(in, false);
    }

    fs::path folder_;
    StanceSquadWindow window_;
};

// Member 0 stays upright and serves as the yardstick; members 1 and 2 are lowered, the squad is
// stored by the exit, and each is read back and compared with member 0.
TEST_F(ExitStanceReachedTest, AMemberLyingOrCrouchingIsStoredStandingWithoutTheStancesModifiers)
{
    member("Standing");
    const char* const lowered[] = {"Prone", "Crouch"};
    for (const char* posture : lowered)
        member(posture).get()->forcePosture(WideString(posture));
    // Checks that the postures took hold before the exit, or the test would pass without anything
    // to undo. With 3 - i, index 1 (Prone) must have stance 2 and index 2 (Crouch) stance 1.
    for (size_t i = 1; i < 3; ++i)
        ASSERT_EQ(window_.members[i].get()->getSelectedStance(), static_cast<int32_t>(3 - i)) << lowered[i - 1];
    campaignData->pendingKind = MissionCore;

    campaignData->exitToWorldMap();

    // Stops the test here if a member is missing, since stored() indexes the store without a
    // check.
    ASSERT_EQ(campaignData->squadStoreSize(), 3u);
    EntityHandle reference = stored(0);
    ASSERT_TRUE(reference.isValid());
    const Attributes& upright = *reference.get()->getAttributes();
    for (size_t i = 1; i < 3; ++i) {
        EntityHandle back = stored(i);
        ASSERT_TRUE(back.isValid());
        Entity& unit = *back.get();
        const Attributes& now = *unit.getAttributes();
        EXPECT_TRUE(unit.isStanding()) << lowered[i - 1];
        EXPECT_EQ(unit.getSelectedStance(), 0) << lowered[i - 1];
        // Compared with the upright member rather than with fixed numbers, so a change to the
        // soldier's file does not break the test.
        EXPECT_EQ(now.skills.value(Skills::SmallGuns), upright.skills.value(Skills::SmallGuns))
            << lowered[i - 1] << ": no stance bonus to guns";
        EXPECT_EQ(now.derived.value(Derived::ArmorClass), upright.derived.value(Derived::ArmorClass))
            << lowered[i - 1] << ": no stance armour class";
    }
}

} // namespace
} // namespace kyv::test
