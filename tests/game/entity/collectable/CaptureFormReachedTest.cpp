// A flag picked up by a unit hands its look to the inventory form the unit
// carries: the frame, direction, picture and tints it stood with.
#include <gtest/gtest.h>

#include <vector>

#include "game/entity/collectable/CaptureItem.h"
#include "tests/game/entity/collectable/TrapFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;

// Adds nothing to the shared fixture; it only names the suite.
class CaptureFormReachedTest : public TrapTest {};

TEST_F(CaptureFormReachedTest, APickedUpFlagsFormShowsTheFlagAsItStood)
{
    CaptureItem& flag = make<CaptureItem>();
    flag.setCaptureTeam(2);
    place(flag, Vector3(60.0f, 0.0f, 60.0f), {4, 8, 4});
    flag.postLoad();
    // The look is set after postLoad, so nothing done there can replace it. The four numbers all
    // differ, so a copy that swaps two fields fails.
    flag.sequenceFrame = 3;
    flag.sequenceDelay = 120;
    flag.animationFrame = 5;
    flag.animationRotation = 2;
    flag.imageRect = halcyx::Rect{-7, -30, 9, 2};
    flag.tints.layers[BaseEntity::TintTeam].colour = halcyx::ColorVector(0.2f, 0.4f, 0.8f);

    // The runner stands on the flag's own position, so distance is no ground for a refusal.
    TrapUnit& runner = unit(1, Vector3(60.0f, 0.0f, 60.0f));
    ASSERT_EQ(flag.use(runner.handle(), EntityHandle()).flags, 0);
    std::vector<EntityHandle> items;
    runner.listItems(items);
    Entity* form = nullptr;
    // The form is found by its kind, not by its place in the list. If none is carried, form stays
    // null and the ASSERT below ends the test before it is read.
    for (EntityHandle item : items)
        if (item.get()->isCaptureItem())
            form = item.get();
    ASSERT_NE(form, nullptr) << "the runner carries the flag's form";
    EXPECT_EQ(form->sequenceIndex, flag.sequenceIndex);
    EXPECT_EQ(form->sequenceFrame, 3);
    EXPECT_EQ(form->sequenceDelay, 120);
    EXPECT_EQ(form->animationFrame, 5);
    EXPECT_EQ(form->animationRotation, 2);
    EXPECT_EQ(form->imageRect, (halcyx::Rect{-7, -30, 9, 2}));
    EXPECT_EQ(form->tints.layers[BaseEntity::TintTeam].colour, halcyx::ColorVector(0.2f, 0.4f, 0.8f));
}

} // namespace
} // namespace kyv::test
