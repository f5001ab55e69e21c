// The recruiting screen outside a campaign (a tutorial's recruit master): a
// member the player dismisses has no campaign pool to go to, so he stays with
// the squad when the screen closes, and no later recruiting screen offers him.
#include <gtest/gtest.h>

#include "game/entity/actor/Actor.h"
#include "game/gui/ingame/WSingleRecruit.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace {

using namespace ingametest;

class TutorialRecruitTest : public InGameFixture {};

TEST_F(TutorialRecruitTest, AMemberDismissedOutsideACampaignStaysAndIsNotOfferedAgain)
{
    ASSERT_TRUE(campaignData->isEmpty()) << "no campaign is loaded";
    TestUnit* leader = addUnit(Local);
    Actor* arlo = Actor::createInWorld();
    arlo->setEntPath(WideString("entities/actors/armed/member1.ent"));
    arlo->setPlayerIndex(player(Local).playerIndex);
    player(Local).members.push_back(arlo->handle());
    const EntityHandle arloHandle = arlo->handle();
    TestUnit* recruiter = addUnit(Other, false);

    WGameMain& m = openMain();
    m.openRecruit(leader->handle(), recruiter->handle());
    WSingleRecruit* panel = m.recruitPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->candidates().empty());
    ASSERT_EQ(panel->memberCount(), 2);
    panel->removeMember(1);
    ASSERT_EQ(panel->memberCount(), 1);
    ASSERT_EQ(panel->candidates().size(), 1u) << "the dismissed member waits among the candidates";
    m.setMode(WGameMain::ModeNone);

    ASSERT_TRUE(arloHandle.isValid()) << "the dismissed member is not lost";
    EXPECT_EQ(player(Local).members.size(), 2u) << "he stays with the squad";
    EXPECT_TRUE(campaignData->recruitsPool.empty()) << "no campaign pool took him";

    m.openRecruit(leader->handle(), recruiter->handle());
    panel = m.recruitPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->candidates().empty()) << "the squad's own member is not offered";
    m.setMode(WGameMain::ModeNone);
    closeMain();
}

} // namespace
