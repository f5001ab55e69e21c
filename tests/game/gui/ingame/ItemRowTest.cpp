// The item rows: the drag machine (a click is one mouse event and no drop,
// the 10-pixel threshold, the right-button cancel, the drag image without a
// count), the name, count and tool tip of a stack, and events whose row or
// target window has gone by the time they are delivered.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/gui/IIDragDropEvent.h"
#include "game/gui/IIMouseEvent.h"
#include "game/gui/WIIBase.h"
#include "game/gui/WIIList.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

using halcyx::Point;
using halcyx::Rect;

// A stack whose count, lost count and name the test sets.
class StackItem : public Entity {
public:
    int32_t getQuantity() override { return quantity; }
    int32_t getNLCount() override { return nlCount; }
    WideString getCustomName() override { return name; }

    // The row's count is this less nlCount and stops at zero: 3 less 1 gives 2, while 2 less 5
    // gives 0 and no negative number.
    int32_t quantity = 1;
    int32_t nlCount = 0;
    WideString name{"Rifle"};
};

// Keeps what the row's events said when they arrived.
class RowEvents : public halcyx::EventHandler {
public:
    struct Press {
        // Taken when the event is delivered, which is later than the mouse call that caused it, so
        // it can be false if the row was deleted in between.
        bool live;
        EntityHandle item;
        int32_t button;
        int32_t isDouble;
    };
    struct Drop {
        bool live;
        EntityHandle item;
        // Null when the window under the release was deleted before delivery. Otherwise the tests
        // compare it by address or pass it to containsWindow.
        halcyx::WWindow* target;
        Point at;
    };
    void onMouse(const IIMouseEvent& event)
    {
        presses.push_back({event.isLive(), event.item, event.button, event.isDouble});
    }
    void onDrop(const IIDragDropEvent& event)
    {
        drops.push_back({event.isLive(), event.item, event.target(), Point{event.x, event.y}});
    }

    std::vector<Press> presses;
    std::vector<Drop> drops;
};

// The windows sit at fixed places so that tests can work with plain numbers. The row covers
// 100,100 to 240,169 on the screen, and the slot, whose rectangle is relative to its panel, covers
// 320,120 to 380,180.
class ItemRowTest : public InGameFixture {
protected:
    ItemRowTest()
    {
        stack = static_cast<StackItem*>(world().entities().addEntity(std::make_unique<StackItem>()));
        panel = new halcyx::WWindow(&bed.manager(), Rect{300, 100, 500, 300});
        slot = new halcyx::WWindow(panel, Rect{20, 20, 80, 80});
        row = new WIIBase(&bed.manager(), Rect{100, 100, 240, 169}, halcyx::EventCallback(&events, &RowEvents::onMouse),
                          halcyx::EventCallback(&events, &RowEvents::onDrop));
        row->setItem(stack->handle());
        bed.frames(1);
    }
    // The flag is global and outlives the row. A test that ends in the middle of a drag would
    // otherwise leave it set for the next one.
    ~ItemRowTest() override { itemDragPending = false; }

    // Screen point of a row point.
    static Point at(int32_t x, int32_t y) { return Point{100 + x, 100 + y}; }

    StackItem* stack = nullptr;
    halcyx::WWindow* panel = nullptr;
    halcyx::WWindow* slot = nullptr;
    WIIBase* row = nullptr;
    RowEvents events;
};

TEST_F(ItemRowTest, ClickWithoutMoveIsOneMouseEventAndNoDrop)
{
    bool imageUp = false;
    bool pending = false;
    uint8_t wheelWhilePending = 0;
    // The state is sampled between press and release, because the release takes the image down and
    // clears the flag again, as the later checks show.
    bed.input().mouseDown(at(30, 30)).then([&] {
        imageUp = row->dragImage() != nullptr && bed.manager().dragWindow() == row->dragImage();
        pending = itemDragPending;
        wheelWhilePending = row->onMouseWheel(Point{30, 30}, 1.0f, 0);
    });
    bed.input().mouseUp(at(30, 30));
    bed.play(2);

    EXPECT_TRUE(imageUp) << "the drag image goes up on the press";
    EXPECT_TRUE(pending);
    EXPECT_EQ(wheelWhilePending, 1) << "the wheel is swallowed while an item drag is pending";
    // Press and release together make one event. The assertion also guards the indexing below.
    ASSERT_EQ(events.presses.size(), 1u);
    EXPECT_EQ(events.presses[0].button, 1);
    EXPECT_EQ(events.presses[0].isDouble, 0);
    EXPECT_EQ(events.presses[0].item, stack->handle());
    EXPECT_TRUE(events.drops.empty());
    EXPECT_FALSE(itemDragPending);
    EXPECT_EQ(bed.manager().dragWindow(), nullptr);
    EXPECT_EQ(row->onMouseWheel(Point{30, 30}, 1.0f, 0), 0) << "idle rows leave the wheel to the list";
}

