// The player lists of the in-game screen and the multiplayer end screen:
// connection rows by their progress bytes, the host's kick buttons, score
// rows grouped by team, the points column only in team games, a refresh
// that keeps the list's first row, and the replay hooks of the client's
// per-frame update (input recording and playback, screenshots).
#include <filesystem>
#include <memory>

#include "common/EndScreenRequest.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/PlayerListRows.h"
#include "game/net/Server.h"
#include "game/net/WMultiEndScreen.h"
#include "game/net/WPlayerList.h"
#include "halcyx/gui/WListBox.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

using halcyx::WListItem;

// Checks the rows that player lists build from two sources: connection rows from the records of a
// lobby message the client has received, and score rows from the players and teams of the world.
// lobby() fills the first source and seat() the second, and the matching one has to run before a
// list is built. The last tests call the client's own update to see what it records, plays back
// and captures. Several switches are globals that outlive a test, so the tests that set them put
// them back.
class PlayerListTest : public InGameFixture {
protected:
    // Hands the client a lobby with the records (the first is the client's own).
    void lobby(const std::vector<PlayerInfo>& records)
    {
        LobbyStateMessage message;
        message.missionPath = "missions/demo.mis";
        message.players = records;
        // The records go through their byte form and receive(), so the client takes them in as it
        // would a message from the network.
        const std::vector<uint8_t> bytes = message.toBytes();
        client->receive(bytes.data(), bytes.size(), halcyx::Network::noPeer);
    }
    PlayerInfo record(int32_t id, const char* name, uint32_t peer, bool inGame = true)
    {
        PlayerInfo info;
        info.playerId = id;
        info.setName(name);
        info.peer = peer;
        info.active = 1;
        info.inGame = inGame ? 1 : 0;
        return info;
    }
    // Seats a joined, in-game human player on the team with the world's team name.
    void seat(int32_t index, uint16_t team, const char* name)
    {
        Player& p = player(index);
        p.info.active = 1;
        p.info.inGame = 1;
        p.info.team = team;
        // Score rows show this name, the player's own, so it is set here and not through the
        // record in info.
        p.name = WideString(name);
    }
};

TEST_F(PlayerListTest, ConnectionRowsShowStatusAndDotsByProgress)
{
    struct Row {
        bool inGame, squad, loaded, spawned;
        const char* status;
        int32_t dots;
    };
    // The first failing stage decides. A player not in the game gets 0 dots although his other
    // three flags are set, and one without a squad gets 1 although loaded and spawned are set.
    // Loaded gives 4 even without spawned.
    const Row rows[] = {
        {false, true, true, true, "connectList_lobby", 0},  {true, false, true, true, "connectList_select", 1},
        {true, true, false, false, "connectList_wait", 2},  {true, true, false, true, "connectList_spawn", 3},
        {true, true, true, false, "connectList_ready", 4},
    };
    for (const Row& r : rows) {
        // The constructor takes inGame and spawned last, unlike the order of Row's fields; swapped
        // flags would still compile.
        WPlayerWait row(nullptr, WideString("Ann"), r.squad, r.loaded, halcyx::ColorVector::white, false, 7,
                        r.inGame, r.spawned, halcyx::EventCallback());
        EXPECT_EQ(row.status(), WideString(r.status));
        EXPECT_EQ(row.dots(), r.dots) << r.status;
        EXPECT_EQ(row.kickButton(), nullptr);
    }
}

