// The return to the front end after a game, loading saved games (without
// the stack growing from game to game), the menu manager and the run entry.
#include "tests/main_menu/MenuTestSupport.h"

#include <cstdio>
#include <functional>

#include "game/gui/SaveHeader.h"
#include "halcyx/display/DisplayCloseEvent.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/network/TcpNetwork.h"
#include "halcyx/network/XNetwork.h"
#include "halcyx/string/Exception.h"
#include "halcyx/window/ExitCode.h"
#include "tests/support/FatalToStderr.h"
#include "tests/support/KeyCodes.h"

namespace menutest {
namespace {

using testkeys::kKeyEscape;

// Each row sets the global flags, calls returnToFrontEnd once and compares the screen, the music,
// the boxes and what is left of the flags. Between them the rows fix the precedence: an error
// holds back a pending save, death wins over failure, failure over victory, and the single player
// menu over the tutorial one.
TEST_F(FrontEndTest, ReturnToFrontEndChoosesLoadEndScreenOrMenuAndShowsTheError)
{
    // The message is an error key: its text comes from the error tables, not the gui texts.
    writeLocale("{game_broken} = {gui text, not the error}\n");
    writeFile("locale/errors/game.txt", std::string("{game_broken} = {The game broke.}\n"));
    startFrontEnd();
    struct Case {
        const char* name;
        const char* pending;
        const char* message;
        bool death, fail, win, male, campaign, toSingle, toTutorial;
        const char* screen; // what holds the manager afterwards
        const char* music;  // the track started, "" for none
        bool box;           // the error box is shown
        bool deathAfter, failAfter, winAfter;
        const char* pendingAfter;
        const char* played; // the file a game opened ("": none)
    };
    // Two rows leave state behind on purpose. A victory inside a campaign opens the chosen menu
    // and keeps showWinScreen set, and a pending save that meets an error keeps its path. The
    // death row starts with all three flags set and ends with none, so failure and victory are
    // dropped and do not show up at the next return.
    const Case cases[] = {
        {"plain end", "", "", 0, 0, 0, 1, 0, 0, 0, "main", "", 0, 0, 0, 0, "", ""},
        {"to single player", "", "", 0, 0, 0, 1, 0, 1, 0, "single", "", 0, 0, 0, 0, "", ""},
        {"to tutorial", "", "", 0, 0, 0, 1, 0, 0, 1, "tutorial", "", 0, 0, 0, 0, "", ""},
        {"both menus: single player", "", "", 0, 0, 0, 1, 0, 1, 1, "single", "", 0, 0, 0, 0, "", ""},
        {"death first, all flags cleared", "", "", 1, 1, 1, 1, 0, 0, 0, "end:gui/back/deathscreen.jpg",
         "music/battle/MX_END_DTH.MP3", 0, 0, 0, 0, "", ""},
        {"failure, male leader", "", "", 0, 1, 1, 1, 0, 0, 0, "end:gui/back/failscreenmale.jpg",
         "music/battle/MX_END_INC.MP3", 0, 0, 0, 0, "", ""},
        {"failure, female leader", "", "", 0, 1, 0, 0, 0, 1, 0, "end:gui/back/failscreenfemale.jpg",
         "music/battle/MX_END_INC.MP3", 0, 0, 0, 0, "", ""},
        {"victory without campaign", "", "", 0, 0, 1, 1, 0, 0, 0, "end:gui/back/winscreen.jpg",
         "music/battle/MX_END_VCT.MP3", 0, 0, 0, 0, "", ""},
        {"victory inside a campaign keeps its flag", "", "", 0, 0, 1, 1, 1, 0, 1, "tutorial", "", 0, 0, 0, 1, "", ""},
        {"death with an error", "", "game_broken", 1, 0, 0, 1, 0, 0, 0, "end:gui/back/deathscreen.jpg",
         "music/battle/MX_END_DTH.MP3", 1, 0, 0, 0, "", ""},
        {"pending save and an error: not loaded", "user/save/next.sav", "net_lost", 0, 0, 0, 1, 0, 0, 0, "main", "", 1,
         0, 0, 0, "user/save/next.sav", ""},
        {"pending save loads", "user/save/next.sav", "", 0, 0, 0, 1, 0, 0, 1, "tutorial", "", 0, 0, 0, 0, "",
         "user/save/next.sav"},
        {"error alone", "", "game_broken", 0, 0, 0, 1, 0, 0, 0, "main", "", 1, 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The globals outlive a row, so every one that the call reads or the checks look at is set
        // again here. Music is stopped as well, or a track from the row before would pass for one
        // this call started.
        World::missionPath = WideString();
        boxes.clear();
        soundManager.stopMusic(false);
        pendingSaveGame = wide(c.pending);
        showDeathScreen = c.death;
        showFailScreen = c.fail;
        showWinScreen = c.win;
        leaderIsMale = c.male;
        campaignData->coreMissions.clear();
        // A single empty mission entry is enough to make the game count as being inside a
        // campaign.
        if (c.campaign)
            campaignData->coreMissions.emplace_back();
        // Both flags start at 1 so that the zeros expected below can only come from the call.
        World::current->sessionFlag = 1;
        World::current->editorFlag = 1;
        // A box holds up the call that opens it, so its answer has to be queued before
        // returnToFrontEnd runs. The check further down that no input remains shows that each
        // queued answer was used up.
        if (c.box)
            answerNextBox();
        if (*c.played)
            answerNextBox(); // the client's box: the file is not there

        returnToFrontEnd(menuManager, wide(c.message), c.toSingle, c.toTutorial);

        EXPECT_EQ(screenKind(), c.screen);
        if (auto* end = dynamic_cast<WEndScreen*>(menuManager->firstChild())) {
            // The end screen carries the menu choice with it, because that menu opens only once
            // the screen closes.
            EXPECT_EQ(end->toSinglePlayerMenu(), c.toSingle);
            EXPECT_EQ(end->toTutorialMenu(), c.toTutorial);
        }
        if (*c.music) {
            EXPECT_TRUE(soundManager.isMusicPlaying());
            EXPECT_EQ(narrow(soundManager.streamPath()), c.music);
        } else {
            EXPECT_FALSE(soundManager.isMusicPlaying());
        }
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            // "net_lost" is in no error table: the key itself.
            EXPECT_EQ(boxes[0].text, std::string(c.message) == "game_broken" ? "The game broke." : c.message);
            EXPECT_EQ(boxes[0].parent, &bed.manager());
            EXPECT_EQ(boxes[0].screen, c.screen) << "the box comes over the next screen";
        }
        // The row that loads a save expects no error box but still counts one, the client's own: 0
        // + 1 = 1. A row with an error gives 1 + 0.
        EXPECT_EQ(boxes.size(), (c.box ? 1u : 0u) + (*c.played ? 1u : 0u));
        EXPECT_EQ(bed.input().remaining(), 0u);
        EXPECT_EQ(showDeathScreen, c.deathAfter);
        EXPECT_EQ(showFailScreen, c.failAfter);
        EXPECT_EQ(showWinScreen, c.winAfter);
        EXPECT_EQ(narrow(pendingSaveGame), c.pendingAfter);
        EXPECT_EQ(playedPath(), c.played);
        EXPECT_EQ(World::current->sessionFlag, 0);
        EXPECT_EQ(World::current->editorFlag, 0);
        EXPECT_EQ(bed.app().exitCode(), 0);
        // A row that failed may leave input behind, which would otherwise answer a box of the next
        // row.
        bed.input().clear();
        clearScreen();
    }
}

// Plays six saved games in a row, each asked for while the one before is still up, and compares
// how deep the stack is at every box. If a game were started from inside the previous one, the
// depth would grow with each load.
TEST_F(FrontEndTest, LoadingFromGameToGameDoesNotDeepenTheStack)
{
    startFrontEnd();
    // Each game ends with the client's box (its file is no mission); while the
    // box is up the player asks for the next saved game, as quick load does.
    std::vector<uintptr_t> frames;
    std::vector<size_t> modalDepths;
    std::vector<std::string> played;
    // The callback polls: it waits an idle step, queues itself again if no message box is on top
    // yet, and otherwise records the state and answers. It is a std::function so that it can name
    // itself, and it captures locals by reference, which holds because loadSavedGame returns
    // before they go out of scope.
    std::function<void()> answerInGame = [&] {
        bed.input().idle(1).then([&] {
            auto* box = dynamic_cast<WKYVMessageBox*>(bed.manager().modalTop());
            if (!box) {
                answerInGame();
                return;
            }
            // The callback's own frame address stands in for the stack depth, since the callback
            // is reached through the same calls for each game.
            frames.push_back(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
            modalDepths.push_back(bed.manager().modalStack().size());
            played.push_back(playedPath());
            // The size after the push names the next file: the first box makes it 1 and asks for
            // 1.sav, the fifth asks for 5.sav. At the sixth nothing more is asked for, so the
            // chain ends and the title screen comes back.
            if (played.size() < 6) {
                // The next path and the next poll are in place before the box is closed, because
                // closing it ends this game and the pending path is looked at after that.
                pendingSaveGame = wide("user/save/" + std::to_string(played.size()) + ".sav");
                answerInGame();
            }
            box->requestClose(kExitOk);
        });
    };
    answerInGame();
    loadSavedGame(menuManager, WideString("user/save/0.sav"), false, false);

    ASSERT_EQ(played.size(), 6u);
    for (size_t i = 0; i < played.size(); ++i)
        EXPECT_EQ(played[i], "user/save/" + std::to_string(i) + ".sav");
    // The first game starts from loadSavedGame; every later one from the same place.
    for (size_t i = 2; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], frames[1]) << "game " << i;
    // An equal modal depth at each box shows that an ended game leaves no modal window of its own
    // on the stack.
    ASSERT_EQ(modalDepths.size(), 6u);
    for (size_t depth : modalDepths)
        EXPECT_EQ(depth, modalDepths[0]);
    EXPECT_TRUE(pendingSaveGame.isEmpty());
    EXPECT_EQ(screenKind(), "main");
    EXPECT_EQ(bed.app().exitCode(), 0);
}

// A whole save header with the flags byte (1: a campaign save), as the save writes it.
std::string saveHeaderBytes(uint8_t flags)
{
    SaveHeader header;
    header.flags = flags;
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    header.write(out);
    // The length is passed explicitly because the header holds zero bytes, at which a plain C
    // string would end.
    return std::string(file->text().c_str(), file->text().length());
}

// Covers the three ways a saved file can go: a header with the campaign flag, a header without it,
// and no header at all. The files hold only the header, so each load ends in a box, and the text
// and the played path tell which route was taken.
TEST_F(FrontEndTest, LoadSavedGameRoutesCampaignAndMissionSavesAndReportsFailures)
{
    startFrontEnd();
    const std::string campaignSave = saveHeaderBytes(1);
    const std::string missionSave = saveHeaderBytes(0);
    // The 11 bytes are the 7 characters of "<saveh>", a zero, the character 2, another zero and
    // the flags byte. The literal is split after the first zero because "\02" would be read as one
    // octal escape, and the count is given because of the zeros.
    ASSERT_EQ(campaignSave.substr(0, 11),
              std::string("<saveh>\0"
                          "2\0"
                          "\x01",
                          11));
    writeFile("user/save/campaign.sav", campaignSave);
    writeFile("user/save/mission.sav", missionSave);
    writeFile("user/$$current$$/left_over.txt", std::string("x"));

    // A campaign save that the campaign cannot load: no game, the error over the chosen menu.
    answerNextBox();
    loadSavedGame(menuManager, WideString("user/save/campaign.sav"), false, false);
    // An empty played path shows that the failure came before any game opened the file.
    EXPECT_EQ(playedPath(), "");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "campaign_failedload");
    EXPECT_EQ(boxes[0].screen, "main");
    EXPECT_FALSE(fs::exists(folder / "user/$$current$$/left_over.txt")) << "the current folder is emptied";
    EXPECT_TRUE(fs::is_directory(folder / "user/char"));

