// The number dialogs: keypad and key entry with their limits, the count that
// askCount returns, and the timer and frequency commands the entry functions
// queue.
#include "common/WKYVSpinnerLarge.h"
#include "game/net/Client.h"
#include "game/widgets/DialogKeys.h"
#include "game/widgets/WKYVFrequency.h"
#include "game/widgets/WKYVTimer.h"
#include "game/widgets/WMoveStackInput.h"
#include "halcyx/gui/WImageButton.h"
#include "tests/game/widgets/GameWidgetsKit.h"

namespace gamewidgetstest {
namespace {

using namespace kyv;
using namespace kyv::dialogkeys;

constexpr uint8_t kPeriodKey = 46;

class NumberDialogTest : public GameWidgetsFixture {
protected:
    NumberDialogTest()
    {
        loadTables("genericGui_done = {Done}\r\ngenericGui_cancel = {Cancel}\r\n", "");
        World::current = std::make_unique<World>();
        setPlayers({{"Ann", 120}, {"Bo", 345}});
        actor = addEntity("Actor", "soldier", 1);
        actor->actor = true;
    }
    ~NumberDialogTest() override { World::current.reset(); }

    // Types the text: digits, '.', 'b' for backspace, 'A' for the A key.
    void type(const std::string& keys)
    {
        for (char c : keys) {
            if (c == 'b')
                bed.input().key(kBack);
            else if (c == 'A')
                bed.input().key(kKeyA, 'a');
            else if (c == '.')
                bed.input().key(kPeriodKey, '.');
            else
                bed.input().key(static_cast<uint8_t>(48 + (c - '0')), static_cast<uint8_t>(c));
        }
    }
    // Types the keys into an open dialog, then closes it with a key (0: leaves it open).
    void script(const std::string& keys, uint8_t closeKey)
    {
        bed.input().idle(2);
        type(keys);
        if (closeKey)
            bed.input().key(closeKey);
        bed.input().idle(2);
    }
    EntityHandle itemHandle(TestEntity* item) { return item->handle(); }
    static std::string shown(const WKYVSpinnerLarge* spinner) { return narrow(spinner->targetText()); }