TEST_F(PlayerListTest, OnlyAHostSeesKickButtonsAndOnlyOnRemoteRows)
{
    lobby({record(client->playerId(), "Me", 1), record(41, "Ann", 2, false), record(42, "Bob", 3)});
    auto kicks = [this]() {
        // A new list is built for each call, so it reflects whether the client hosts at that
        // moment. Passing true gives connection rows, which the cast below relies on.
        WPlayerList list(client.get(), client.get(), true);
        std::vector<bool> out;
        for (WListItem* item : list.listBox()->getItems())
            out.push_back(static_cast<WPlayerWait*>(item)->kickButton() != nullptr);
        return out;
    };
    EXPECT_EQ(kicks(), (std::vector<bool>{false, false, false})) << "a client that does not host";
    // Having a server makes the client the host. Its own row still gets no button, while Ann, who
    // is not in the game, gets one just as Bob does.
    client->setServer(std::make_unique<Server>());
    EXPECT_EQ(kicks(), (std::vector<bool>{false, true, true}));
}

TEST_F(PlayerListTest, ScoreRowsGroupByTeamAndShowAKeyWithoutText)
{
    world().teams[1].name = WideString("team_red");
    world().teams[2].name = WideString("team_missing");
    // Only the first team's key gets a text, so the second team's row has to fall back to the key
    // itself.
    world().speechText.insert(WideString("team_red"), WideString("Red Fangs"));
    seat(Local, 1, "Me");
    seat(Other, 2, "Ann");
    // Copied after Ann is seated, so the third player takes over her team and flags; his index and
    // name are then changed.
    world().players.push_back(player(Other));
    world().players.back().playerIndex = 3;
    world().players.back().name = WideString("Bob");
    const std::vector<WListItem*> rows = buildScoreRows(*client, true);
    std::vector<WideString> texts;
    for (WListItem* row : rows) {
        if (auto* team = dynamic_cast<WTeamItem*>(row)) {
            texts.push_back(WideString("T ") + team->label());
            if (team->label() == WideString("Red Fangs"))
                EXPECT_EQ(team->colour(), halcyx::ColorVector::green) << "the local player's team";
            else
                EXPECT_EQ(team->colour(), halcyx::ColorVector::red);
        } else {
            auto* p = static_cast<WPlayerItem*>(row);
            texts.push_back(p->name());
            EXPECT_TRUE(p->aliveText().isEmpty()) << "the end screen shows no alive count";
        }
    }
    // The rows come back as plain pointers and no list box has taken them, so they are deleted
    // here.
    for (WListItem* row : rows)
        delete row;
    EXPECT_EQ(texts, (std::vector<WideString>{WideString("T Red Fangs"), WideString("Me"),
                                              WideString("T team_missing"), WideString("Ann"), WideString("Bob")}));
}

TEST_F(PlayerListTest, OutsideTeamGamesNoPointsShowAndFragsKeepTheirColumn)
{
    seat(Local, 0, "Me");
    world().header.gameType = 2;
    ASSERT_FALSE(world().header.isTeamGame());
    WPlayerList list(client.get(), client.get(), false);
    ASSERT_EQ(list.listBox()->getItems().size(), 1u) << "team 0 gets no team row";
    auto* row = static_cast<WPlayerItem*>(list.listBox()->getItems()[0]);
    // A value of -1 stands for no points to show. The frags must stay at column 350 and not move
    // into the gap.
    EXPECT_EQ(row->points(), -1);
    EXPECT_FALSE(row->aliveText().isEmpty());
    EXPECT_EQ(row->fragsColumn(), 350);
    EXPECT_TRUE(row->isLocal());
}

TEST_F(PlayerListTest, ARefreshKeepsTheFirstVisibleRow)
{
    std::vector<PlayerInfo> records{record(client->playerId(), "Me", 1)};
    for (int32_t i = 0; i < 40; ++i)
        records.push_back(record(50 + i, "Guest", static_cast<uint32_t>(10 + i)));
    // Gives 41 rows, the client's own and 40 guests, enough for the list to scroll.
    lobby(records);
    WPlayerList list(client.get(), client.get(), true);
    list.listBox()->scrollTo(90);
    // The offset is read back, not taken to be 90, and must be above 0, or the comparison after
    // the refresh would prove nothing.
    const int32_t top = list.listBox()->getScrollOffset();
    ASSERT_GT(top, 0);
    list.refresh();
    EXPECT_EQ(list.listBox()->getScrollOffset(), top);
}