    // A mission save, and a file without a header, play on a local server;
    // neither holds a mission, which the client's box says.
    for (const char* path : {"user/save/mission.sav", "user/save/missing.sav"}) {
        SCOPED_TRACE(path);
        World::missionPath = WideString();
        boxes.clear();
        answerNextBox();
        loadSavedGame(menuManager, wide(path), false, false);
        EXPECT_EQ(playedPath(), path);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text, "<no box>");
        EXPECT_EQ(screenKind(), "main");
    }
    EXPECT_EQ(bed.app().exitCode(), 0);
}

TEST_F(FrontEndTest, RunClientModeRunsTheModeAndComesBackToTheTitleScreen)
{
    startFrontEnd();
    // Until its screens exist, the mode shows the "not available yet" box
    // inside the client's window, which has replaced the title screen (the
    // world editor's run is the editor's own test).
    for (Client::Mode mode : {Client::kMultiplayer}) {
        SCOPED_TRACE(mode);
        boxes.clear();
        answerNextBox();
        runClientMode(mode);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "frontEnd_notAvailable") << "without the gui text, the key";
        // The screen was noted while the box was up, so it tells what the client showed during the
        // run; screenKind() is read only after the return.
        EXPECT_EQ(boxes[0].screen, "blank");
        EXPECT_EQ(screenKind(), "main");
    }
}

