// List boxes: flowing rows into lines, the scroll range and the rows in
// view, wheel scrolling through scripted input, and selection and
// activation by mouse and by the selection operations.
#include <vector>

#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WScrollBar.h"
#include "halcyx/gui/WScroller.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/image/Image16.h"
#include "halcyx/image/PixelFormat.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;

// Writes down which rows were selected and activated.
class RowRecorder : public EventHandler {
public:
    // The event's source is the row itself, so the tests can compare these entries with the list's
    // own items.
    void onSelect(const WindowEvent& e) { selected.push_back(e.source); }
    void onActivate(const WindowEvent& e) { activated.push_back(e.source); }
    std::vector<WWindow*> selected;
    std::vector<WWindow*> activated;
};

// Gives the tests a list and rows that report to one shared recorder. Since rows_ belongs to the
// fixture, rows of two lists write into the same vectors, and each test begins with empty ones.
class ListBoxes : public Widgets {
protected:
    // A list 200 wide at (100, 100).
    WListBox* list(int32_t height = 100) { return new WListBox(&bed.manager(), Rect{100, 100, 300, 100 + height}); }
    // The rows are made without a parent; setItems hands them to a list, which places them.
    std::vector<WListItem*> rows(int32_t count, Point size)
    {
        std::vector<WListItem*> out;
        for (int32_t i = 0; i < count; ++i)
            out.push_back(new WListItem(size, EventCallback(&rows_, &RowRecorder::onSelect),
                                        EventCallback(&rows_, &RowRecorder::onActivate)));
        return out;
    }
    // The list makes a row its child only while the row overlaps the view, so the parent tells
    // whether it is shown.
    static bool isChild(WListBox* box, WWindow* w) { return w->parent() == box; }

    RowRecorder rows_;
};

TEST_F(ListBoxes, RowsFlowIntoLines)
{
    // Rows get 186 of the list's 200 pixels. A width of 0 means all of it, and a larger one is cut
    // to it. Three tiles of 60 end at 180, so the fourth starts a new line. A height of 0 becomes
    // 94 in a list 100 high.
    struct Case {
        const char* name;
        Point size;
        int32_t count;
        std::vector<Rect> expected;
    } cases[] = {
        {"full width", Point{0, 20}, 2, {{0, 0, 186, 20}, {0, 20, 186, 40}}},
        {"tiles", Point{60, 20}, 4, {{0, 0, 60, 20}, {60, 0, 120, 20}, {120, 0, 180, 20}, {0, 20, 60, 40}}},
        {"too wide is cut", Point{500, 30}, 2, {{0, 0, 186, 30}, {0, 30, 186, 60}}},
        {"auto height", Point{50, 0}, 1, {{0, 0, 50, 94}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WListBox* box = list();
        box->setItems(rows(c.count, c.size));
        ASSERT_EQ(c.expected.size(), box->getItems().size());
        // layoutRect is the place within the whole content, without the scroll offset; rect, used
        // in the scrolling test, has the offset taken off.
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(c.expected[i], box->getItems()[i]->layoutRect()) << "row " << i;
        box->close(kExitCancel);
    }
}

TEST_F(ListBoxes, ScrollRangeBarAndRowsInView)
{
    WListBox* box = list();
    box->setItems(rows(10, Point{0, 20}));
    WScroller* s = box->scrollBar()->scroller();
    // Ten rows of 20 make 200, and with 100 in view the highest position is 200 - 100. One line
    // step is one row.
    EXPECT_EQ(200, s->maximum());
    EXPECT_EQ(20, s->lineStep());
    EXPECT_EQ(100, s->pageSize());
    EXPECT_EQ(100, s->highestPosition());
    EXPECT_TRUE(box->scrollBar()->isVisible());
    EXPECT_TRUE(box->canScroll());

    // Only rows overlapping the view are children; a half-hidden one counts.
    box->scrollTo(150);
    EXPECT_EQ(100, box->getScrollOffset());
    box->scrollTo(-20);
    EXPECT_EQ(0, box->getScrollOffset());
    // The view now covers 30 to 130. Row 1 spans 20 to 40 and row 6 spans 120 to 140, so both are
    // cut but present; row 0 ends at 20 and row 7 starts at 140.
    box->scrollTo(30);
    const auto& items = box->getItems();
    EXPECT_FALSE(isChild(box, items[0]));
    EXPECT_TRUE(isChild(box, items[1]));
    // Laid out at 20, the row is drawn at 20 - 30 = -10.
    EXPECT_EQ((Rect{0, -10, 186, 10}), items[1]->rect());
    EXPECT_TRUE(isChild(box, items[6]));
    EXPECT_FALSE(isChild(box, items[7]));
    bed.frames(1);

    box->scrollToIndex(9);
    EXPECT_EQ(100, box->getScrollOffset());
    box->scrollToIndex(10); // out of range: nothing
    EXPECT_EQ(100, box->getScrollOffset());

    // Four rows need only 80 of the 100 pixels, so the bar disappears and the old offset of 100
    // has to fall back to 0.
    box->setItems(rows(4, Point{0, 20}));
    EXPECT_FALSE(box->scrollBar()->isVisible());
    EXPECT_FALSE(box->canScroll());
    EXPECT_EQ(0, box->getScrollOffset());
}

TEST_F(ListBoxes, WheelScrollsThirtyPixelsPerNotch)
{
    WListBox* box = list();
    box->setItems(rows(10, Point{0, 20}));
    // The steps build on each other. A positive turn at the top stays at 0; from 90 another notch
    // down would reach 120 and stops at 100; half a notch moves 15.
    struct Step {
        float delta;
        int32_t offset;
    } steps[] = {{1.0f, 0}, {-1.0f, 30}, {-2.0f, 90}, {-1.0f, 100}, {1.0f, 70}, {0.5f, 55}};
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << "delta " << st.delta);
        bed.input().wheel(Point{150, 150}, st.delta);
        bed.play();
        EXPECT_EQ(st.offset, box->getScrollOffset());
        // The list and its bar each report a position, and the two must agree after each turn.
        EXPECT_EQ(st.offset, box->scrollBar()->scroller()->position());
    }
}

