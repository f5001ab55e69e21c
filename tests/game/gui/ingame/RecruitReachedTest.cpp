// The recruiting screen makes each candidate ready: a character kept in the
// campaign's pool with armour in its slot, its worn effect not yet put on (as
// a character file has it), wears that armour on the screen, where the
// player weighs the candidate; one kept while it walked stands at rest.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/Skills.h"
#include "game/core/Traits.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/entity/collectable/Armour.h"
#include "game/gui/ingame/WSingleRecruit.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace ingametest;

class RecruitReached : public InGameFixture {};

// The actor's own parts, reached as a class of its own would reach them.
struct ActorParts : Actor {
    static constexpr auto attributes = &ActorParts::attributes_;
    static constexpr auto status = &ActorParts::status_;
};

TEST_F(RecruitReached, ACandidateWearsTheArmourItIsOfferedIn)
{
    TestUnit* leader = addUnit(Local);
    TestUnit* recruiter = addUnit(Other, false);

    Actor* actor = Actor::createInWorld();
    actor->setEntPath(WideString("chars/bo.ent"));
    auto* armour = static_cast<Armour*>(world().entities().addEntity(std::make_unique<Armour>()));
    armour->effect().skills.values[Skills::Repair] = 10;
    EntityHandle replaced;
    actor->equipItem(armour->handle(), replaced, Collectable::ArmourSlot, true);
    armour->onUnequip(actor->handle(), Collectable::ArmourSlot);
    ASSERT_EQ(actor->getItemInSlot(Collectable::ArmourSlot), armour->handle());
    ASSERT_FALSE(armour->beenApplied());
    const int32_t unarmoured = actor->getAttributes()->skills.value(Skills::Repair);
    campaignData->addRecruit(actor->handle(), WideString("add"));
    actor->destroy();

    WGameMain& m = openMain();
    m.openRecruit(leader->handle(), recruiter->handle());
    WSingleRecruit* panel = m.recruitPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->candidates().size(), 1u);
    EntityHandle handle = panel->candidates()[0];
    Entity& candidate = *handle.get();
    EntityHandle worn = candidate.getItemInSlot(Collectable::ArmourSlot);
    ASSERT_TRUE(worn.isValid()) << "the candidate comes with its armour";
    auto* wornArmour = dynamic_cast<Armour*>(worn.get());
    ASSERT_NE(wornArmour, nullptr);
    EXPECT_TRUE(wornArmour->beenApplied()) << "the armour is put on when the candidate is offered";
    EXPECT_EQ(candidate.getAttributes()->skills.value(Skills::Repair), unarmoured + 10)
        << "the candidate's skills count the armour's effect";
    m.setMode(WGameMain::ModeNone);
    closeMain();
}

TEST_F(RecruitReached, ACandidateKeptWhileWalkingStandsAtRest)
{
    // A mission is played, with the content's character sprites: a walk needs one.
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core;" + folder.string()).c_str()));
    world().sessionFlag = 1;
    TestUnit* leader = addUnit(Local);
    TestUnit* recruiter = addUnit(Other, false);
    Actor* actor = Actor::createInWorld();
    actor->setEntPath(WideString("chars/walker.ent"));
    actor->setItemType(actorname::KYV);
    ActorAttributes& blocks = actor->*ActorParts::attributes;
    blocks.base.traits.values[Traits::Sex] = Traits::Male;
    blocks.base.derived.values[Derived::MaxHitPoints] = 20;
    actor->recalculate();
    (actor->*ActorParts::status).hitPoints = 20;
    ASSERT_TRUE(actor->isAlive());
    ASSERT_TRUE(actor->setSprite(WideString()));
    actor->setPosture(actorname::Walk, WideString());
    ASSERT_EQ(actor->getCurrentAction(), actorname::Walk);
    campaignData->addRecruit(actor->handle(), WideString("add"));
    actor->destroy();

    WGameMain& m = openMain();
    m.openRecruit(leader->handle(), recruiter->handle());
    WSingleRecruit* panel = m.recruitPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->candidates().size(), 1u);
    EntityHandle handle = panel->candidates()[0];
    Entity& candidate = *handle.get();
    ASSERT_TRUE(candidate.isAlive());
    EXPECT_TRUE(candidate.isIdle()) << "action: " << candidate.getCurrentAction().toUtf8();
    EXPECT_FALSE(candidate.isMoving());
    m.setMode(WGameMain::ModeNone);
    closeMain();
}

} // namespace