TEST_F(FrontEndTest, MenuManagerReplacesAndCentresItsScreen)
{
    startFrontEnd();
    ASSERT_EQ(menuManager->rect(), (Rect{0, 0, 800, 600}));
    auto* title = dynamic_cast<WMainMenu*>(menuManager->firstChild());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->rect(), (Rect{0, 0, 800, 600}));

    // Making a window with the menu manager as its parent is all it takes to change screens: the
    // manager closes the old screen with the cancel code and centres the new one. Here (800 - 200)
    // / 2 = 300 and (600 - 100) / 2 = 250.
    auto* screen = new WWindow(menuManager, Rect{0, 0, 200, 100});
    EXPECT_TRUE(title->isClosing());
    EXPECT_EQ(title->exitCode(), kExitCancel);
    EXPECT_EQ(menuManager->firstChild(), screen);
    EXPECT_EQ(screen->nextSibling(), nullptr);
    EXPECT_EQ(screen->rect(), (Rect{300, 250, 500, 350}));

    // The manager takes the whole new size and centres its screen again: (1024 - 200) / 2 = 412
    // and (768 - 100) / 2 = 334.
    menuManager->onParentResized(Point{1024, 768});
    EXPECT_EQ(menuManager->rect(), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(screen->rect(), (Rect{412, 334, 612, 434}));
    // Odd differences round toward zero.
    auto* odd = new WWindow(menuManager, Rect{0, 0, 201, 101});
    // 1024 - 201 = 823 gives 411, and 768 - 101 = 667 gives 333.
    EXPECT_EQ(odd->topLeft(), (Point{411, 333}));
    // Replaced screens are only marked as closing at first; running frames lets the manager work
    // them off its close list.
    bed.frames(2);
    EXPECT_EQ(bed.manager().closeList().size(), 0u);
}

