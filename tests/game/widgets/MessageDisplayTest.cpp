// The current-message box on the game clock (the world's game time, moved by
// hand): expiry, overflow, the panel that holds it, and life without a world.
#include "common/WTextBox.h"
#include "game/widgets/WCurrentTextBox.h"
#include "game/widgets/WMessageDisplay.h"
#include "game/world/World.h"
#include "tests/common/ThemedControlsKit.h"

namespace themedtest {
namespace {

// The outlined console test font is 10 high: lines of 13 pixels, the first at y 5.
constexpr int32_t kLine = 13;

class CurrentTextBoxTest : public ThemedFixture {
protected:
    CurrentTextBoxTest() { World::current = std::make_unique<World>(); }
    ~CurrentTextBoxTest() override { World::current.reset(); }

    WCurrentTextBox* box(int32_t height) { return new WCurrentTextBox(screen, Rect{0, 0, 300, height}); }
    static std::vector<std::string> shown(const WCurrentTextBox* b)
    {
        std::vector<std::string> out;
        for (const WideString& m : b->messages())
            out.push_back(narrow(m));
        return out;
    }
    void setGameTime(float seconds) { World::current->worldTime = seconds; }
};

using Lines = std::vector<std::string>;

TEST_F(CurrentTextBoxTest, MessagesExpireOnTheGameClockNotTheWallClock)
{
    setGameTime(10.0f);
    WCurrentTextBox* b = box(200);
    b->addMessage(WideString("short"), 1.0f);
    b->addMessage(WideString("long"), 3.0f);
    EXPECT_EQ(b->expiryTimes().front(), 11.0f);

    // The engine clock runs, the game clock stands still (a paused game): nothing goes.
    bed.clock().advance(60000);
    bed.frames(2);
    EXPECT_EQ(shown(b), (Lines{"short", "long"}));

    setGameTime(10.9f);
    bed.frames(1);
    EXPECT_EQ(shown(b), (Lines{"short", "long"}));
    // An expiry equal to the game time is over.
    setGameTime(11.0f);
    bed.frames(1);
    EXPECT_EQ(shown(b), (Lines{"long"}));
    setGameTime(13.5f);
    bed.frames(1);
    EXPECT_TRUE(b->messages().empty());
    EXPECT_TRUE(b->expiryTimes().empty());
}

TEST_F(CurrentTextBoxTest, NewerLinesPushOutTheOldestBeforeItExpires)
{
    struct Case {
        int32_t height;
        float seconds;
        Lines after; // after adding "a" to "d"
    };
    const Case cases[] = {
        {3 * kLine + 6, 100.0f, {"b", "c", "d"}}, // three lines fit: the fourth pushes "a" out at once
        {3 * kLine + 5, 100.0f, {"c", "d"}},      // a third line would end on the bottom edge
        {kLine + 6, 100.0f, {"d"}},
        {kLine + 5, 100.0f, {}},   // not even one line fits: every message goes at once
        {3 * kLine + 6, 0.0f, {}}, // a message of 0 seconds expires within its own addMessage
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        WCurrentTextBox* b = box(c.height);
        for (const char* text : {"a", "b", "c", "d"})
            b->addMessage(WideString(text), c.seconds);
        EXPECT_EQ(shown(b), c.after);
        EXPECT_EQ(b->expiryTimes().size(), c.after.size());
        b->close(0);
    }
}

TEST_F(CurrentTextBoxTest, WorksWithNoWorld)
{
    World::current.reset();
    WCurrentTextBox* b = box(3 * kLine + 6);
    b->addMessage(WideString("a"), 5.0f);
    b->addMessage(WideString("b"), 0.0f);
    bed.frames(2);
    // Without a world the game clock reads 0: "a" waits, and "b", over already,
    // waits behind it (lines leave from the oldest).
    EXPECT_EQ(shown(b), (Lines{"a", "b"}));
    for (const char* text : {"c", "d", "e"})
        b->addMessage(WideString(text), 5.0f);
    EXPECT_EQ(shown(b), (Lines{"c", "d", "e"}));
}

TEST_F(CurrentTextBoxTest, ThePanelHoldsACurrentBoxAndAHiddenHistoryBoxThatKeepTheirSizes)
{
    auto* display = new WMessageDisplay(screen, Rect{0, 0, 800, 155});
    EXPECT_EQ(display->currentBox()->rect(), (Rect{0, 0, 800, 155}));
    EXPECT_EQ(display->historyBox()->rect(), (Rect{0, 0, 800, 77}));
    EXPECT_TRUE(display->currentBox()->isVisible());
    EXPECT_FALSE(display->historyBox()->isVisible());
    EXPECT_TRUE(display->isTransparent());
    display->setSize(Point{1024, 300});
    EXPECT_EQ(display->currentBox()->rect(), (Rect{0, 0, 800, 155}));

    // Dropped messages go through the panel's hook, which keeps nothing.
    display->currentBox()->addMessage(WideString("gone"), 0.0f);
    EXPECT_TRUE(display->currentBox()->messages().empty());
    EXPECT_TRUE(display->historyBox()->lines().empty());
}

} // namespace
} // namespace themedtest
