// The world editor's tools: the minimap page editor and the minimap preview,
// the View and Tools menus, the tile list tools and the sound zone files.
#include <gtest/gtest.h>

#include "editor/WMinimapDlg.h"
#include "editor/WMinimapSetup.h"
#include "game/world/MinimapObjective.h"
#include "halcyx/gui/WPullDownList.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using kyv::MinimapObjective;
using kyv::WMinimapSetup;

class MinimapSetupTest : public EditorFixture {
protected:
    MinimapSetupTest()
    {
        world().speechText.insert(WideString("k_alpha"), WideString("Alpha text"));
        world().speechText.insert(WideString("k_beta"), WideString("Beta text"));
        world().speechText.insert(WideString("title_k_beta"), WideString("Beta"));
    }
    WMinimapSetup& open()
    {
        setup = new WMinimapSetup(screen);
        bed.frames(1);
        return *setup;
    }
    static MinimapObjective marker(int32_t x, int32_t y, int32_t size, int32_t kind, int32_t order)
    {
        MinimapObjective o;
        o.x = x;
        o.y = y;
        o.key = WideString("k_beta");
        o.size = size;
        o.kind = kind;
        o.order = order;
        return o;
    }
    static std::vector<int32_t> orders()
    {
        std::vector<int32_t> out;
        for (const MinimapObjective& o : world().objectives)
            out.push_back(o.order);
        return out;
    }
    // Selects a marker by clicking its centre.
    void pick(size_t index)
    {
        const MinimapObjective& o = world().objectives[index];
        const Point at{30 + o.x, 30 + o.y};
        bed.input().mouseDown(at).mouseUp(at);
        bed.play(2);
    }
    WMinimapSetup* setup = nullptr;
};

TEST_F(MinimapSetupTest, AddTakesTheFirstKeyAndRemoveKeepsASelection)
{
    open();
    EXPECT_EQ(setup->selected(), -1);
    EXPECT_FALSE(setup->list(0)->isVisible()) << "controls hidden without a selection";

    setup->addObjective();
    bed.frames(3); // the key list's change event for a key it does not hold
    ASSERT_EQ(world().objectives.size(), 1u);
    const MinimapObjective& added = world().objectives[0];
    EXPECT_EQ(added.x, 30);
    EXPECT_EQ(added.y, 30);
    EXPECT_EQ(added.size, 1);
    EXPECT_EQ(added.kind, 0);
    EXPECT_EQ(narrow(added.key), "k_alpha") << "the first key of the mission text";
    EXPECT_TRUE(setup->list(0)->isVisible());
    EXPECT_FALSE(setup->button(WMinimapSetup::PushToBackButton)->isVisible()) << "only objectives are pushed back";
    EXPECT_EQ(menutest::listText(setup->textList()), "Alpha text");

    setup->addObjective();
    setup->addObjective();
    bed.frames(3);
    setup->removeObjective(); // the last of three
    EXPECT_EQ(setup->selected(), 1) << "the new last one";
    setup->removeObjective();
    setup->removeObjective();
    EXPECT_EQ(setup->selected(), -1);
    EXPECT_TRUE(world().objectives.empty());
    EXPECT_FALSE(setup->list(2)->isVisible());
    EXPECT_EQ(menutest::listText(setup->textList()), "");
}

TEST_F(MinimapSetupTest, ObjectiveNumbersFollowTypeChangesAndPushToBack)
{
    world().objectives = {marker(100, 100, 0, 1, 1), marker(200, 100, 0, 1, 2), marker(300, 100, 0, 1, 3)};
    open();
    pick(1);
    EXPECT_EQ(setup->selected(), 1);
    setup->changeType(0);
    EXPECT_EQ(orders(), (std::vector<int32_t>{1, 2, 2})) << "the later objective moves down; the info keeps its number";
    EXPECT_FALSE(setup->button(WMinimapSetup::PushToBackButton)->isVisible());
    setup->changeType(1);
    EXPECT_EQ(orders(), (std::vector<int32_t>{1, 3, 2})) << "back to an objective: it comes last";

    pick(0);
    setup->pushToBack();
    EXPECT_EQ(orders(), (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(MinimapSetupTest, LabelsNameTheSelectedAndNumberObjectives)
{
    const MinimapObjective objective = marker(0, 0, 0, 1, 3);
    EXPECT_EQ(narrow(WMinimapSetup::labelOf(objective, false)), " [3]");
    EXPECT_EQ(narrow(WMinimapSetup::labelOf(objective, true)), "Beta [3]");
    EXPECT_EQ(narrow(WMinimapSetup::labelOf(marker(0, 0, 0, 0, 0), false)), "");
}

TEST_F(MinimapSetupTest, DragStopsAtThePictureEdgesAndOverlapsPickTheEarlier)
{
    world().objectives = {marker(100, 100, 2, 0, 0), marker(110, 100, 2, 2, 0)};
    open();
    pick(1);
    EXPECT_EQ(setup->selected(), 0) << "inside both circles: the earlier marker";

    const Point start{130, 130};
    bed.input().mouseDown(start).move(Point{700, 500}).move(Point{720, 520});
    bed.play(1);
    EXPECT_EQ(world().objectives[0].x, 510);
    EXPECT_EQ(world().objectives[0].y, 330);
    bed.input().move(Point{-200, -100}).mouseUp(Point{-200, -100});
    bed.play(1);
    EXPECT_EQ(world().objectives[0].x, 0);
    EXPECT_EQ(world().objectives[0].y, 0);
    EXPECT_FALSE(setup->dragging());

    bed.input().mouseDown(Point{500, 300}).mouseUp(Point{500, 300});
    bed.play(1);
    EXPECT_EQ(setup->selected(), 0) << "a press on no marker keeps the selection";
}

TEST_F(MinimapSetupTest, APictureBeyond510By330IsRefused)
{
    writeSolid("maps/wide", 512, 256);
    writeSolid("maps/fits", 510, 330);
    open();
    typeIntoFileDialog("maps/wide.zar");
    answerBox("Ok", true);
    setup->changeImage();
    EXPECT_FALSE(world().header.picture);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find("Image must be <= 510 x 330"), std::string::npos) << boxes[1];

    typeIntoFileDialog("maps/fits.zar");
    setup->changeImage();
    ASSERT_TRUE(world().header.picture);
    EXPECT_EQ(world().header.picture->width(), 510);
}

} // namespace
} // namespace editortest