// A played-back wheel record may hold any 32-bit number of notches: the
// list goes to its end in the wheel's direction.
TEST_F(ListBoxes, FarWheelTurnsScrollToTheEndInTheirDirection)
{
    WListBox* box = list();
    box->setItems(rows(10, Point{0, 20}));
    // Starting in the middle makes a first turn in either direction visible.
    box->scrollTo(50);
    // Thirty pixels for each of 2147483648 notches is about 64 billion, far outside 32 bits. A
    // wrapped product could change its sign and scroll the wrong way. The repeated turn checks
    // that the end holds.
    const struct {
        float delta;
        int32_t offset;
    } steps[] = {
        {-2147483648.0f, 100}, {2147483648.0f, 0}, {-2147483648.0f, 100}, {-2147483648.0f, 100}, {2147483648.0f, 0},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(testing::Message() << "delta " << st.delta);
        bed.input().wheel(Point{150, 150}, st.delta);
        bed.play();
        EXPECT_EQ(st.offset, box->getScrollOffset());
    }
}

TEST_F(ListBoxes, MouseSelectsAndActivatesRows)
{
    WListBox* box = list();
    box->setItems(rows(3, Point{0, 20}));
    const auto& items = box->getItems();
    EXPECT_EQ(-1, box->getSelectedIndex());

    // Any button selects an unselected row, with the sound and the callback.
    bed.input().click(Point{150, 125}, 3);
    bed.play();
    EXPECT_EQ(1, box->getSelectedIndex());
    EXPECT_TRUE(static_cast<WListItem*>(items[1])->isSelected());
    EXPECT_EQ((std::vector<WWindow*>{items[1]}), rows_.selected);
    EXPECT_EQ((std::vector<std::string>{"sound/game/BUTN_Text.wav"}), sounds);

    // Pressing the selected row again selects nothing new; a double click activates.
    bed.input().doubleClick(Point{150, 125}, 2);
    bed.play();
    EXPECT_EQ(1u, rows_.selected.size());
    EXPECT_EQ((std::vector<WWindow*>{items[1]}), rows_.activated);
}