TEST_F(ItemRowTest, DragStartsOnlyBeyondTenPixels)
{
    struct Case {
        int32_t dx, dy;
        bool drags;
    };
    // The distance is measured along the straight line and must exceed 10. The move 6, 8 is
    // exactly 10 long and does not drag. The move 8, 7 does, since 64 + 49 = 113 is more than 100,
    // although neither part reaches 10 alone.
    const Case cases[] = {{6, 8, false}, {10, 0, false}, {0, -10, false}, {11, 0, true}, {8, 7, true}, {-7, -8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.dx << ", " << c.dy);
        // Each case counts its own drops. The presses pile up over the loop and are not looked at
        // here.
        events.drops.clear();
        bool started = false;
        bed.input().mouseDown(at(40, 30)).move(at(40 + c.dx, 30 + c.dy)).then([&] { started = row->dragStarted(); });
        bed.input().mouseUp(at(40 + c.dx, 30 + c.dy));
        bed.play(2);
        EXPECT_EQ(started, c.drags);
        ASSERT_EQ(events.drops.size(), c.drags ? 1u : 0u);
        if (c.drags) {
            EXPECT_EQ(events.drops[0].target, row) << "released over the row itself";
            // The drop point is in row coordinates, so the move of 11 from x 40 arrives as 51,
            // with the row's left edge at 100 taken off.
            EXPECT_EQ(events.drops[0].at.x, 40 + c.dx);
        }
        // The release must clear the state, or the next case would begin with a drag already
        // running.
        EXPECT_FALSE(row->dragStarted());
    }
}

TEST_F(ItemRowTest, DropNamesTheInnermostWindowInRowCoordinates)
{
    const Point over{300 + 20 + 5, 100 + 20 + 5}; // inside the slot, a child of the panel
    // The pointer goes from 110,110 to 325,125 on the screen, far beyond the threshold, so the
    // release counts as a drop.
    bed.input().mouseDown(at(10, 10)).move(over).mouseUp(over);
    bed.play(2);
    ASSERT_EQ(events.drops.size(), 1u);
    EXPECT_TRUE(events.drops[0].live);
    EXPECT_EQ(events.drops[0].target, slot) << "the child under the pointer, not its panel";
    // A panel can therefore recognise a drop on one of its children as its own by asking
    // containsWindow, without knowing the child.
    EXPECT_TRUE(panel->containsWindow(events.drops[0].target));
    // Row coordinates hold outside the row as well: 325,125 on the screen becomes 225,25, which is
    // beyond the row's width of 140.
    EXPECT_EQ(events.drops[0].at.x, over.x - 100);
    EXPECT_EQ(events.drops[0].at.y, over.y - 100);
    EXPECT_EQ(events.drops[0].item, stack->handle());
    ASSERT_EQ(events.presses.size(), 1u) << "the press itself was reported too";
}

TEST_F(ItemRowTest, RightButtonCancelsTheDrag)
{
    const Point over{330, 130};
    bool cancelled = false;
    // The right button goes down while the left is still held and the drag is running. The result
    // is read right there, before either release could tidy up.
    bed.input().mouseDown(at(10, 10)).move(over).mouseDown(over, 2).then([&] {
        cancelled = !row->dragStarted() && !itemDragPending && bed.manager().dragWindow() == nullptr &&
            row->cursor() == nullptr;
    });
    bed.input().mouseUp(over, 2).mouseUp(over, 1);
    bed.play(2);
    EXPECT_TRUE(cancelled) << "image down, flag clear, cursor back at once";
    EXPECT_TRUE(events.drops.empty()) << "the later left release drops nothing";
    EXPECT_EQ(events.presses.size(), 1u) << "the cancelling press is no item click";
}

TEST_F(ItemRowTest, RightPressSelectsAndReportsWithoutDragImage)
{
    bool imageUp = true;
    // The flag starts as true, so the test also fails if this step never runs.
    bed.input().mouseDown(at(10, 10), 2).then([&] { imageUp = bed.manager().dragWindow() != nullptr; });
    bed.input().mouseUp(at(10, 10), 2).doubleClick(at(10, 10));
    bed.play(2);
    EXPECT_FALSE(imageUp);
    // The double click may bring a plain press of its own, so only the first and the last event
    // are checked and the exact number is left open.
    ASSERT_GE(events.presses.size(), 2u);
    EXPECT_EQ(events.presses[0].button, 2);
    EXPECT_EQ(events.presses.back().isDouble, 1) << "a double click is reported as one";
    EXPECT_TRUE(events.drops.empty());
}

