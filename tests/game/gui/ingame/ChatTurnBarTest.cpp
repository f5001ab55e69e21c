// The chat bar (how a line goes out, Enter, Tab and the empty line) and the
// turn bar (own and other turns, the clock, the waiting bar, the turn orders).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/WKYVEditBox.h"
#include "game/gui/ingame/WChat.h"
#include "game/gui/ingame/WEndButton.h"
#include "game/gui/ingame/WEndCombat.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/net/ChatMessage.h"
#include "game/net/GameCommand.h"
#include "game/net/NetMessage.h"
#include "game/world/TurnGroup.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/network/LoopbackNetwork.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

using halcyx::TextChangedEvent;

// The in-game window over a client that sends through a loopback network to a host that keeps every chat line.
class ChatTurnBarTest : public InGameFixture, public halcyx::Network::Handler {
protected:
    // The fixture passes itself to the host as its handler, so whatever the client sends ends up
    // in receive(). The host is opened and hosting before the client joins, because the join needs
    // a game to find.
    ChatTurnBarTest()
    {
        hostNet->open(WideString());
        hostNet->host(WideString("Game"), 8, WideString(), this);
        client->setNetwork(clientNet.get(), WideString());
        client->join(WideString(), nullptr);
        pump();
        // The tests count lines from zero, so anything kept while the join was worked off is
        // dropped.
        chats.clear();
    }
    // The order runs from the users to what they use: the windows hold the client as a plain
    // pointer, and the client holds clientNet the same way. The host leaves while this object
    // still exists, since it was given the fixture as its handler. The two networks are released
    // after this body, as members.
    ~ChatTurnBarTest() override
    {
        closeMain();
        client.reset();
        hostNet->leave();
    }

    // Data that does not parse as a chat message is dropped without a failure, so other traffic of
    // the client does not disturb the counts.
    void receive(const void* data, size_t length, halcyx::Network::Peer /*from*/) override
    {
        ChatMessage message;
        if (message.fromBytes(data, length))
            chats.push_back(message);
    }
    // Polls until the host reports nothing more to do, so a line sent just before is already in
    // chats when this returns.
    void pump()
    {
        while (hostNet->poll()) {}
    }
    // The entry's event as the edit box reports it.
    void enter(WChat& chat, const char* text, int32_t reason)
    {
        // Calls the handler directly with a made-up event instead of playing keys, which lets a
        // test choose the reason freely. The pump afterwards means the caller can check chats at
        // once.
        chat.onTextEntered(TextChangedEvent(chat.entry(), WideString(text), 0, 0.0f, reason));
        pump();
    }
    // A turn mode whose active group holds one living unit of the player.
    Entity* startTurnOf(int32_t owner, int32_t mode = 1)
    {
        world().mode = mode;
        TestUnit* unit = addUnit(owner);
        TurnGroup group;
        group.owner = owner;
        group.members.push_back(unit->handle());
        world().turnGroups.push_back(group);
        // This is an index into turnGroups, and the new group was appended, so it is the active
        // one only if the list was empty before. A test that starts a second turn has to clear
        // turnGroups first.
        world().activeTurn = 0;
        return unit;
    }

    halcyx::RefPtr<halcyx::LoopbackNetwork> hostNet = halcyx::createLoopbackNetwork();
    halcyx::RefPtr<halcyx::LoopbackNetwork> clientNet = halcyx::createLoopbackNetwork();
    // In the order of arrival at the host.
    std::vector<ChatMessage> chats;
};

TEST_F(ChatTurnBarTest, TheBarsModeDecidesTheLabelTheTeamAndTheSpeaker)
{
    struct Case {
        bool teamKey;
        bool whisperKey;
        uint16_t team; // the local player's team
        const char* label;
        int32_t type;
        uint16_t target;
        bool speaks; // the selected unit goes with the line
    };
    // The third row keeps team 3 but not the team key, which shows that the key and not the
    // membership picks the team line. The target is the team number for a team line, 3 in the
    // second row, and 0 otherwise.
    const Case cases[] = {
        {true, false, 0, "chatWindow_chat", kMessageChatAll, 0, false}, // no team: everybody hears it
        {true, false, 3, "chatWindow_team", kMessageChatTeam, 3, false},
        {false, false, 3, "chatWindow_chat", kMessageChatAll, 0, false},
        {false, true, 3, "chatWindow_whisper", kMessageChatAll, 0, true},
    };
    WGameMain& m = openMain();
    TestUnit* unit = addUnit(Local);
    // The unit is selected in every row, so an empty speaker in the rows without whispering comes
    // from the bar's mode and not from a missing selection.
    unit->setSelected(true, Player::selectionStamp());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Has to be set before the bar is built, as the label is checked before any line is
        // entered.
        player(Local).info.team = c.team;
        chats.clear();
        auto* chat = new WChat(&m, c.teamKey, c.whisperKey, client.get(), m.view());
        EXPECT_EQ(chat->label()->text(), WideString(c.label));
        // The angle brackets look like text markup; the line has to reach the host with them
        // unchanged.
        enter(*chat, "hello <all>", TextChangedEvent::ReasonReturn);
        ASSERT_EQ(chats.size(), 1u);
        EXPECT_EQ(chats[0].type, c.type);
        EXPECT_EQ(chats[0].target, c.target);
        EXPECT_EQ(chats[0].text, WideString("hello <all>"));
        EXPECT_EQ(chats[0].speaker, c.speaks ? unit->handle() : EntityHandle());
        EXPECT_TRUE(chat->isClosing()) << "Enter sends and closes";
        // Gives the closing bar a frame before the next row puts another one on the same parent.
        bed.frames(1);
    }
}

