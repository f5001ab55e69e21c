// A network game as its players meet it: every way to save or load refused
// with one line, the player list held by Tab gone with its mode when Tab is
// released, a decided game told by one line on the map (kept in the log), and a
// player's leaving told in a chat line of his name and the notice.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/Language.h"
#include "common/WKYVMessageBox.h"
#include "game/gui/ingame/WGameMenu.h"
#include "game/gui/ingame/WorldViewTexts.h"
#include "game/gui/saveload/PendingSaveGame.h"
#include "halcyx/gui/FormattedText.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "game/net/LobbyStateMessage.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/gui/WText.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/game/gui/ingame/MenuKit.h"

namespace ingametest {
namespace {

class NetworkPlayTest : public MenuFixture {
protected:
    NetworkPlayTest()
    {
        pendingSaveGame = WideString();
        std::filesystem::create_directories(folder / "user/save");
        writeFile("keys.cfg", "{F6} = {quickSave}\n{F9} = {quickLoad}\n{<ctrl>S} = {save}\n{<ctrl>L} = {load}\n"
                              "{tab} = {scores}\n{escape} = {menu}\n");
        world().multiplayer = 1;
    }
    ~NetworkPlayTest() override { pendingSaveGame = WideString(); }

    // The window with a living squad member, past the opening cooldown.
    WGameMain& openReady()
    {
        addUnit(Local);
        WGameMain& screen = openMain();
        bed.frames(10);
        return screen;
    }
    // The line a game text key puts in the message log.
    static WideString told(const char* key)
    {
        const WideString text = language.text(WideString(key));
        return text.isEmpty() ? WideString(key) : text;
    }
    static uint8_t code(const char* key) { return WGameMain::keyCodeFromName(WideString(key)); }
    // The saved games in the save folder.
    size_t saves() const
    {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "user/save"))
            count += entry.path().extension() == ".sav" ? 1 : 0;
        return count;
    }
    // How often the lines of the log equal the text.
    static size_t count(const std::vector<WideString>& log, const WideString& text)
    {
        size_t n = 0;
        for (const WideString& line : log)
            n += line == text ? 1 : 0;
        return n;
    }
};

