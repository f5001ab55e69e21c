// The window tree: links and stacking, adding and removing children with
// their focus and hover, deletion, look-ups, geometry and invalidation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/window/AreaCompare.h"
#include "tests/support/window/WindowTestBed.h"

namespace {

using namespace halcyx;
using namespace windowtest;

// Names of the direct children from the bottom of the stack to the top, since the sibling list
// runs in that order. Each child is cast to ProbeWindow without a check, so the parent passed in
// may hold no other kind of window. If the two directions differ, the test fails here but still
// gets the forward order back.
std::vector<std::string> childNames(const WWindow& w)
{
    std::vector<std::string> names;
    for (WWindow* c = w.firstChild(); c; c = c->nextSibling())
        names.push_back(static_cast<ProbeWindow*>(c)->name);
    // The backward links must tell the same order.
    std::vector<std::string> backward;
    for (WWindow* c = w.lastChild(); c; c = c->prevSibling())
        backward.insert(backward.begin(), static_cast<ProbeWindow*>(c)->name);
    EXPECT_EQ(names, backward);
    return names;
}

using Names = std::vector<std::string>;

TEST(WindowTree, StackingOrderAddRemoveAndRestack)
{
    // Declared before the root so that it is destroyed after it: the probes write a line when they
    // are deleted, and those still in the tree go with the root.
    Journal journal;
    WWindow root(nullptr, Rect{0, 0, 500, 500});
    auto* a = new ProbeWindow(&root, Rect{0, 0, 10, 10}, "a", &journal);
    auto* b = new ProbeWindow(&root, Rect{0, 0, 10, 10}, "b", &journal);
    auto* c = new ProbeWindow(nullptr, Rect{0, 0, 10, 10}, "c", &journal);
    // The second argument puts the child at the bottom of the stack, before a and b. Without it a
    // new child goes on top, and null is ignored.
    root.addChild(c, true);
    EXPECT_EQ((Names{"c", "a", "b"}), childNames(root));
    root.addChild(nullptr);
    EXPECT_EQ((Names{"c", "a", "b"}), childNames(root));

    c->bringToFront();
    EXPECT_EQ((Names{"a", "b", "c"}), childNames(root));
    c->sendToBack();
    EXPECT_EQ((Names{"c", "a", "b"}), childNames(root));

    // Adding a child that has a parent takes it from there first.
    b->addChild(a);
    EXPECT_EQ((Names{"c", "b"}), childNames(root));
    EXPECT_EQ((Names{"a"}), childNames(*b));
    EXPECT_TRUE(a->isDescendantOf(&root));
    EXPECT_TRUE(root.hasDescendant(a));
    // containsWindow counts the window itself, whereas isChild below accepts direct children only:
    // a is now a grandchild of the root, so the root denies it and b confirms it.
    EXPECT_TRUE(root.containsWindow(&root));
    EXPECT_FALSE(root.isChild(a));
    EXPECT_TRUE(b->isChild(a));
    EXPECT_TRUE(a->hasParent(b));
    EXPECT_EQ(&root, a->getRoot());

    // Deleting a window deletes its subtree and leaves the parent's links whole.
    delete b;
    EXPECT_TRUE(journal.has("delete a"));
    EXPECT_EQ((Names{"c"}), childNames(root));
    // With one child left, both end links have to name it. A stale last link would still point at
    // the deleted b.
    EXPECT_EQ(root.firstChild(), root.lastChild());
}

TEST(WindowTree, RemovingFocusAndHoverChildren)
{
    WindowTestBed bed;
    auto* panel = new ProbeWindow(&bed.manager(), Rect{0, 0, 400, 400}, "panel", &bed.journal);
    auto* field = new ProbeWindow(panel, Rect{10, 10, 50, 50}, "field", &bed.journal);
    auto* hovered = new ProbeWindow(panel, Rect{100, 100, 200, 200}, "hovered", &bed.journal);
    // The press at (20, 20) gives the field the focus, and the move to (150, 150) then shifts the
    // hover alone. The panel so has two different children to lose, one for each removal below.
    bed.input().mouseDown(Point{20, 20}).move(Point{150, 150});
    bed.play();
    ASSERT_EQ(field, panel->focusChild());
    ASSERT_EQ(hovered, panel->hoverChild());
    bed.journal.clear();

    panel->removeChild(field);
    EXPECT_EQ(nullptr, panel->focusChild());
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(bed.journal.has("focus- field"));
    // The press had left (10, 10) here. Removal resets the point, while a mere leave keeps the
    // last one, as the hover test of the routing shows.
    EXPECT_EQ((Point{-1, -1}), field->mousePos());

    panel->removeChild(hovered);
    EXPECT_EQ(nullptr, panel->hoverChild());
    EXPECT_TRUE(bed.journal.has("leave hovered"));
    EXPECT_FALSE(hovered->isMouseInside());
    // Outside the tree but still knowing the manager, as a removed child does.
    EXPECT_EQ(&bed.manager(), hovered->manager());
    // removeChild only unlinks and does not delete, so the test owns both windows from then on.
    // They must go before the bed, whose journal they write to.
    delete field;
    delete hovered;
}

TEST(WindowTree, LookUps)
{
    WWindow root(nullptr, Rect{0, 0, 300, 300});
    auto* lower = new WWindow(&root, Rect{10, 10, 110, 110});
    auto* upper = new WWindow(&root, Rect{50, 50, 150, 150});
    auto* inner = new WWindow(upper, Rect{5, 5, 20, 20});
    auto* hidden = new WWindow(&root, Rect{0, 0, 300, 300});
    hidden->hide();
    lower->setId(7);
    upper->setId(7);
    inner->setId(9);

    // Two children share the id 7, and the first in stacking order, the lower one, is found. The
    // search does not go below the direct children, so id 9 inside upper gives null.
    EXPECT_EQ(lower, root.findChild(7));
    EXPECT_EQ(nullptr, root.findChild(9));
    EXPECT_EQ(upper, root.childAt(Point{60, 60})); // the top-most of two
    EXPECT_EQ(lower, root.childAt(Point{20, 20}));
    EXPECT_EQ(nullptr, root.childAt(Point{200, 200})); // only the hidden one is there
    // Each level turns the point into the child's own coordinates: (56, 56) is (6, 6) in upper,
    // which lies inside inner's 5 to 20.
    EXPECT_EQ(inner, root.deepestChildAt(Point{56, 56}));
    // The right edge is exclusive, so 299 is the last column inside a root 300 wide. No visible
    // child covers it and the root itself is the answer.
    EXPECT_EQ(&root, root.deepestChildAt(Point{299, 0}));
    EXPECT_EQ((Point{55, 55}), inner->getScreenPosition());
    EXPECT_EQ((Point{0, 0}), root.getScreenPosition());

    // Mouse-transparent windows are still found.
    upper->setMouseTransparent(true);
    EXPECT_EQ(inner, root.deepestChildAt(Point{56, 56}));

    // An empty window accepts no point.
    WWindow empty(nullptr);
    EXPECT_FALSE(empty.hitTest(Point{0, 0}));
}

// One layout to check. The points in childSizes are widths and heights, and places holds the
// expected top-left corner of the child with the same index, so both lists need the same length.
struct ArrangeCase {
    const char* name;
    bool horizontal;
    Point parentSize;
    std::vector<Point> childSizes;
    std::vector<Point> places;
};

TEST(WindowGeometry, ArrangeChildren)
{
    // Horizontally, a child that would pass the right edge starts a new row below the tallest of
    // the last one: 40 + 40 + 40 is over 100, so the third goes to (0, 20). An exact fit of 50 +
    // 50 stays in the row. Vertically, a child that would just reach the bottom already starts a
    // new column: 50 + 50 moves the second to x = 30, the width of the first, while 30 + 30 + 30
    // stays in one column.
    const ArrangeCase cases[] = {
        {"three 40 wide in 100", true, {100, 100}, {{40, 10}, {40, 20}, {40, 10}}, {{0, 0}, {40, 0}, {0, 20}}},
        {"two 50 wide fit exactly", true, {100, 100}, {{50, 10}, {50, 10}}, {{0, 0}, {50, 0}}},
        {"wider than the window", true, {100, 100}, {{30, 10}, {150, 5}, {10, 10}}, {{0, 0}, {0, 10}, {0, 15}}},
        {"two 50 high reach the bottom", false, {100, 100}, {{30, 50}, {20, 50}}, {{0, 0}, {30, 0}}},
        {"three 30 high", false, {100, 100}, {{10, 30}, {25, 30}, {10, 30}}, {{0, 0}, {0, 30}, {0, 60}}},
    };
    for (const ArrangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        WWindow parent(nullptr, Rect{0, 0, c.parentSize.x, c.parentSize.y});
        std::vector<WWindow*> children;
        // The children start at (7, 9), a place none of the cases expects, so a child that was not
        // moved shows up. Their size must come through unchanged.
        for (const Point& s : c.childSizes)
            children.push_back(new WWindow(&parent, Rect{7, 9, 7 + s.x, 9 + s.y}));
        children[0]->hide(); // hidden children take part
        if (c.horizontal)
            parent.arrangeChildrenHorizontally();
        else
            parent.arrangeChildrenVertically();
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.places[i], children[i]->topLeft());
            EXPECT_EQ(c.childSizes[i], (Point{children[i]->width(), children[i]->height()}));
        }
    }
}