    TestEntity* actor = nullptr;
};

TEST_F(NumberDialogTest, KeysEditTheNumberWithinEachDialogsDigits)
{
    struct Case {
        int32_t dialog; // 0 move stack (opens on 7, all 7), 1 timer, 2 frequency
        std::string keys;
        int32_t expected;
    };
    const Case cases[] = {
        {0, "", 7},                          // opens with the whole stack
        {0, "123456", 23456},                // the first digit replaces the fresh entry; five digits remain
        {0, "42b", 4},                       // backspace drops the last digit
        {0, "A5", 75},                       // typing after All appends to it
        {0, "3A", 7},         {0, "12.", 0}, // '.' clears
        {1, "", 100},                        // the timer opens on 1:00
        {1, "1234", 234},                    // three digits remain
        {1, "12b", 12},                      // backspace does nothing in the timer
        {1, "4.9", 9},        {2, "1234", 234}, {2, "345bb", 3}, {2, ".", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + " " + c.keys);
        const Point centre{400, 300};
        WWindow* dialog = nullptr;
        if (c.dialog == 0)
            dialog = new WMoveStackInput(&bed.manager(), centre, EntityHandle(), 7, 7);
        else if (c.dialog == 1)
            dialog = new WKYVTimer(&bed.manager(), centre, EntityHandle());
        else
            dialog = new WKYVFrequency(&bed.manager(), centre, EntityHandle());
        EXPECT_EQ(dialog->rect(), (Rect{250, 175, 550, 425}));
        script(c.keys, 0);
        bed.play(2);
        EXPECT_FALSE(dialog->isClosing());
        if (auto* move = dynamic_cast<WMoveStackInput*>(dialog)) {
            EXPECT_EQ(move->enteredCount(), c.expected);
            bed.clock().advance(200);
            bed.frames(2);
            EXPECT_EQ(std::stoi(shown(move->countSpinner())), c.expected);
            EXPECT_EQ(shown(move->countSpinner()).size(), 5u);
        } else if (auto* timer = dynamic_cast<WKYVTimer*>(dialog)) {
            EXPECT_EQ(timer->enteredValue(), c.expected);
            EXPECT_EQ(std::stoi(shown(timer->minutesSpinner())), c.expected / 100);
            EXPECT_EQ(std::stoi(shown(timer->secondsSpinner())), c.expected % 100);
        } else if (auto* frequency = dynamic_cast<WKYVFrequency*>(dialog)) {
            EXPECT_EQ(frequency->enteredValue(), c.expected);
            EXPECT_EQ(std::stoi(shown(frequency->valueSpinner())), c.expected);
        }
        dialog->close(kExitCancel);
        bed.frames(1);
    }
}

TEST_F(NumberDialogTest, TheKeypadButtonsEnterDigitsAndPlayTheirSound)
{
    auto* dialog = new WKYVFrequency(&bed.manager(), Point{400, 300}, EntityHandle());
    const auto& buttons = dialog->digitButtons();
    EXPECT_EQ(buttons[7]->rect().left, 180);
    EXPECT_EQ(buttons[7]->rect().top, 97);
    EXPECT_EQ(buttons[0]->rect().left, 179);
    EXPECT_EQ(buttons[0]->rect().top, 190);
    EXPECT_EQ(buttons[6]->rect().left, 258);
    EXPECT_EQ(buttons[6]->rect().top, 128);
    bed.frames(1);
    sounds.clear();
    for (int32_t digit : {7, 0, 3}) {
        const Point at = buttons[static_cast<size_t>(digit)]->getScreenPosition();
        bed.input().click(Point{at.x + 5, at.y + 5}).idle(2);
    }
    bed.play(2);
    EXPECT_EQ(dialog->enteredValue(), 703);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound/game/BUTN_Number.wav"), 3);
}

TEST_F(NumberDialogTest, AskCountHoldsTheEntryToTheStackUnlessAlwaysAsked)
{
    struct Case {
        int32_t quantity;
        int32_t nlCount;
        uint8_t alwaysAsk;
        std::string keys; // "-" for no dialog at all
        uint8_t closeKey;
        int32_t expected;
    };
    const Case cases[] = {
        {1, 0, 0, "-", 0, 1},           // a single item: at once
        {0, 0, 0, "-", 0, 0},           // an empty stack: at once
        {3, 5, 0, "-", 0, 0},           // more not lootable than held: nothing available
        {1, 0, 1, "7", kReturn, 7},     // always asked: a stack of one still asks, the entry as typed
        {5, 2, 1, "99", kPadEnter, 99}, // always asked: above the stack too
        {5, 2, 0, "", kReturn, 3},      // opens on what is available
        {5, 2, 0, "0", kReturn, 1},     // held to at least 1
        {5, 2, 0, "9", kPadEnter, 3},   // and at most the stack
        {5, 2, 0, "2", kEscape, 0},     // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.quantity) + "/" + std::to_string(c.nlCount) + " " + c.keys);
        TestEntity* item = addEntity("Ammo", "bullets", 0);
        item->quantity = c.quantity;
        item->nlCount = c.nlCount;
        if (c.keys != "-")
            script(c.keys, c.closeKey);
        EXPECT_EQ(WMoveStackInput::askCount(&bed.manager(), EntityHandle(), item->handle(), c.alwaysAsk), c.expected);
        bed.input().clear();
    }
}

TEST_F(NumberDialogTest, AskCountOfAGoneItemIsZero)
{
    TestEntity* item = addEntity("Ammo", "bullets", 0);
    item->quantity = 5;
    const EntityHandle handle = item->handle();
    item->destroy();
    EXPECT_EQ(WMoveStackInput::askCount(&bed.manager(), EntityHandle(), handle, 0), 0);
}

TEST_F(NumberDialogTest, TheTimerQueuesItsSecondsOnlyForATimerMineAndANonZeroDelay)
{
    struct Case {
        bool timerMine;
        std::string keys; // "-" for no dialog at all
        uint8_t closeKey;
        int32_t seconds; // -1: no command
    };
    const Case cases[] = {
        {true, "", kReturn, 60},                                 // 1:00
        {true, "199", kReturn, 159},                             // 1 minute and 99 seconds
        {true, "45", kPadEnter, 45}, {true, "000", kReturn, -1}, // no delay, no command
        {true, "30", kEscape, -1},   {false, "-", 0, -1},        // not a timer mine: no dialog
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Client client(nullptr);
        client.setAllLoaded(true); // play has begun: orders are queued
        TestEntity* mine = addEntity("Trap", "timerMine", 0);
        mine->timerMine = c.timerMine;
        if (c.keys != "-")
            script(c.keys, c.closeKey);
        WKYVTimer::askTimer(&bed.manager(), client, actor->handle(), mine->handle());
        bed.input().clear();
        if (c.seconds < 0) {
            EXPECT_TRUE(client.outgoingCommands().empty());
            continue;
        }
        ASSERT_EQ(client.outgoingCommands().size(), 1u);
        const GameCommand& command = client.outgoingCommands()[0];
        EXPECT_EQ(command.code, 26);
        EXPECT_EQ(command.actorIndex, actor->handle().index());
        EXPECT_EQ(command.handleB, mine->handle());
        EXPECT_EQ(command.parameterValue(), c.seconds);
        EXPECT_EQ(command.parameter & 7u, 0u);
    }
}

TEST_F(NumberDialogTest, TheFrequencyStartsFromTheActorsPlayerAndQueuesTheCommands)
{
    struct Case {
        const char* name;
        bool trap;
        bool triggerMine;
        int32_t itemPlayer;
        int32_t actorPlayer;
        std::string keys; // "-" for no dialog at all
        uint8_t closeKey;
        int32_t opensOn;
        int32_t frequency; // -1: no command
    };
    const Case cases[] = {
        {"mine", true, true, 0, 1, "", kReturn, 345, 345},
        {"mine typed", true, true, 0, 1, "77", kPadEnter, 345, 77},
        {"trigger", false, true, 0, 1, "5", kReturn, 345, 5},
        {"zero is sent", false, true, 0, 1, ".", kReturn, 345, 0},
        {"backspace", false, true, 0, 1, "b", kReturn, 345, 34},
        {"cancelled", true, true, 0, 1, "12", kEscape, 345, -1},
        {"not a frequency trap", true, false, 0, 1, "-", 0, 0, -1},
        // Player indices that name no record: the item's player, else 0.
        {"actor without player", false, true, 0, 7, "", kReturn, 120, 120},
        {"no player at all", false, true, -1, 70000, "", kReturn, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Client client(nullptr);
        client.setAllLoaded(true); // play has begun: orders are queued
        TestEntity* mine = addEntity("Trap", "triggerMine", c.itemPlayer);
        mine->trap = c.trap;
        mine->triggerMine = c.triggerMine;
        TestEntity* user = addEntity("Actor", "soldier", c.actorPlayer);
        if (c.keys != "-") {
            bed.input().idle(1).then([&] {
                auto* dialog = dynamic_cast<WKYVFrequency*>(bed.manager().lastChild());
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->enteredValue(), c.opensOn);
            });
            script(c.keys, c.closeKey);
        }
        WKYVFrequency::askFrequency(&bed.manager(), client, user->handle(), mine->handle());
        bed.input().clear();
        const auto& commands = client.outgoingCommands();
        if (c.frequency < 0) {
            EXPECT_TRUE(commands.empty());
            continue;
        }
        ASSERT_EQ(commands.size(), c.trap ? 2u : 1u);
        EXPECT_EQ(commands[0].code, 27);
        EXPECT_EQ(commands[0].actorIndex, user->handle().index());
        EXPECT_EQ(commands[0].handleB, mine->handle());
        EXPECT_EQ(commands[0].parameterValue(), c.frequency);
        if (c.trap) {
            // The mine is laid: the actor uses it on itself, not running.
            EXPECT_EQ(commands[1].code, 4);
            EXPECT_EQ(commands[1].actorIndex, user->handle().index());
            EXPECT_EQ(commands[1].handleB, mine->handle());
            EXPECT_EQ(commands[1].handleA, user->handle());
            EXPECT_EQ(commands[1].parameter, 0u);
        }
    }
}

} // namespace
} // namespace gamewidgetstest