TEST_F(ItemRowTest, DragImageShowsNoCountAndClosingTheRowEndsTheDrag)
{
    stack->quantity = 3;
    // Taking the stack away and giving it back means the check does not depend on the row noticing
    // a new quantity in a stack it already holds.
    row->setItem(EntityHandle());
    row->setItem(stack->handle());
    bed.frames(1);
    EXPECT_EQ(row->countText().toUtf8(), "x 3");

    // The handler is called directly with a row point, so no release follows and the drag stays
    // pending until the row closes.
    row->onMousePress(Point{70, 34}, 1, 0);
    WIIBase* image = row->dragImage();
    ASSERT_NE(image, nullptr);
    bed.frames(1);
    EXPECT_EQ(image->item(), stack->handle());
    EXPECT_TRUE(image->countText().isEmpty());
    // The row's stack has three items, yet the image's tool tip has the bare name without the
    // count markup.
    EXPECT_EQ(image->toolTip().toUtf8(), "Rifle");
    EXPECT_EQ(image->width(), 140);

    // The row closes with the button still down. No release will reach it, so closing has to clear
    // the global flag and the manager's drag window itself.
    row->close(halcyx::kExitCancel);
    EXPECT_FALSE(itemDragPending);
    EXPECT_EQ(bed.manager().dragWindow(), nullptr);
}

TEST_F(ItemRowTest, EventsKnowWhenTheirRowOrTargetHasGone)
{
    // A press and a drop, then both windows go before the deferred pass.
    row->onMousePress(Point{10, 10}, 1, 0);
    // These points are in row coordinates: 200,20 is past the threshold, and the release at 225,25
    // is 325,125 on the screen, inside the slot.
    row->onMouseMove(Point{200, 20}, 0);
    row->onMouseRelease(Point{225, 25}, 1, 0); // over the slot
    delete slot;
    slot = nullptr;
    delete row;
    row = nullptr;
    // The events made above are delivered in this frame, after both windows have been deleted.
    bed.frames(1);
    ASSERT_EQ(events.presses.size(), 1u);
    EXPECT_FALSE(events.presses[0].live);
    EXPECT_EQ(events.presses[0].item, stack->handle()) << "the item travels with the event";
    ASSERT_EQ(events.drops.size(), 1u);
    EXPECT_FALSE(events.drops[0].live);
    EXPECT_EQ(events.drops[0].target, nullptr);
    EXPECT_FALSE(itemDragPending);
}

TEST_F(ItemRowTest, CountNameAndToolTip)
{
    struct Case {
        int32_t quantity, nlCount;
        const char* name;
        int32_t count;
        const char* countText;
        const char* toolTip;
    };
    // A count text appears from two upwards, so counts of 1 and 0 leave both text and tool tip
    // bare. In the last case the signs < and ~ of the name are doubled, which keeps a name from
    // being read as markup, while the count's own colour signs stay single.
    const Case cases[] = {
        {1, 0, "Rifle", 1, "", "Rifle"},
        {3, 0, "Rifle", 3, "x 3", "Rifle <Cw>x3<C->"},
        {3, 1, "Rifle", 2, "x 2", "Rifle <Cw>x2<C->"},
        {2, 5, "Rifle", 0, "", "Rifle"},
        {1, 0, "<Cr>Red~", 1, "", "<<Cr>Red~~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.quantity));
        auto* held = static_cast<StackItem*>(world().entities().addEntity(std::make_unique<StackItem>()));
        held->quantity = c.quantity;
        held->nlCount = c.nlCount;
        held->name = WideString(c.name);
        WIIList list{halcyx::EventCallback(), halcyx::EventCallback()};
        EXPECT_TRUE(list.smallIcons());
        EXPECT_EQ(list.width(), 67);
        list.setItem(held->handle());
        // No frame runs in this loop, so the list is refreshed by hand before its texts are read.
        list.refresh();
        EXPECT_EQ(list.count(), c.count);
        EXPECT_EQ(list.countText().toUtf8(), c.countText);
        EXPECT_EQ(list.getToolTip().toUtf8(), c.toolTip);
    }
}

} // namespace
} // namespace ingametest