TEST(WindowGeometry, CentreClampAndFit)
{
    WWindow parent(nullptr, Rect{0, 0, 200, 100});
    // Half of the space left over, cut to a whole number: (200 - 101) / 2 gives 49. A child wider
    // than the parent sticks out evenly, (200 - 300) / 2 = -50. The start position plays no part,
    // as the last case is 195 by 95 and lands on (2, 2).
    struct {
        Rect rect;
        Point centred;
    } centres[] = {{{0, 0, 101, 10}, {49, 45}}, {{0, 0, 300, 10}, {-50, 45}}, {{5, 5, 200, 100}, {2, 2}}};
    for (const auto& c : centres) {
        // A child on the stack is fine here because its destructor unlinks it from the parent at
        // the end of each round, before the parent could delete it.
        WWindow w(&parent, c.rect);
        w.centerInParent();
        EXPECT_EQ(c.centred, w.topLeft());
    }

    WWindow screen(nullptr, Rect{0, 0, 800, 600});
    // Clamping moves the window and keeps its size: the first case is 50 by 50 and its bottom goes
    // from 750 to 600. A window larger than the parent, 900 by 800 here, is set to the top left
    // corner and overlaps at the right and bottom.
    struct {
        Rect rect;
        Rect clamped;
    } clamps[] = {{{-10, 700, 40, 750}, {0, 550, 50, 600}},
                  {{790, -5, 840, 45}, {750, 0, 800, 50}},
                  {{100, 100, 1000, 900}, {0, 0, 900, 800}},
                  {{10, 10, 20, 20}, {10, 10, 20, 20}}};
    for (const auto& c : clamps) {
        WWindow w(&screen, c.rect);
        w.clampToParent();
        EXPECT_EQ(c.clamped, w.rect());
    }
    // Without a parent there is nothing to measure against, so both calls leave the rectangle
    // alone.
    WWindow orphan(nullptr, Rect{-5, -5, 5, 5});
    orphan.clampToParent();
    orphan.centerInParent();
    EXPECT_EQ((Rect{-5, -5, 5, 5}), orphan.rect());

    // The corner (3, 4) stays and only the size follows the children's furthest right and bottom
    // edges. The hidden child gives 50 and the other 40, so the box ends at (53, 44). The negative
    // left edge does not shift it.
    WWindow box(nullptr, Rect{3, 4, 5, 6});
    new WWindow(&box, Rect{10, 20, 30, 40});
    (new WWindow(&box, Rect{-10, 5, 50, 15}))->hide();
    box.fitToChildren();
    EXPECT_EQ((Rect{3, 4, 53, 44}), box.rect());
}