TEST_F(ChatTurnBarTest, TabSendsAndKeepsTheBarEnterOnAnEmptyLineOnlyCloses)
{
    WGameMain& m = openMain();
    auto* chat = new WChat(&m, false, false, client.get(), m.view());
    // Both lines go through the same bar, so the second one also proves that it still sends after
    // a Tab.
    enter(*chat, "one", TextChangedEvent::ReasonTab);
    enter(*chat, "two", TextChangedEvent::ReasonTab);
    ASSERT_EQ(chats.size(), 2u);
    EXPECT_EQ(chats[0].text, WideString("one"));
    EXPECT_EQ(chats[1].text, WideString("two"));
    EXPECT_FALSE(chat->isClosing());
    EXPECT_TRUE(chat->entry()->text().isEmpty()) << "the entry is emptied for the next line";

    enter(*chat, "", TextChangedEvent::ReasonOther);
    EXPECT_FALSE(chat->isClosing()) << "an edit that ended otherwise does nothing";
    enter(*chat, "", TextChangedEvent::ReasonReturn);
    EXPECT_EQ(chats.size(), 2u) << "an empty line sends nothing";
    EXPECT_TRUE(chat->isClosing());
}

TEST_F(ChatTurnBarTest, APressOutsideTheBarClosesIt)
{
    WGameMain& m = openMain();
    auto* chat = new WChat(&m, false, false, client.get(), m.view());
    chat->setSize(halcyx::Point{800, 40}); // the size of its art, which the test folder lacks
    EXPECT_EQ(chat->onMousePress(halcyx::Point{20, 12}, 1, 0), 1);
    EXPECT_FALSE(chat->isClosing());
    // With a width of 800 this is x = 804, just past the right edge. The result 0 says the bar did
    // not take the press, against 1 for the press inside.
    EXPECT_EQ(chat->onMousePress(halcyx::Point{chat->width() + 4, 12}, 1, 0), 0);
    EXPECT_TRUE(chat->isClosing());
    EXPECT_TRUE(chats.empty());
}

TEST_F(ChatTurnBarTest, TeamChatWithoutALocalPlayerAtSendTimeSendsNothing)
{
    WGameMain& m = openMain();
    player(Local).info.team = 2;
    auto* chat = new WChat(&m, true, false, client.get(), m.view());
    ASSERT_TRUE(chat->isTeamChat());
    // The bar was built for the team while the seat existed, so sending has to look the player up
    // again. Without a team to address the line is dropped rather than sent to everybody, and
    // Enter still closes the bar.
    world().players.resize(1); // the local seat is gone
    enter(*chat, "anyone?", TextChangedEvent::ReasonReturn);
    EXPECT_TRUE(chats.empty());
    EXPECT_TRUE(chat->isClosing());
}

TEST_F(ChatTurnBarTest, ChatKeysOpenTheBarAboveTheHudOnlyInANetworkGame)
{
    WGameMain& m = openMain();
    m.doKeyAction(WideString("teamChat"));
    EXPECT_TRUE(m.panels().empty()) << "single player has no chat";

    world().multiplayer = 1;
    m.doKeyAction(WideString("whisper"));
    ASSERT_EQ(m.panels().size(), 1u);
    auto* chat = dynamic_cast<WChat*>(m.panels()[0].window);
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->isWhisper());
    // The bar's lower edge rests on the upper edge of the HUD bar, and the next check has it
    // centred across the main window.
    EXPECT_EQ(chat->rect().bottom, m.height() - WGameMain::BarHeight);
    EXPECT_EQ(chat->rect().left, (m.width() - chat->width()) / 2);

    m.setMode(WGameMain::ModeNone);
    EXPECT_TRUE(m.panels().empty()) << "a mode switch takes the bar away";
}