// A screen that writes down the close requests it gets.
class RequestProbe : public WWindow {
public:
    RequestProbe(WWindow* parent, std::vector<int32_t>& codes) : WWindow(parent, Rect{0, 0, 10, 10}), codes_(codes) {}
    // The request is noted and not passed to the base class, so the probe stays open. Tests can
    // thus tell a request that was forwarded from a screen that really closed.
    void requestClose(int32_t code) override { codes_.push_back(code); }

private:
    // The list belongs to the test and has to outlive any request made to the probe.
    std::vector<int32_t>& codes_;
};

using testsupport::fatalToStderr;

TEST_F(FrontEndTest, MenuManagerPassesCloseRequestsToItsScreen)
{
    startFrontEnd();
    std::vector<int32_t> codes;
    new RequestProbe(menuManager, codes);
    // The code is not handed through: the manager is asked with kExitOk and its screen receives
    // kExitCancel. The manager itself stays open.
    menuManager->requestClose(kExitOk);
    EXPECT_EQ(codes, (std::vector<int32_t>{kExitCancel}));
    EXPECT_FALSE(menuManager->isClosing());

    // The statement runs in a child process, so closing the screen there leaves this test's menu
    // alone. The handler is set inside it because the expected message is looked for on the
    // child's stderr. The fatal error comes when the manager is asked to close while its screen is
    // already closing.
    EXPECT_DEATH(
        {
            fatalChannel.setHandler(fatalToStderr);
            clearScreen();
            menuManager->firstChild()->close(kExitCancel);
            menuManager->requestClose(kExitCancel);
        },
        "Menu did not exit correctly!!");
}

TEST_F(FrontEndTest, RunGameFrontEndRunsTheMenuUntilEscape)
{
    bool sawMenu = false;
    // The whole script is queued up front, since runGameFrontEnd returns only when the menu has
    // ended. The idle steps give the title screen time to come up before it is looked at.
    bed.input()
        .idle(2)
        .then([&] {
            sawMenu = menuManager && dynamic_cast<WMainMenu*>(menuManager->firstChild()) &&
                bed.manager().modalTop() == menuManager;
        })
        .key(kKeyEscape, 27);
    runGameFrontEnd(&bed.manager());
    EXPECT_TRUE(sawMenu);
    EXPECT_EQ(bed.app().exitCode(), 1);
    // The global is cleared together with the deletion, so nothing is left pointing at the deleted
    // manager.
    EXPECT_EQ(menuManager, nullptr);
    EXPECT_EQ(bed.manager().firstChild(), nullptr) << "the manager is deleted";
    EXPECT_EQ(bed.manager().modalTop(), nullptr);
}

// A game a lobby launched whose lobby cannot be reached.
class UnreachableLobby : public TcpNetwork {
public:
    bool wasLobbyLaunched() override { return true; }
    // The attempt is counted before the throw, so the test can see that the front end really got
    // this far.
    bool lobbyConnect(Handler*) override
    {
        ++connects;
        throw XNetwork(WideString("net_lobbyConnect"));
    }
    // Static because the front end makes the object itself through the maker, and the test never
    // holds a pointer to it.
    static int connects;
};
int UnreachableLobby::connects = 0;