TEST(WindowGeometry, MoveAndResizeHooksAndRepaint)
{
    WindowTestBed bed;
    // Frames are played before the changes so that the dirty region starts out empty and holds
    // only what the calls below mark.
    bed.frames(1);
    auto* below = new ProbeWindow(&bed.manager(), Rect{0, 0, 400, 400}, "below", &bed.journal);
    auto* mover = new ProbeWindow(&bed.manager(), Rect{100, 100, 200, 150}, "mover", &bed.journal);
    bed.frames(1);
    bed.journal.clear();

    mover->moveTo(Point{100, 100}); // already there
    mover->setX(300);
    mover->setSize(Point{60, 70});
    mover->setRect(Rect{0, 10, 20, 40});
    // The move hook gets the offset, not the new place, and setRect reports its move before its
    // resize: from (300, 100) to (0, 10) is -300,-90. The same order shows in the dirty region
    // below, where the window is marked at its new place with the old size of 60 by 70, giving {0,
    // 10, 60, 80}, before it shrinks to 20 by 30.
    const std::vector<std::string> expected = {"moved mover 200,0", "resize mover 60,70", "moved mover -300,-90",
                                               "resize mover 20,30"};
    EXPECT_EQ(expected, bed.journal.lines);
    // The old area of a move is repainted by the windows below.
    EXPECT_TRUE(sameArea(rectsOf(bed.manager().dirtyRegion()),
                         {{100, 100, 200, 150}, {300, 100, 400, 150}, {300, 150, 360, 170}, {0, 10, 60, 80}}))
        << describe(rectsOf(bed.manager().dirtyRegion()));
    EXPECT_EQ((Rect{0, 10, 20, 40}), mover->rect());
    (void)below;
}