TEST_F(NetworkPlayTest, EverySaveAndLoadEntryRefusesWithOneLineAndTouchesNoFile)
{
    // A quick save lies ready: a load that went through would end the game with it.
    writeFile("user/save/quicksave.sav", "saved");
    WGameMain& screen = openReady();
    constexpr halcyx::KeyModifiers ctrl = halcyx::kModCtrl | halcyx::kModLeftCtrl;
    bool opened = false; // a save screen or a question came up
    const auto menuButton = [&](void (WGameMenu::*button)(const halcyx::Event&)) {
        screen.setMode(WGameMain::ModeGameMenu);
        WGameMenu* menu = childOf<WGameMenu>(&screen);
        ASSERT_NE(menu, nullptr);
        // Whatever opens is closed at once, so that a refusal that did not come cannot hold the test.
        bed.input().idle(2).then([&] {
            for (halcyx::WWindow* w = screen.firstChild(); w; w = w->nextSibling())
                if (!w->isClosing() && (dynamic_cast<WSaveLoad*>(w) || dynamic_cast<WKYVMessageBox*>(w))) {
                    opened = true;
                    w->close(halcyx::kExitCancel);
                }
        });
        (menu->*button)(halcyx::WindowEvent(menu));
    };
    const struct {
        const char* entry;
        std::function<void()> give;
    } rows[] = {
        {"F6", [&] { screen.onKeyPress(code("F6"), 0, 0); }},
        {"F9", [&] { screen.onKeyPress(code("F9"), 0, 0); }},
        {"Ctrl+S", [&] { screen.onKeyPress(code("S"), 0, ctrl); }},
        {"Ctrl+L", [&] { screen.onKeyPress(code("L"), 0, ctrl); }},
        {"the game menu's Save Game", [&] { menuButton(&WGameMenu::onSaveGame); }},
        {"the game menu's Load Game", [&] { menuButton(&WGameMenu::onLoadGame); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        const size_t before = screen.messageLog().size();
        opened = false;
        row.give();
        bed.frames(4);
        ASSERT_EQ(screen.messageLog().size(), before + 1);
        EXPECT_EQ(screen.messageLog().back(), told("log_saveRefusedNetwork"));
        EXPECT_FALSE(opened) << "no save screen and no question";
        EXPECT_EQ(saves(), 1u) << "nothing written";
        EXPECT_FALSE(screen.isClosing()) << "the player stays in the session";
        EXPECT_TRUE(pendingSaveGame.isEmpty());
        screen.setMode(WGameMain::ModeNone);
    }
}

TEST_F(NetworkPlayTest, TabReleasedLeavesNoPlayerListModeBehind)
{
    WGameMain& screen = openReady();
    screen.onKeyPress(code("tab"), 0, 0);
    ASSERT_EQ(screen.mode(), WGameMain::ModePlayerList);
    ASSERT_NE(screen.playerList(), nullptr);
    screen.onKeyRelease(code("tab"), 0, 0);
    EXPECT_EQ(screen.playerList(), nullptr);
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);

    // F6 is refused for the network game, not for an open window.
    screen.onKeyPress(code("F6"), 0, 0);
    EXPECT_EQ(screen.messageLog().back(), told("log_saveRefusedNetwork"));
    // One Escape opens the game menu.
    screen.onKeyPress(code("escape"), 0, 0);
    EXPECT_EQ(screen.mode(), WGameMain::ModeGameMenu);
    EXPECT_NE(childOf<WGameMenu>(&screen), nullptr);
}

TEST_F(NetworkPlayTest, ADecidedGameIsToldByALineOnTheMapOnly)
{
    const struct {
        const char* what;
        bool network;
        bool won;
        const char* key;
    } rows[] = {
        {"the winner", true, true, "misc_victory"},
        {"the loser", true, false, "misc_failure"},
        {"a single player's mission", false, true, "misc_victory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        seatPlayers();
        world().multiplayer = row.network ? 1 : 0;
        world().outcomeTick = -1;
        player(Local).hasWon = row.won ? 1 : 0;
        player(Other).hasWon = row.won ? 0 : 1;
        WGameMain& screen = openReady();
        const size_t onMap = screen.texts().chatLines().size();
        world().announceOutcome(-1);
        ASSERT_GT(world().outcomeTick, 0);
        bed.frames(3);
        EXPECT_EQ(screen.texts().chatLines().size(), onMap + 1) << "one line on the map";
        // The line on the map is kept in the message log, as every line over the view is.
        const WideString line = halcyx::FormattedText::escape(language.text(WideString(row.key)));
        EXPECT_EQ(count(screen.messageLog(), line), 1u) << "the map's line, once, in the log";
        EXPECT_FALSE(screen.statusLine()->text() == told(row.key)) << "the status line keeps its clock";
        // The game runs on, decided: nothing else tells it (the line on the map fades with the world's time).
        bed.clock().advance(5000);
        bed.frames(20);
        EXPECT_EQ(count(screen.messageLog(), line), 1u);
        EXPECT_FALSE(screen.statusLine()->text() == told(row.key));
        closeMain();
    }
}

TEST_F(NetworkPlayTest, APlayerLeavingIsAChatLineOfHisNameANewlineAndTheNotice)
{
    LobbyStateMessage lobby;
    lobby.missionPath = "missions/demo/demo.mis";
    PlayerInfo own;
    own.playerId = client->playerId();
    own.setName("Anna");
    PlayerInfo other;
    other.playerId = 102;
    other.setName("Cara");
    lobby.players = {own, other};
    const std::vector<uint8_t> bytes = lobby.toBytes();
    client->receive(bytes.data(), bytes.size(), halcyx::Network::noPeer);
    ASSERT_NE(client->findPlayer(102), nullptr);
    openReady();
    const WideString before = client->chatLog();
    client->playerLeft(102);
    const std::string added = client->chatLog().toUtf8().substr(before.toUtf8().size());
    // The line's prefix names the speaker; its text is the name, a newline and the notice.
    const std::string text = "Cara\n" + language.errorText(WideString("net_playerLeft")).toUtf8();
    const size_t prefix = added.find("Cara:");
    ASSERT_NE(prefix, std::string::npos) << added;
    EXPECT_NE(added.find(text, prefix + 5), std::string::npos) << added;
}

} // namespace
} // namespace ingametest
