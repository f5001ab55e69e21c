// A saved game goes on where it was saved: the demo mission a few ticks in,
// saved and loaded into a fresh world, gives back each entity's sequence as
// it was running (its pace and its next step), the way it faced and the
// brains' turn of thought.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/ai/BaseAI.h"
#include "game/world/World.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/game/world/MissionFiles.h"
#include "tests/game/world/SaveAndLoad.h"

namespace kyv {
namespace {

using halcyx::WideString;

class SaveContinuityTest : public test::BuiltContentFixture {
protected:
    // The demo mission, ticked as the game runs before a save.
    void openDemo()
    {
        world().openMission(WideString("missions/demo/demo.mis"), true, nullptr);
        for (int32_t i = 0; i < 20; ++i) {
            world().seedTick();
            world().tick();
            ++world().tickCount;
            world().worldTime = static_cast<float>(world().tickCount) * world().tickLength;
        }
    }

    // Saves the world as a quick save in the scratch folder and loads it into a fresh world.
    void saveAndLoad(test::ScratchFolder& /*folder*/) { test::saveAndLoadWorld("continue.sav"); }

    BaseAI* brainOf(Entity* unit) { return dynamic_cast<BaseAI*>(unit->getBrain().get()); }
};

TEST_F(SaveContinuityTest, AUnitGoesOnWithItsSequencePaceNextStepAndFacing)
{
    openDemo();
    Entity* chief = tagged("raiderChief");
    ASSERT_NE(chief, nullptr);
    ASSERT_NE(chief->sprite(), nullptr);
    // Mid-sequence at a pace of its own, its next step due in a while, turned between two direction pictures.
    chief->sequenceDelay = 37;
    const float due = world().worldTime + 0.4321f;
    chief->setNextEngineThink(due);
    chief->orientation.setAxisAngle(halcyx::Vector3(0.0f, 1.0f, 0.0f), 0.3f);
    const halcyx::Matrix3 facing = chief->orientation;
    const uint16_t sequence = chief->sequenceIndex;
    const uint16_t frame = chief->sequenceFrame;
    const uint16_t shown = chief->animationFrame;
    const int8_t picture = chief->animationRotation;
    auto* actor = dynamic_cast<Actor*>(chief);
    ASSERT_NE(actor, nullptr);
    actor->setHeadedToNode(2);
    actor->setMoveGoal(halcyx::Vector3(21.5f, 0.25f, 19.75f));

    test::ScratchFolder folder;
    saveAndLoad(folder);

    Entity* loaded = tagged("raiderChief");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->sequenceDelay, 37) << "the sequence's pace";
    EXPECT_EQ(loaded->nextEngineThink(), due) << "the sequence's next step";
    EXPECT_EQ(loaded->sequenceIndex, sequence);
    EXPECT_EQ(loaded->sequenceFrame, frame);
    EXPECT_EQ(loaded->animationFrame, shown);
    EXPECT_EQ(loaded->animationRotation, picture);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(loaded->orientation.m[i], facing.m[i]) << "the orientation's element " << i;
    auto* walker = dynamic_cast<Actor*>(loaded);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->getHeadedToNode(), 2);
    EXPECT_EQ(walker->getMoveGoal().z, 19.75f);
}

TEST_F(SaveContinuityTest, ABrainGoesOnWithItsDemeanourScanAndIdleRemark)
{
    openDemo();
    Entity* chief = tagged("raiderChief");
    ASSERT_NE(chief, nullptr);
    BaseAI* brain = brainOf(chief);
    ASSERT_NE(brain, nullptr);
    ASSERT_FALSE(brain->demeanours.empty());
    brain->currentDemeanour = brain->demeanours[2]->name;
    brain->nextTargetScan = world().worldTime + 1.75f;
    brain->homeFacing = halcyx::Vector3(0.6f, 0.0f, 0.8f);
    brain->setNextGameThink(world().gameTimeMs + 12345);
    const int64_t remark = brain->nextGameThink();
    const WideString demeanour = brain->currentDemeanour;
    const float scan = brain->nextTargetScan;

    test::ScratchFolder folder;
    saveAndLoad(folder);

    BaseAI* loaded = brainOf(tagged("raiderChief"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->currentDemeanour, demeanour);
    EXPECT_EQ(loaded->nextTargetScan, scan);
    EXPECT_EQ(loaded->homeFacing.x, 0.6f) << "the facing it had at the mission's start";
    EXPECT_EQ(loaded->nextGameThink(), remark) << "the next idle remark";
}

} // namespace
} // namespace kyv