TEST(WindowState, TextColourAndVisibilityChanges)
{
    WindowTestBed bed;
    auto* w = new ProbeWindow(&bed.manager(), Rect{10, 20, 110, 70}, "w", &bed.journal);
    bed.frames(1);

    w->setText(WideString("caption"));
    w->setText(WideString("caption"));
    // An equal text counts as no change, whether built anew or copied from the window, so three
    // calls leave one journal line.
    const WideString same = w->text();
    w->setText(same);
    EXPECT_EQ(1u, bed.journal.startingWith("text").size());

    w->setColor(ColorVector(1.0f, 1.0f, 1.0f)); // the start colour
    EXPECT_TRUE(bed.manager().dirtyRegion().isEmpty());
    w->setColor(ColorVector(1.0f, 0.5f, 1.0f));
    EXPECT_TRUE(sameArea(rectsOf(bed.manager().dirtyRegion()), {{10, 20, 110, 70}}));
    bed.frames(1);

    // Showing a window that is already visible calls no hook and marks nothing.
    w->show();
    EXPECT_FALSE(bed.journal.has("show w"));
    EXPECT_TRUE(bed.manager().dirtyRegion().isEmpty());
    // Hiding marks the area while the window is still visible.
    w->hide();
    EXPECT_TRUE(bed.journal.has("hide w"));
    EXPECT_TRUE(sameArea(rectsOf(bed.manager().dirtyRegion()), {{10, 20, 110, 70}}));
    bed.frames(1);
    // A hidden window marks nothing.
    w->invalidate();
    EXPECT_TRUE(bed.manager().dirtyRegion().isEmpty());
}

TEST(WindowState, InvalidationIsCutToTheWindowAndMovedToTheScreen)
{
    WindowTestBed bed(300, 200);
    bed.frames(1);
    auto* outer = new WWindow(&bed.manager(), Rect{200, 100, 400, 300});
    auto* inner = new WWindow(outer, Rect{10, 20, 60, 70});
    bed.frames(1);

    // The first rectangle is cut to (0, 0, 10, 10) and the second at inner's width of 50 to (40,
    // 40, 50, 45). Inner's screen position, 200 + 10 and 100 + 20, is then added, which gives the
    // two areas expected below.
    Region area;
    area.addRect(Rect{-5, -5, 10, 10});
    area.addRect(Rect{40, 40, 100, 45});
    inner->invalidateArea(area);
    EXPECT_TRUE(sameArea(rectsOf(bed.manager().dirtyRegion()), {{210, 120, 220, 130}, {250, 160, 260, 165}}));
    bed.frames(1);
    // The screen ends at (300, 200).
    outer->invalidate();
    EXPECT_TRUE(sameArea(rectsOf(bed.manager().dirtyRegion()), {{200, 100, 300, 200}}));

    // A window outside any tree marks nothing.
    WWindow loose(nullptr, Rect{0, 0, 50, 50});
    bed.frames(1);
    loose.invalidate();
    EXPECT_TRUE(bed.manager().dirtyRegion().isEmpty());
}

TEST(WindowState, DeletingTheCaptureWindowReleasesTheCapture)
{
    WindowTestBed bed;
    auto* holder = new ProbeWindow(&bed.manager(), Rect{0, 0, 50, 50}, "holder", &bed.journal);
    holder->captureMouse();
    ASSERT_EQ(holder, bed.manager().captureWindow());
    // The manager holds a plain pointer to the capturing window, so the deletion has to clear it
    // or the next mouse event would go to freed memory.
    delete holder;
    EXPECT_EQ(nullptr, bed.manager().captureWindow());
}

TEST(WindowState, CloseWithoutManagerDeletesAtOnce)
{
    Journal journal;
    WWindow root(nullptr, Rect{0, 0, 100, 100});
    auto* w = new ProbeWindow(&root, Rect{0, 0, 10, 10}, "w", &journal);
    // The close hook runs first and the deletion follows inside the same call. The pointer w is
    // dead afterwards, so only the journal and the root are looked at.
    w->close(kExitOk);
    EXPECT_EQ((std::vector<std::string>{"close w 4", "delete w"}), journal.lines);
    EXPECT_EQ(nullptr, root.firstChild());
}

} // namespace
