// The percentage colour scale and the accuracy pop-up: a choice sends one
// order with its value and closes; any other press only closes.
#include <gtest/gtest.h>

#include <vector>

#include "game/gui/ingame/AccuracyColor.h"
#include "game/gui/ingame/WAccuracy.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

// Each band begins at its own threshold: 32 is still red and 33 is already orange. Values outside
// 0 to 100 take the nearest end's colour, so -5 is red and 250 looks like 100.
TEST(AccuracyColor, BandsChangeAt33_66And95)
{
    const halcyx::Color32 red = halcyx::Color32::rgb(248, 0, 0, 255);
    const halcyx::Color32 orange = halcyx::Color32::rgb(248, 118, 0, 255);
    const halcyx::Color32 gold = halcyx::Color32::rgb(220, 182, 0, 255);
    const halcyx::Color32 high = halcyx::Color32::rgb(192, 212, 0, 255);
    struct Case {
        int32_t percentage;
        halcyx::Color32 colour;
    };
    const Case cases[] = {{-5, red},  {0, red},   {32, red},  {33, orange}, {65, orange},
                          {66, gold}, {94, gold}, {95, high}, {100, high},  {250, high}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        const halcyx::Color32 got = kyv::accuracyColor(c.percentage);
        EXPECT_EQ(got.r, c.colour.r);
        EXPECT_EQ(got.g, c.colour.g);
        EXPECT_EQ(got.b, c.colour.b);
        EXPECT_EQ(got.a, 255);
    }
}

// Orders arrive through the pop-up's callback, which refers to this fixture, so the pop-up must
// not send after the fixture is gone.
class AccuracyPopupTest : public InGameFixture {
protected:
    // Returns a plain pointer. A test that closes the pop-up leaves its removal to the following
    // frames and must not delete it as well.
    kyv::WAccuracy* makePopup()
    {
        return new kyv::WAccuracy(&bed.manager(), nullptr, halcyx::Point{100, 200},
                                  [this](int32_t value) { orders.push_back(value); });
    }
    std::vector<int32_t> orders;
};

TEST_F(AccuracyPopupTest, ChoicesCarryTheirValuesAndColours)
{
    kyv::WAccuracy* popup = makePopup();
    EXPECT_EQ(popup->topLeft(), (halcyx::Point{100, 200}));
    const char* captions[] = {"95%", "66%", "33%", "1%"};
    for (size_t row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        halcyx::WButton* button = popup->choice(row);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toUtf8(), captions[row]);
        EXPECT_EQ(button->id(), kyv::WAccuracy::kChoices[row]);
        // Rows are 13 high and start 14 apart, leaving a gap of 1: row 0 spans 10 to 23 and row 3
        // spans 52 to 65.
        const int32_t top = 10 + 14 * static_cast<int32_t>(row);
        EXPECT_EQ(button->rect(), (halcyx::Rect{6, top, 38, top + 13}));
    }
    // Nothing closed this pop-up, so the test has to delete it itself.
    delete popup;
}

// Row 2 is the 33% choice. Its value travels only through the callback; the exit code is the
// cancel code even after a choice.
TEST_F(AccuracyPopupTest, ChoosingSendsOneOrderThenCloses)
{
    kyv::WAccuracy* popup = makePopup();
    popup->onChoice(halcyx::ButtonPressEvent(popup->choice(2), halcyx::Point{1, 1}));
    EXPECT_EQ(orders, (std::vector<int32_t>{33}));
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(popup->exitCode(), halcyx::kExitCancel);
    bed.frames(1);
    EXPECT_EQ(orders.size(), 1u) << "the closed pop-up sends nothing more";
}

TEST_F(AccuracyPopupTest, APressElsewhereOnlyCloses)
{
    kyv::WAccuracy* popup = makePopup();
    // The point lies outside the pop-up, yet the press is still answered with 1, as handled.
    EXPECT_EQ(popup->onMousePress(halcyx::Point{-50, 400}, 1, 0), 1);
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(popup->exitCode(), halcyx::kExitCancel);
    EXPECT_TRUE(orders.empty());
    bed.frames(1);
}

// Real presses go through the manager here, unlike the direct calls above. The pop-up must pass a
// press on its buttons along and still close on one far away.
TEST_F(AccuracyPopupTest, ThroughTheMouseAChoiceStillReachesItsButtonWhileThePopupHoldsTheMouse)
{
    struct Case {
        halcyx::Point at; // screen point of the press
        std::vector<int32_t> orders;
    };
    // The pop-up at (100, 200): the 33% row spans (106, 238)-(138, 251).
    const Case cases[] = {{{120, 244}, {33}}, {{120, 215}, {95}}, {{500, 500}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        // The list is shared by the cases, so the order from the case before has to go first.
        orders.clear();
        kyv::WAccuracy* popup = makePopup();
        ASSERT_TRUE(bed.manager().hasDescendant(popup));
        bed.input().move(c.at).click(c.at);
        // Lets the queued input be handled and the closed pop-up be removed before the checks.
        bed.play(2);
        EXPECT_EQ(orders, c.orders);
        // The pointer is only compared: the closed pop-up is gone.
        EXPECT_FALSE(bed.manager().hasDescendant(popup)) << "every press closes the pop-up";
    }
}

} // namespace
} // namespace ingametest