TEST_F(ListBoxes, SelectionOperationsAreSilentAndChecked)
{
    WListBox* box = list();
    WListBox* other = list();
    box->setItems(rows(10, Point{0, 20}));
    other->setItems(rows(2, Point{0, 20}));

    // A row of another list is refused and leaves this list without a selection.
    box->selectItem(other->getItems()[0], false);
    EXPECT_EQ(nullptr, box->getSelectedItem());
    // A null row and indices on either side of the range are ignored, with no change and no
    // failure.
    box->selectItem(nullptr, false);
    box->selectIndex(10, true);
    box->selectIndex(-1, true);
    EXPECT_EQ(-1, box->getSelectedIndex());
    EXPECT_EQ(nullptr, box->itemAt(10));
    EXPECT_EQ(-1, box->indexOf(nullptr));

    // Row 8 spans 160 to 180. An offset of 80 would be enough to show it, but the list goes to its
    // highest one, 100.
    box->selectIndex(8, true);
    EXPECT_EQ(8, box->getSelectedIndex());
    EXPECT_EQ(100, box->getScrollOffset());
    EXPECT_TRUE(rows_.selected.empty());
    EXPECT_TRUE(sounds.empty());

    // With true, clearing the selection also takes the list back to the top.
    box->clearSelection(true);
    EXPECT_EQ(-1, box->getSelectedIndex());
    EXPECT_EQ(0, box->getScrollOffset());

    // New rows drop the selection and return to the top.
    box->selectIndex(9, true);
    box->setItems(rows(10, Point{0, 20}));
    EXPECT_EQ(nullptr, box->getSelectedItem());
    EXPECT_EQ(0, box->getScrollOffset());
    bed.frames(2); // the closed rows are deleted by the manager
}

TEST_F(ListBoxes, StandardRowsDrawIconAndSelectionOutline)
{
    // The 16 by 10 icon uses a 5-6-5 pixel format, and its size decides the rectangle expected
    // below.
    RefPtr<Image16> icon = makeRef<Image16>(PixelFormat(16, 0xF800, 0x07E0, 0x001F), Size{16, 10});
    WListBox* box = list();
    std::vector<WListItem*> items = {
        static_cast<WListItem*>(
            new WStdItem(Point{0, 20}, icon.get(), WideString("a"), EventCallback(), EventCallback(), false)),
        static_cast<WListItem*>(
            new WStdItem(Point{0, 20}, nullptr, WideString("b"), EventCallback(), EventCallback(), false)),
    };
    box->setItems(items);
    box->selectIndex(0, false);

    auto log = std::make_shared<DrawLog>();
    // Recording covers just this one frame, and invalidate makes sure the list is painted in it.
    // Without that an unchanged list could leave the log empty.
    bed.display().recordInto(log);
    box->invalidate();
    bed.frames(1);
    bed.display().recordInto(nullptr);

    // The icon centred at the left: y = (20 - 10 - 2) / 2.
    const auto images = log->named("drawImage");
    ASSERT_EQ(1u, images.size());
    // Logged rectangles are in screen coordinates: the list's corner at 100 plus 2 on the left and
    // 4 from the top.
    EXPECT_EQ((Rect{102, 104, 118, 114}), images[0].rect);
    // Without text, only the selected icon row gets an outline; the bare row draws nothing.
    int32_t outlines = 0;
    // The loop looks at each rectangle, so others may be in the log; the selected row's outline
    // has to appear exactly once and the second row's not at all.
    for (const DrawOp& op : log->named("rect")) {
        EXPECT_NE((Rect{100, 120, 286, 140}), op.rect);
        outlines += op.rect == Rect{100, 100, 286, 120};
    }
    EXPECT_EQ(1, outlines);
}

} // namespace