TEST_F(FrontEndTest, ALobbyThatCannotBeReachedEndsTheFrontEndQuietly)
{
    UnreachableLobby::connects = 0;
    setFrontEndNetworkMaker([] { return RefPtr<Network>(makeRef<UnreachableLobby>()); });
    EXPECT_NO_THROW(runGameFrontEnd(&bed.manager()));
    // The maker is global too; taking it out keeps the unreachable lobby away from the tests that
    // follow.
    setFrontEndNetworkMaker(nullptr);
    EXPECT_EQ(UnreachableLobby::connects, 1);
    // The lobby path neither runs nor deletes the manager: the root keeps it.
    ASSERT_NE(menuManager, nullptr);
    EXPECT_EQ(bed.manager().firstChild(), menuManager);
    EXPECT_EQ(bed.manager().modalTop(), nullptr);
}

TEST_F(FrontEndTest, ClosingTheDisplaysWindowEndsTheGameWhateverScreenIsUp)
{
    std::vector<int32_t> codes;
    // The probe ignores close requests, so it stands for a screen that does not give way. The game
    // must end all the same, with exit code 1 and the manager gone.
    bed.input().idle(2).then([&] { new RequestProbe(menuManager, codes); }).send(DisplayCloseEvent(&bed.display()));
    runGameFrontEnd(&bed.manager());
    EXPECT_EQ(codes, (std::vector<int32_t>{kExitCancel})) << "the screen is asked to cancel";
    EXPECT_EQ(bed.app().exitCode(), 1);
    EXPECT_EQ(menuManager, nullptr);
}

TEST_F(FrontEndTest, FirstRunPlaysTheIntroThenBuildsTheMenu)
{
    introShown = false;
    options.playedIntro = false;
    // 99 is a value the check cannot mistake for an empty title screen, so a callback that never
    // ran, or one that found no screen, fails the test.
    size_t childrenAtFirstPoll = 99;
    size_t buttonsLater = 0;
    bed.input()
        .then([&] {
            WWindow* title = menuManager ? menuManager->firstChild() : nullptr;
            childrenAtFirstPoll = title ? childCount(*title) : 99;
        })
        .idle(4)
        .then([&] {
            // Adding the comparison counts one for each child that is a button and nothing for
            // other windows.
            for (WWindow* c = menuManager->firstChild()->firstChild(); c; c = c->nextSibling())
                buttonsLater += dynamic_cast<WKYVButton*>(c) != nullptr;
        })
        .key(kKeyEscape, 27);
    runGameFrontEnd(&bed.manager());
    EXPECT_EQ(childrenAtFirstPoll, 0u) << "the title screen is empty until the intro has played";
    EXPECT_EQ(buttonsLater, 6u);
    EXPECT_TRUE(introShown);
    EXPECT_TRUE(options.playedIntro);
    EXPECT_EQ(bed.app().exitCode(), 1);
}

// Runs the front end twice without the disc. Only options.playedIntro is changed between the
// starts: introShown is still false after the first, so the second comes to the intro step again
// and skips it.
TEST_F(FrontEndTest, AMissingIntroDiscIsAskedForAtTheFirstStartOnly)
{
    installWithoutIntroDisc();

    // First start: the disc prompt over the root; cancelled, the game ends without a menu.
    introShown = false;
    options.playedIntro = false;
    cancelBoxes(5);
    runGameFrontEnd(&bed.manager());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].screen, "disc");
    EXPECT_EQ(menuManager, nullptr);
    EXPECT_EQ(bed.manager().firstChild(), nullptr) << "no menu manager was made";
    EXPECT_FALSE(options.playedIntro);
    EXPECT_FALSE(introShown);
    // The first start may not have used all the queued cancels; they must not act on the second
    // one.
    bed.input().clear();

    // A later start: the missing disc skips the intro without a prompt and the entries appear.
    options.playedIntro = true;
    size_t buttons = 0;
    cancelBoxes(4);
    bed.input()
        .then([&] {
            for (WWindow* c = menuManager->firstChild()->firstChild(); c; c = c->nextSibling())
                buttons += dynamic_cast<WKYVButton*>(c) != nullptr;
        })
        .key(kKeyEscape, 27);
    runGameFrontEnd(&bed.manager());
    // The list is not cleared between the starts, so the one entry is still the prompt of the
    // first.
    EXPECT_EQ(boxes.size(), 1u) << "no second prompt";
    EXPECT_EQ(buttons, 6u);
    EXPECT_TRUE(introShown);
    EXPECT_EQ(bed.app().exitCode(), 1);
}

} // namespace
} // namespace menutest