TEST_F(PlayerListTest, EndPictureFollowsTheOutcomeAndTheEndScreenShowsIt)
{
    struct Case {
        bool win, fail, male;
        const char* picture;
    };
    // In the first case both flags are set and the win picture must come out, so a win takes
    // precedence over a failure. The leader's sex matters for the failure picture.
    const Case cases[] = {{true, true, true, "gui/back/winscreen.jpg"},
                          {false, true, true, "gui/back/failscreenmale.jpg"},
                          {false, true, false, "gui/back/failscreenfemale.jpg"}};
    for (const Case& c : cases) {
        showWinScreen = c.win;
        showFailScreen = c.fail;
        leaderIsMale = c.male;
        EXPECT_EQ(Client::endPicture(), WideString(c.picture));
    }
    showWinScreen = showFailScreen = false;
    leaderIsMale = true;
    bool seen[2] = {false, false};
    // Walks 64 seeds and notes which picture each gives; slot 1 stands for whatever is not the
    // first picture. Both slots must be filled.
    for (int64_t seconds = 0; seconds < 64; ++seconds)
        seen[Client::deathPictureForSeed(seconds) == WideString("gui/back/deathscreen.jpg") ? 0 : 1] = true;
    EXPECT_TRUE(seen[0] && seen[1]) << "the death picture is one of two";

    seat(Local, 1, "Me");
    WMultiEndScreen screen(client.get(), WideString("gui/back/winscreen.jpg"), true, client.get());
    // The two rows are the team's heading and the local player below it.
    EXPECT_EQ(screen.listBox()->getItems().size(), 2u);
}

TEST_F(PlayerListTest, RecordedInputPlaysBackOneTickPerFrame)
{
    recordInput = true;
    client->onUpdate();
    // Taken before the second update, as its two events must be stored under the tick at which
    // that update began.
    const int32_t tick = world().tickCount;
    halcyx::InputRecord event{};
    bed.manager().inputRecords().push_back(event);
    bed.manager().inputRecords().push_back(event);
    client->onUpdate();
    recordInput = false;
    ASSERT_FALSE(client->inputRecording().entries().empty());
    EXPECT_EQ(client->inputRecording().entries().back().frame, tick);
    EXPECT_EQ(client->inputRecording().entries().back().events.size(), 2u);

    // Saved as "last.inp" and played back by a new client.
    recordInput = true;
    // The switch is set again just for the save, which has to succeed with it on.
    ASSERT_TRUE(client->saveReplay());
    recordInput = false;
    EXPECT_TRUE(std::filesystem::exists(folder / "replays" / "last.inp"));
    // The name has to be set before the client is constructed, since the constructor loads the
    // recording; it is cleared right after, and the entries must already match.
    inputPlaybackName = WideString("last.inp");
    Client player(&bed.manager());
    inputPlaybackName = WideString();
    EXPECT_EQ(player.inputRecording().entries(), client->inputRecording().entries());
    inputPlaybackName = WideString("last.inp");
    // With the name set again, this update starts playback and must switch to single steps, one
    // tick per frame.
    player.onUpdate();
    EXPECT_TRUE(player.singleStep());
    inputPlaybackName = WideString();
}

TEST_F(PlayerListTest, ReplayScreenshotsAreNumberedByTheWorldsFrame)
{
    client->setReplayScreenshots(true);
    // Frame 7 gives replay0007.bmp: the number is padded with zeros to four digits.
    world().frameNumber = 7;
    client->onUpdate();
    client->setReplayScreenshots(false);
    EXPECT_TRUE(std::filesystem::exists(folder / "screenshots" / "replay" / "replay0007.bmp"))
        << "named by the world frame the update ran";
}

} // namespace
} // namespace ingametest
