// The property bar: rows and groups built from records, folding by name, by
// position and by the collapse flag, stacking and scrolling, the Tab walk
// between number and text rows, pushing values back into rows, and change
// events that survive (or are dropped by) a rebuild of the rows.
#include <gtest/gtest.h>

#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFloatBox.h"
#include "halcyx/gui/WFrameWindow.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WPopupFrame.h"
#include "halcyx/gui/WPullDownList.h"
#include "tests/common/ThemedControlsKit.h"

namespace {

using namespace themedtest;
using kyv::ToolBarParam;
using kyv::ToolBarParamChangedEvent;
using kyv::WToolBar;

constexpr uint8_t kTabKey = 9;

ToolBarParam record(int32_t kind, const char* name)
{
    ToolBarParam p;
    p.setHeader(kind, WideString(name), WideString());
    return p;
}

// Keeps copies of the change events it receives.
class BarOwner : public EventHandler {
public:
    void onChange(const ToolBarParamChangedEvent& e) { events.push_back(e); }
    std::vector<ToolBarParamChangedEvent> events;
};

class ToolBarTest : public ThemedFixture {
protected:
    WToolBar* makeBar(int32_t height = 400, bool compact = false)
    {
        bar = new WToolBar(screen, Rect{10, 10, 260, 10 + height}, EventCallback(&owner, &BarOwner::onChange), compact);
        return bar;
    }
    WPopupFrame* group(int32_t row) { return dynamic_cast<WPopupFrame*>(bar->rowControl(row)); }
    // The group frame a row's control sits in.
    WPopupFrame* groupOf(int32_t row) { return dynamic_cast<WPopupFrame*>(bar->rowControl(row)->parent()->parent()); }
    // Three titled groups of two integer rows each.
    std::vector<ToolBarParam> threeGroups()
    {
        std::vector<ToolBarParam> list;
        for (const char* g : {"Alpha", "Beta", "Gamma"}) {
            list.push_back(record(1, g));
            list.push_back(record(4, "a"));
            list.push_back(record(4, "b"));
        }
        return list;
    }

    BarOwner owner;
    WToolBar* bar = nullptr;
};

TEST_F(ToolBarTest, EmptyBarHoldsOnlyThePlaceholder)
{
    makeBar();
    bar->setParams({}, false);
    EXPECT_EQ(bar->placeholder(), bar->firstChild());
    EXPECT_EQ(nullptr, bar->placeholder()->nextSibling());
    EXPECT_EQ(4, bar->contentHeight());
    EXPECT_EQ(0, bar->maxScroll());
    bar->scrollTo(50);
    EXPECT_EQ(0, bar->scrollPosition());
}

TEST_F(ToolBarTest, UntitledGroupsIndentAndCodeZeroKeepsIndices)
{
    makeBar();
    std::vector<ToolBarParam> list{record(4, "Count"), record(0, ""), record(1, "Body"), record(3, "Mass"),
                                   record(14, "Fixed"), record(5, "Note"), record(99, "Odd"), record(7, "Only")};
    list[0].setInt(42);
    list[3].setFloat(2.5f);
    list[5].text = WideString("hello");
    bar->setParams(list, false);

    ASSERT_EQ(8, bar->rowCount());
    // Rows before any header: an untitled group 30 pixels in, up to 3 before the right edge.
    auto* count = dynamic_cast<WIntBox*>(bar->rowControl(0));
    ASSERT_NE(nullptr, count);
    EXPECT_EQ(42, count->getValue());
    EXPECT_EQ(30, groupOf(0)->rect().left);
    EXPECT_EQ(bar->width() - 3, groupOf(0)->rect().right);
    EXPECT_EQ(0, groupOf(0)->collapseButton()->text().length());
    EXPECT_EQ(4, groupOf(0)->rect().top); // below the placeholder
    // Code 0 has no control but keeps its index.
    EXPECT_EQ(nullptr, bar->rowControl(1));
    EXPECT_EQ(3, bar->findRow(bar->rowControl(3)));
    // A titled group spans the bar; its rows sit in its client area at the control column.
    ASSERT_NE(nullptr, group(2));
    EXPECT_EQ(0, group(2)->rect().left);
    EXPECT_EQ(group(2), groupOf(3));
    EXPECT_EQ(120, bar->rowControl(3)->rect().left);
    EXPECT_EQ(3, bar->rowControl(3)->rect().top);
    EXPECT_EQ(17 + 3 + 14 + 2 + 2, group(2)->height());
    EXPECT_EQ(2.5f, dynamic_cast<WFloatBox*>(bar->rowControl(3))->getValue());
    // Rows after a fixed header start an untitled group of their own below it.
    ASSERT_NE(nullptr, group(4));
    EXPECT_TRUE(group(4)->isCaptionOnly());
    EXPECT_NE(group(4), groupOf(5));
    EXPECT_EQ(30, groupOf(5)->rect().left);
    EXPECT_GT(groupOf(5)->rect().top, group(4)->rect().top);
    auto* note = dynamic_cast<WEditBox*>(bar->rowControl(5));
    ASSERT_NE(nullptr, note);
    EXPECT_EQ("hello", narrow(note->text()));
    EXPECT_EQ(groupOf(5)->innerFrame()->width() - 120 - 3, note->width());
    // Unknown codes and code 7 are labels only, each on a line of its own.
    EXPECT_EQ(nullptr, bar->rowControl(6));
    EXPECT_EQ(nullptr, bar->rowControl(7));
    EXPECT_EQ(3 + 3 * (2 + 14), groupOf(5)->innerFrame()->height());
}

TEST_F(ToolBarTest, CompactPutsTheControlBelowItsLabel)
{
    makeBar(400, true);
    bar->setParams({record(4, "A"), record(4, "B")}, false);
    const Rect a = bar->rowControl(0)->rect();
    EXPECT_EQ(40, a.left);
    EXPECT_EQ(3 + 15, a.top);
    EXPECT_EQ(a.bottom + 2, bar->rowControl(1)->rect().top - 15);
}

TEST_F(ToolBarTest, FoldingByCollapseFlagByNameAndByPosition)
{
    makeBar();
    // A titled group directly followed by another header is folded too.
    std::vector<ToolBarParam> list = threeGroups();
    list.insert(list.begin() + 3, record(1, "Empty"));
    bar->setParams(list, true);
    std::vector<WideString> open;
    bar->getExpandedGroups(open);
    EXPECT_TRUE(open.empty());
    std::vector<uint8_t> states;
    bar->getGroupStates(states);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), states);
    EXPECT_EQ(17, group(0)->height());

    bar->expandGroups({WideString("Gamma"), WideString("Nowhere"), WideString("alpha")});
    bar->getExpandedGroups(open);
    ASSERT_EQ(1u, open.size());
    EXPECT_EQ("Gamma", narrow(open[0]));

    // By position: flags beyond the groups are ignored, groups beyond the flags keep their state.
    bar->setGroupStates({1, 0, 1});
    bar->getGroupStates(states);
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 1, 1}), states);
    bar->setGroupStates({0, 1, 0, 0, 1, 1});
    bar->getGroupStates(states);
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 0, 0}), states);

    // Without the flag every group is open; a restack followed each fold.
    bar->setParams(threeGroups(), false);
    bar->getGroupStates(states);
    EXPECT_EQ((std::vector<uint8_t>{1, 1, 1}), states);
    group(0)->collapse();
    EXPECT_EQ(group(0)->rect().bottom + 2, group(3)->rect().top);
}