TEST(TurnBarClock, ReadsWholeMinutesAndSeconds)
{
    struct Case {
        float seconds;
        const char* text;
    };
    // 125 seconds are 2 * 60 + 5, with the seconds padded to two digits. Fractions are cut off and
    // not rounded, so 59.9 stays at 0:59, and the minutes get no leading zero.
    const Case cases[] = {{125.0f, "2:05"}, {59.9f, "0:59"}, {0.0f, "0:00"}, {600.5f, "10:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(kyv::WEndCombat::clockText(c.seconds), WideString(c.text)) << c.seconds;
}

TEST(TurnBarWaitingBar, IsFullAtNoneWaitedAndEmptyAtAll)
{
    // A width of 120 less a margin of 5 on both sides leaves 110 pixels. Half waited fills 55 of
    // them, so the right edge is 5 + 55 = 60; all waited puts the right edge on the left one.
    EXPECT_EQ(kyv::WEndCombat::waitBarFill(0.0f, 120), (halcyx::Rect{5, 20, 115, 23}));
    EXPECT_EQ(kyv::WEndCombat::waitBarFill(1.0f, 120), (halcyx::Rect{5, 20, 5, 23}));
    EXPECT_EQ(kyv::WEndCombat::waitBarFill(0.5f, 120), (halcyx::Rect{5, 20, 60, 23}));
}

TEST_F(ChatTurnBarTest, TheTurnLabelNamesTheOtherHumanEscapedOrTheComputer)
{
    WGameMain& m = openMain();
    auto* bar = new WEndCombat(m.view(), m.view(), client.get());
    player(Other).info.setName("<col:-1>Eve~");
    startTurnOf(Other);
    bar->onUpdate();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->isOwnTurn());
    EXPECT_TRUE(bar->otherTurnLabel()->isVisible());
    EXPECT_FALSE(bar->ownTurnLabel()->isVisible());
    EXPECT_FALSE(bar->endTurnButton()->isVisible());
    EXPECT_FALSE(bar->clockLabel()->isVisible());
    // Escaping doubles each "<" and "~" of the name and leaves ">" alone, so the label draws the
    // characters instead of reading them as markup.
    EXPECT_EQ(bar->otherTurnLabel()->text(), WideString("misc_otherturn: <<col:-1>Eve~~"))
        << "the peer's name shows as it stands";

    // The turn group stays the same; only the kind of its owner changes, and the player's name
    // gives way to the general text.
    player(Other).setComputer();
    bar->onUpdate();
    EXPECT_EQ(bar->otherTurnLabel()->text(), WideString("misc_computer"));

    world().mode = 0;
    bar->onUpdate();
    EXPECT_FALSE(bar->isVisible()) << "real time hides the bar";
}

TEST_F(ChatTurnBarTest, TheOwnTurnShowsTheButtonsAndTheClockOnlyWithATurnLimit)
{
    WGameMain& m = openMain();
    auto* bar = new WEndCombat(m.view(), m.view(), client.get());
    startTurnOf(Local);
    bar->onUpdate();
    EXPECT_TRUE(bar->isOwnTurn());
    EXPECT_TRUE(bar->endTurnButton()->isVisible());
    EXPECT_TRUE(bar->endCombatButton()->isVisible());
    EXPECT_FALSE(bar->otherTurnLabel()->isVisible());
    EXPECT_FALSE(bar->clockLabel()->isVisible()) << "single player has no turn limit";
    EXPECT_EQ(bar->rect().right, m.view()->width());
    EXPECT_EQ(bar->rect().bottom, m.view()->height());

    world().multiplayer = 1;
    world().options.turnTimeLimitOn = true;
    world().options.turnTimeLimit = 135;
    world().worldTime = 10.0f;
    world().turnGroups[0].turnStart = 0.0f;
    bar->onUpdate();
    EXPECT_TRUE(bar->clockLabel()->isVisible());
    // The limit of 135 seconds less the 10 that have passed since turnStart leaves 125, which
    // reads 2:05.
    EXPECT_EQ(bar->clockLabel()->text(), WideString("2:05"));
}

TEST_F(ChatTurnBarTest, TheTurnButtonsQueueTheirOrderOnlyInTheOwnTurn)
{
    WGameMain& m = openMain();
    auto* bar = new WEndCombat(m.view(), m.view(), client.get());
    Entity* own = startTurnOf(Local);
    // One event serves both handlers although it names the end turn button: the order depends on
    // which handler is called.
    const halcyx::ButtonPressEvent press(bar->endTurnButton(), halcyx::Point{1, 1});
    bar->onEndTurn(press);
    bar->onEndCombat(press);
    // The queue is not emptied in this test, so the later checks expect the count to stay at these
    // two.
    ASSERT_EQ(client->outgoingCommands().size(), 2u);
    EXPECT_EQ(client->outgoingCommands()[0].code, 34);
    EXPECT_EQ(client->outgoingCommands()[1].code, 30);
    EXPECT_EQ(client->outgoingCommands()[0].actorIndex, own->handle().index());

    world().mode = 0;
    bar->onEndTurn(press);
    EXPECT_EQ(client->outgoingCommands().size(), 2u) << "real time has no turns to end";

    world().mode = 2;
    // Without this the new group would land at index 1 while activeTurn still pointed at the
    // player's own group.
    world().turnGroups.clear();
    startTurnOf(Other, 2);
    bar->onEndTurn(press);
    bar->onEndCombat(press);
    EXPECT_EQ(client->outgoingCommands().size(), 2u) << "another player's turn is not ours to end";
}

} // namespace
} // namespace ingametest
