// The multiplayer front screen's session list and joining, the host box's
// player limit, the mission loader and the character file screen.
#include "common/WKYVEditBox.h"
#include "common/WKYVInputBox.h"
#include "common/WKYVIntBox.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/WLoaderItem.h"
#include "game/gui/WSaveCharScreen.h"
#include "game/gui/lobby/WCreateServerBox.h"
#include "game/gui/lobby/WGameItem.h"
#include "game/gui/lobby/WLoadMissionScreen.h"
#include "game/gui/lobby/WMultiSetup.h"
#include "game/gui/lobby/WPassBox.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/window/WWindowManager.h"
#include "tests/game/gui/lobby/LobbyFixture.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/TextFit.h"
#include "tests/support/TestPaths.h"

namespace lobbytest {
namespace {

// Passed straight to onKeyPress as its first argument, so the key tests need no scripted input.
constexpr uint8_t kKeyReturn = 10;
constexpr uint8_t kKeyEscape = 11;

// Windows are made with plain new and not deleted by the tests: a closed window goes at the next
// frame. That is why bed.frames(1) follows a close, and why exit codes and chosen paths are read
// before it.
class FrontScreen : public LobbyFixture {
protected:
    // A server hosting a session of the name on a loopback network of its own.
    Server& hostSession(const std::string& name, int32_t maxPlayers, const std::string& password = "")
    {
        // The server lives on the heap, so the returned reference stays valid when a later call
        // makes the vector grow. Its index is the order of hosting, which the tests use to take
        // one session away.
        servers.push_back(std::make_unique<Server>());
        Server& server = *servers.back();
        server.addNetwork(halcyx::createLoopbackNetwork().get());
        server.host(wide(name), maxPlayers, wide(password));
        return server;
    }
    // At the next poll, closes the box of the type on top with the code (typing the text first when given).
    template <class Box> void closeBox(int32_t code)
    {
        // This only queues the answer. Call it before the call that opens the box, because that
        // call does not return until the box is closed. When something else is on top, or nothing
        // is, the step does nothing.
        bed.input().idle(1).then([this, code] {
            if (auto* box = dynamic_cast<Box*>(bed.manager().modalTop()))
                box->requestClose(code);
        });
    }
    static std::vector<std::string> sessionNames(WMultiSetup& screen)
    {
        // Names come in row order, so comparing the result checks the sorting as well as the
        // contents. The cast is unchecked and relies on every row being a WGameItem.
        std::vector<std::string> names;
        for (halcyx::WListItem* row : screen.serverList()->getItems())
            names.push_back(narrow(static_cast<WGameItem*>(row)->session().name));
        return names;
    }
    static std::vector<std::string> rowPaths(halcyx::WListBox* list)
    {
        // Gives each row's path as stored: a folder row has its bare name or "..", a file row its
        // path from the search folder. The rows must be WLoaderItems.
        std::vector<std::string> paths;
        for (halcyx::WListItem* row : list->getItems())
            paths.push_back(narrow(static_cast<WLoaderItem*>(row)->path));
        return paths;
    }
    // As a member of the derived class this is destroyed before ~LobbyFixture runs, so the
    // sessions are gone before the fixture draws its last frame and takes down the managers.
    std::vector<std::unique_ptr<Server>> servers;
    // Names no window; it only serves to call the handlers directly.
    halcyx::WindowEvent event{nullptr};
};

TEST_F(FrontScreen, SessionsKeepTheirSelectionRunningOnesCannotBeJoinedAndACancelledPasswordJoinsNothing)
{
    // Three sessions for three cases: open with a limit, locked by a password, and running with a
    // limit of 0, which means none. The list is expected in this order.
    hostSession("Early", 8);
    hostSession("Locked", 8, "secret");
    Server& running = hostSession("Running", 0);
    running.startGame(true);
    Client client(&bed.manager());
    auto* front = new WMultiSetup(&client, &client);
    ASSERT_EQ(sessionNames(*front), (std::vector<std::string>{"Early", "Locked", "Running"}));
    // Looks the row up at each call, so no row pointer is kept across a refresh that may rebuild
    // the list.
    const auto row = [&](int32_t i) { return static_cast<WGameItem*>(front->serverList()->itemAt(i)); };
    // The player count comes from the session itself, so only the format is fixed here: count and
    // "/8" with a limit, the count alone without one.
    EXPECT_EQ(narrow(row(0)->playersText()), std::to_string(row(0)->session().currentPlayers) + "/8");
    EXPECT_EQ(narrow(row(2)->playersText()), std::to_string(row(2)->session().currentPlayers)) << "no limit";
    EXPECT_TRUE(row(2)->isRunning());
    EXPECT_FALSE(front->joinButton()->isEnabled()) << "disabled when built";

    // A running session cannot be joined: selecting disables Join, a double click does nothing.
    front->serverList()->selectIndex(2, false);
    front->onServerSelected(event);
    EXPECT_FALSE(front->joinButton()->isEnabled());
    front->onServerActivated(event);
    EXPECT_FALSE(client.isJoined());
    EXPECT_FALSE(front->isClosing());

    // The selection follows its session when an earlier one goes.
    front->serverList()->selectIndex(1, false);
    front->onServerSelected(event);
    EXPECT_TRUE(front->joinButton()->isEnabled());
    // Ends "Early" but leaves an empty pointer in its place, so "Locked" is still servers[1]
    // further down. In the list it moves from row 1 to row 0, and the selection has to move with
    // it.
    servers.front().reset();
    front->refreshServerList();
    ASSERT_EQ(sessionNames(*front), (std::vector<std::string>{"Locked", "Running"}));
    EXPECT_EQ(front->serverList()->getSelectedIndex(), 0);

    // Cancelling the password box joins nothing and leaves the screen open.
    closeBox<WPassBox>(halcyx::kExitCancel);
    // "Locked" is selected and has a password, so join() opens the password box and returns once
    // the queued Cancel has closed it.
    front->join();
    EXPECT_FALSE(client.isJoined());
    EXPECT_FALSE(front->isClosing());
    EXPECT_TRUE(front->refreshEnabled());

    // A session that goes leaves nothing selected; Join keeps its state and joins nothing.
    servers[1].reset();
    front->refreshServerList();
    EXPECT_EQ(front->serverList()->getSelectedIndex(), -1);
    // The refresh does not touch the button, so join() can be reached with row -1 and has to cope
    // with that itself.
    EXPECT_TRUE(front->joinButton()->isEnabled());
    front->join();
    EXPECT_FALSE(client.isJoined());
    // Back leaves the screen with Cancel; the caller shows the title screen.
    front->onBack(event);
    EXPECT_TRUE(front->isClosing());
    EXPECT_EQ(front->exitCode(), halcyx::kExitCancel);
    bed.frames(1);
}

TEST_F(FrontScreen, AnAddressNoNetworkOpensForIsClearedByTheFirstRefresh)
{
    writeLocale("");
    writeFile("locale/errors/network.txt", "{net_noConnectIP} = {Nothing at <ip>.}\n");
    // Must be set before the screen is built, which takes the address from the options.
    options.lastIP = wide("10.1.2.3");
    // The network for the stored address cannot be made; the next one can.
    int32_t made = 0;
    // Replaces the fixture's maker and holds a reference to a local of this test. No network may
    // be made after the body ends; ~LobbyFixture then clears the maker.
    Client::setNetworkMaker([&made]() -> halcyx::RefPtr<halcyx::Network> {
        return made++ == 0 ? nullptr : halcyx::RefPtr<halcyx::Network>(halcyx::createLoopbackNetwork());
    });
    std::string shown;
    // Queued ahead of the constructors because the message box opens, and must be answered, while
    // they run. If no box comes up, the text stays empty and the first check fails.
    bed.input().idle(1).then([this, &shown] {
        if (auto* box = dynamic_cast<WKYVMessageBox*>(bed.manager().modalTop())) {
            shown = listText(box->textList());
            box->requestClose(halcyx::kExitOk);
        }
    });
    Client client(&bed.manager());
    auto* front = new WMultiSetup(&client, &client);
    EXPECT_NE(shown.find("Nothing at 10.1.2.3."), std::string::npos) << shown;
    EXPECT_TRUE(front->address().isEmpty());
    EXPECT_TRUE(options.lastIP.isEmpty());
    EXPECT_TRUE(front->addressBox()->text().isEmpty());
    EXPECT_NE(client.network(), nullptr) << "made again without an address";
    EXPECT_TRUE(front->refreshEnabled());
    EXPECT_FALSE(front->isClosing()) << "the screen is whole and stays";
    front->close(halcyx::kExitCancel);
    bed.frames(1);
}

TEST_F(FrontScreen, HostBoxStoresTheClampedLimitEvenWhenCancelled)
{
    // Pairs of typed and kept value: 0 and 1 rise to 2, 40 falls to 32, and 12 lies within the
    // range and stays.
    const std::pair<int32_t, int32_t> cases[] = {{1, 2}, {0, 2}, {40, 32}, {12, 12}};
    for (const auto& [typed, kept] : cases) {
        auto* box = new WCreateServerBox(&bed.manager(), wide("Ann"));
        EXPECT_EQ(narrow(box->nameBox->text()), "Ann");
        EXPECT_TRUE(box->passwordBox->isMasked()) << "the password is drawn as stars";
        box->maxClientsBox->setValue(typed);
        box->onMaxClientsChanged(event);
        EXPECT_EQ(box->maxClientsBox->getValue(), kept) << typed;
        box->closeCancel(event);
        EXPECT_EQ(options.maxClients, kept) << typed;
        bed.frames(1);
    }
    // A new box starts from the stored limit, here the 12 left by the last case above; reordering
    // the cases changes this number.
    EXPECT_EQ((new WCreateServerBox(&bed.manager(), WideString()))->maxClientsBox->getValue(), 12);
    bed.frames(1);
}

TEST_F(FrontScreen, MissionLoaderWalksTheTreeInCaseBlindOrder)
{
    MissionHeader plain = headerOf(MissionHeader::GameSkirmish, {}, {{"North", 1, 0}});
    writeMission("missions/b.mis", plain);
    writeMission("missions/A.MIS", plain);
    writeMission("missions/sub/c.mis", plain);
    // Rows are chosen by file name, not by contents: this file is left out for its extension,
    // while broken.mis is listed and only found unreadable when selected.
    writeFile("missions/notes.txt", "not a mission");
    writeFile("missions/broken.mis", "not a mission either");

    auto* loader = new WLoadMissionScreen(&bed.manager(), wide("missions/"));
    EXPECT_EQ(rowPaths(loader->list()),
              (std::vector<std::string>{"sub", "missions/A.MIS", "missions/b.mis", "missions/broken.mis"}))
        << "no row goes up from the top folder";
    EXPECT_TRUE(loader->folderSelected());
    EXPECT_TRUE(loader->loadButton()->isEnabled());
    // The first row is selected on opening, so load() enters "sub". There the first row is "..",
    // and the second load() goes back up.
    loader->load();
    EXPECT_EQ(narrow(loader->currentFolder()), "missions/sub");
    EXPECT_EQ(rowPaths(loader->list()), (std::vector<std::string>{"..", "missions/sub/c.mis"}));
    loader->load();
    EXPECT_EQ(narrow(loader->currentFolder()), "missions") << "up again";

    // A header without a picture shows none; an unreadable mission cannot be chosen.
    loader->list()->selectIndex(3, false);
    // Rows are again 0 "sub", 1 A.MIS, 2 b.mis, 3 broken.mis.
    loader->showFile();
    EXPECT_FALSE(loader->loadButton()->isEnabled());
    loader->list()->selectIndex(1, false);
    loader->showFile();
    EXPECT_TRUE(loader->loadButton()->isEnabled());
    EXPECT_EQ(loader->shownPreview(), nullptr);
    loader->onKeyPress(kKeyReturn, 0, 0);
    EXPECT_TRUE(loader->isClosing());
    EXPECT_EQ(loader->exitCode(), halcyx::kExitOk);
    EXPECT_EQ(narrow(loader->chosenPath), "missions/A.MIS");
    bed.frames(1);

    // Opened on a file, it selects that file; Escape cancels.
    loader = new WLoadMissionScreen(&bed.manager(), wide("missions/sub/C.mis"));
    // Row 0 is "..", so the file is row 1. It is found although the path given says C.mis and the
    // file is c.mis.
    EXPECT_EQ(loader->list()->getSelectedIndex(), 1);
    loader->onKeyPress(kKeyEscape, 0, 0);
    EXPECT_EQ(loader->exitCode(), halcyx::kExitCancel);
    bed.frames(1);
}

TEST_F(FrontScreen, CharacterFilesAreListedOverwrittenAndDeleted)
{
    Actor* actor = Actor::createInWorld();
    ASSERT_NE(actor, nullptr);
    const EntityHandle character = actor->handle();
    std::filesystem::create_directories(folder / "user/char");
    ASSERT_TRUE(saveCharacterFile(wide("user/char/b.chr"), character));
    ASSERT_TRUE(saveCharacterFile(wide("user/char/A.CHR"), character));
    writeFile("user/char/notes.txt", "x");
    // Counted with the actor already in the world and before a screen is built, as the baseline
    // for the check below.
    const int32_t entities = World::current->entities().countEntities();

    auto* edit = new WSaveCharScreen(&bed.manager(), EntityHandle(), false);
    EXPECT_EQ(rowPaths(edit->list()), (std::vector<std::string>{"user/char/A.CHR", "user/char/b.chr"}));
    // Destroyed entities are counted until they are purged, so the purge has to come before the
    // comparison.
    World::current->entities().purgeDestroyedEntities();
    EXPECT_EQ(World::current->entities().countEntities(), entities) << "showing a name leaves no character behind";
    EXPECT_TRUE(edit->deleteButton()->isEnabled());
    // The answer to the question that deleteSelected() asks; row 0, A.CHR, is the one selected.
    closeBox<WKYVMessageBox>(halcyx::kExitYes);
    edit->deleteSelected();
    EXPECT_FALSE(std::filesystem::exists(folder / "user/char/A.CHR"));
    EXPECT_EQ(rowPaths(edit->list()), (std::vector<std::string>{"user/char/b.chr"}));
    edit->onKeyPress(kKeyReturn, 0, 0);
    EXPECT_EQ(edit->exitCode(), halcyx::kExitOk);
    EXPECT_EQ(narrow(edit->chosenPath), "user/char/b.chr");
    bed.frames(1);

    // Saving from the row "b" under the name "c": the new file first, then the old row's file goes.
    auto* save = new WSaveCharScreen(&bed.manager(), character, true);
    // Row 0 stands for the character being saved, row 1 is b.chr, the one file left.
    ASSERT_EQ(save->list()->getItems().size(), 2u);
    EXPECT_FALSE(save->deleteButton()->isEnabled()) << "the character being saved has no file";
    EXPECT_NE(listText(save->infoText()).find("Name: "), std::string::npos);
    save->list()->selectIndex(1, false);
    save->showSelected();
    // Queued before saveOrEdit(), which asks for the name and waits. Only "c" is typed; the folder
    // and ".chr" are added by the save.
    bed.input().idle(1).then([this] {
        if (auto* box = dynamic_cast<WKYVInputBox*>(bed.manager().modalTop())) {
            box->editBox->setText(wide("c"));
            box->requestClose(halcyx::kExitOk);
        }
    });
    save->saveOrEdit();
    EXPECT_EQ(save->exitCode(), halcyx::kExitOk);
    EXPECT_TRUE(std::filesystem::exists(folder / "user/char/c.chr"));
    EXPECT_FALSE(std::filesystem::exists(folder / "user/char/b.chr"));
    // The save may leave no temporary file beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(folder / "user/char/c.chr.tmp"));
    bed.frames(1);
}

// With the built-in texts and the style file's fonts every caption of the front screen fits its box.
TEST_F(FrontScreen, TheBuiltInTextsFitTheFrontScreen)
{
    // The manager is global and the fixture does not destroy it, so an earlier test in the same
    // process may have created it already.
    if (!halcyx::imageFormatManager.isCreated()) {
        halcyx::imageFormatManager.setCreated(true);
        halcyx::imageFormatManager.create();
    }
    // Replaces the fixture's search path, so its small locale is no longer found. The order
    // matters: path first, then the texts, then the fonts, and only then the screen that is
    // measured.
    halcyx::fileManager.setSearchPath(
        wide(windowtest::scratchUserFolder(halcyx::test::scratchFolder()).string() + ";" + KYV_DATA_DIR + "/core"));
    language.load(WideString("locale"));
    windowtest::useStyleFileFonts(*style);
    Client client(&bed.manager());
    auto* front = new WMultiSetup(&client, &client);
    // Compared with an empty list rather than by size, so a failure prints the captions that are
    // too wide.
    EXPECT_EQ(windowtest::labelsWiderThanTheirBoxes(*front), std::vector<std::string>());
    front->close(halcyx::kExitCancel);
    bed.frames(1);
}

} // namespace
} // namespace lobbytest