TEST_F(ToolBarTest, ScrollStaysWithinBoundsWheelMovesSixtyAndDragFollows)
{
    makeBar(100);
    std::vector<ToolBarParam> list;
    for (int i = 0; i < 20; ++i)
        list.push_back(record(4, "n"));
    bar->setParams(list, false);
    ASSERT_GT(bar->maxScroll(), 200);
    EXPECT_EQ(bar->contentHeight() - 100, bar->maxScroll());

    // Wheel: -1 shows later rows by 60, +1 earlier ones, never below 0.
    const Point inside{20, 20};
    bed.input().wheel(inside, -1.0f);
    bed.play();
    EXPECT_EQ(60, bar->scrollPosition());
    EXPECT_EQ(4 - 60, groupOf(0)->rect().top);
    bed.input().wheel(inside, 2.0f);
    bed.play();
    EXPECT_EQ(0, bar->scrollPosition());

    // Dragging the background up by 10 scrolls the rows up by 10 (a label is background too).
    bed.input().mouseDown(Point{15, 50}).move(Point{15, 45}).move(Point{15, 40}).mouseUp(Point{15, 40});
    bed.play();
    EXPECT_EQ(10, bar->scrollPosition());
    EXPECT_FALSE(bar->hasCapture());

    // Folding the group shrinks the content: the position comes back within the new maximum.
    bar->scrollTo(100000);
    EXPECT_EQ(bar->maxScroll(), bar->scrollPosition());
    groupOf(0)->collapse();
    EXPECT_EQ(0, bar->maxScroll());
    EXPECT_EQ(0, bar->scrollPosition());
    // Content shorter than the window: the wheel moves nothing.
    bed.input().wheel(inside, -1.0f);
    bed.play();
    EXPECT_EQ(0, bar->scrollPosition());
}

