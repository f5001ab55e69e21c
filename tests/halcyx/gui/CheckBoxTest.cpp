// Check boxes and group boxes: a click that ends inside flips the state and
// reports it, and inside a group the boxes act as one-of-many choices.
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WImageCheckBox.h"
#include "halcyx/gui/WText.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;
using Check = Recorder::Check;

class CheckBoxes : public Widgets {
protected:
    WCheckBox* box(WWindow* parent, int32_t y, bool checked = false)
    {
        return new WCheckBox(parent, Rect{10, y, 30, y + 20}, EventCallback(&rec, &Recorder::onCheck),
                             WideString("caption"), checked);
    }
};

TEST_F(CheckBoxes, AClickThatEndsInsideFlipsTheState)
{
    WCheckBox* b = box(&bed.manager(), 100);
    EXPECT_EQ("caption", narrow(b->captionLabel()->text()));
    EXPECT_TRUE(b->text().isEmpty());
    b->setCheckSound(WideString("check.wav"));

    // Pressed, dragged off and released outside: nothing changes, the sound has played.
    bed.input().mouseDown(Point{15, 105}).move(Point{200, 200}).mouseUp(Point{200, 200});
    bed.play();
    EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(rec.checks.empty());
    EXPECT_EQ((std::vector<std::string>{"check.wav"}), sounds);

    // A release whose press went elsewhere (a menu entry over the box whose
    // command closed the menu) changes nothing.
    bed.input().mouseUp(Point{15, 105});
    bed.play();
    EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(rec.checks.empty());

    bed.input().click(Point{15, 105}).click(Point{15, 105}, 2);
    bed.play();
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ((std::vector<Check>{{b, true}}), rec.checks);

    // A right release gives up the capture of a left press.
    bed.input().mouseDown(Point{15, 105}).mouseUp(Point{15, 105}, 2);
    bed.play();
    EXPECT_FALSE(b->hasCapture());
    EXPECT_TRUE(b->isChecked());

    // The current state again: nothing at all.
    b->setChecked(true, true);
    bed.frames(1);
    EXPECT_EQ(1u, rec.checks.size());
}

TEST_F(CheckBoxes, GroupKeepsOneBoxSelected)
{
    auto* group = new WGroupBox(&bed.manager(), Rect{100, 100, 300, 300});
    WCheckBox* a = box(group, 10);
    WCheckBox* b = box(group, 40);
    WCheckBox* c = box(group, 70, true);
    EXPECT_EQ(nullptr, group->selected()); // checked at construction is not selected

    bed.input().click(Point{115, 115}).click(Point{115, 145});
    bed.play();
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(b, group->selected());
    EXPECT_EQ((std::vector<Check>{{a, true}, {b, true}}), rec.checks);

    // Clicking the selected box reports false, yet it is checked again when the event arrives.
    rec.checks.clear();
    bool checkedOnArrival = false;
    bed.input().click(Point{115, 145}).then([&] { checkedOnArrival = b->isChecked(); });
    bed.play();
    EXPECT_EQ((std::vector<Check>{{b, false}}), rec.checks);
    EXPECT_TRUE(checkedOnArrival);
    EXPECT_EQ(b, group->selected());

    // With notify the group moves its selection; without, it is not told.
    c->setChecked(false, false);
    c->setChecked(true, true);
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(c, group->selected());
    a->setChecked(true, false);
    EXPECT_TRUE(c->isChecked());
    EXPECT_EQ(c, group->selected());

    // A selected box that goes away is no longer the group's selection.
    c->close(0);
    bed.frames(1);
    EXPECT_EQ(nullptr, group->selected());
    group->selectCheckBox(b);
    EXPECT_TRUE(b->isChecked());
}

TEST_F(CheckBoxes, TickIsDrawnOnlyWhileChecked)
{
    auto log = std::make_shared<DrawLog>();
    bed.display().recordInto(log);
    WCheckBox* b = box(&bed.manager(), 100, true);
    bed.frames(1);
    EXPECT_EQ(4u, log->named("line").size());
    log->ops.clear();
    b->setChecked(false, false);
    bed.frames(1);
    EXPECT_TRUE(log->named("line").empty());
    EXPECT_FALSE(log->ops.empty()); // the box was repainted
    bed.display().recordInto(nullptr);
}

TEST_F(CheckBoxes, PictureBoxWithoutItsPictureTakesNoClicks)
{
    auto* b = new WImageCheckBox(&bed.manager(), Point{100, 100}, EventCallback(&rec, &Recorder::onCheck),
                                 WideString("gui/none/unchecked"), WideString("gui/none/checked"), false);
    EXPECT_EQ(nullptr, b->checkedImage());
    b->setSize(Point{20, 20});
    EXPECT_FALSE(b->hitTest(Point{5, 5}));
    bed.input().click(Point{105, 105});
    bed.play();
    EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(rec.checks.empty());
}

} // namespace