TEST_F(ToolBarTest, TabMovesOnToTheNextEditBoxOnly)
{
    makeBar();
    struct Case {
        std::vector<int32_t> kinds;
        int32_t from;
        int32_t expectActive; // -1: none
    };
    const Case cases[] = {
        {{4, 3}, 0, 1},  // integer to float
        {{3, 5}, 0, 1},  // float to text
        {{5, 4}, 0, 1},  // text to integer
        {{4, 2}, 0, -1}, // next row a check box
        {{2, 4}, 1, -1}, // last row
        {{4, 0, 4}, 0, -1}, // next row has no control
    };
    for (const Case& c : cases) {
        std::vector<ToolBarParam> list;
        for (int32_t k : c.kinds)
            list.push_back(record(k, "r"));
        bar->setParams(list, false);
        auto* from = dynamic_cast<WEditBox*>(bar->rowControl(c.from));
        ASSERT_NE(nullptr, from);
        bed.input().then([from] { from->beginEdit(); }).key(kTabKey);
        bed.play(2);
        for (int32_t i = 0; i < bar->rowCount(); ++i) {
            auto* box = dynamic_cast<WEditBox*>(bar->rowControl(i));
            if (box) {
                EXPECT_EQ(i == c.expectActive, box->isActive()) << "from " << c.from << " row " << i;
            }
        }
        if (auto* active = c.expectActive >= 0 ? dynamic_cast<WEditBox*>(bar->rowControl(c.expectActive)) : nullptr) {
            EXPECT_EQ(static_cast<int32_t>(active->text().length()), active->caret());
            active->endEdit();
        }
    }
}

TEST_F(ToolBarTest, UpdateParamValueShowsOnlyRecordsOfTheRowsKind)
{
    makeBar();
    ToolBarParam choice;
    choice.setChoice(WideString("Mode"), WideString(), WideString("b"), 0,
                     {WideString("a"), WideString("b"), WideString("c")});
    bar->setParams({record(4, "n"), record(2, "c"), choice, record(5, "t")}, false);
    auto* box = dynamic_cast<WIntBox*>(bar->rowControl(0));
    auto* check = dynamic_cast<WCheckBox*>(bar->rowControl(1));
    auto* list = dynamic_cast<WPullDownList*>(bar->rowControl(2));
    ASSERT_TRUE(box && check && list);
    EXPECT_EQ("b", narrow(list->getSelectedText()));

    ToolBarParam other = record(3, "n");
    other.setFloat(9.0f);
    bar->updateParamValue(0, other); // another kind: ignored
    EXPECT_EQ(0, box->getValue());
    ToolBarParam seven = record(4, "n");
    seven.setInt(7);
    bar->updateParamValue(-1, seven);
    bar->updateParamValue(4, seven);
    EXPECT_EQ(0, box->getValue());
    bar->updateParamValue(0, seven);
    EXPECT_EQ(7, box->getValue());
    EXPECT_EQ(0, bar->rows()[0].intValue()); // the bar's record waits for the control's next change

    ToolBarParam on = record(2, "c");
    on.setBool(true);
    bar->updateParamValue(1, on);
    EXPECT_TRUE(check->isChecked());
    ToolBarParam pick = choice;
    pick.choice = WideString("c");
    bar->updateParamValue(2, pick);
    EXPECT_EQ("c", narrow(list->getSelectedText()));
    ToolBarParam text = record(5, "t");
    text.text = WideString("new");
    bar->updateParamValue(3, text);
    EXPECT_EQ("new", narrow(bar->rowControl(3)->text()));
    bed.frames(2);
    EXPECT_TRUE(owner.events.empty()); // no change was reported
}

TEST_F(ToolBarTest, AChangeReportsACopyOfTheRowDeferred)
{
    makeBar();
    bar->setParams({record(1, "G"), record(2, "Flag")}, false);
    auto* check = dynamic_cast<WCheckBox*>(bar->rowControl(1));
    ASSERT_NE(nullptr, check);
    check->setChecked(true, true);
    EXPECT_TRUE(owner.events.empty()); // deferred
    bed.frames(2);
    ASSERT_EQ(1u, owner.events.size());
    const ToolBarParamChangedEvent& e = owner.events[0];
    EXPECT_EQ(1, e.index);
    EXPECT_EQ(check, e.source);
    EXPECT_TRUE(e.param.boolValue());
    EXPECT_EQ("Flag", narrow(e.param.name));
    EXPECT_EQ(bar->rebuildCount(), e.rebuild);
    EXPECT_TRUE(bar->rows()[1].boolValue());
}

TEST_F(ToolBarTest, ARebuildWhileAChangeWaitsDropsTheChange)
{
    makeBar();
    bar->setParams({record(2, "Flag"), record(5, "Text")}, false);
    const uint32_t before = bar->rebuildCount();
    // The notification of the control and the bar's own event both wait when the rows go.
    dynamic_cast<WCheckBox*>(bar->rowControl(0))->setChecked(true, true);
    bar->setParams({record(5, "Other"), record(2, "Flag")}, false);
    EXPECT_EQ(before + 1, bar->rebuildCount());
    bed.frames(3);
    EXPECT_TRUE(owner.events.empty());
    EXPECT_FALSE(bar->rows()[1].boolValue());

    // A change of the new rows still arrives, and the bar may be rebuilt from the owner's handler.
    dynamic_cast<WCheckBox*>(bar->rowControl(1))->setChecked(true, true);
    bed.frames(2);
    ASSERT_EQ(1u, owner.events.size());
    EXPECT_EQ(1, owner.events[0].index);
    bar->setParams({}, false);
    bed.frames(2);
    EXPECT_EQ(1u, owner.events.size());
}

} // namespace
