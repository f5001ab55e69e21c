#include "main_menu/FrontEnd.h"

#include <memory>
#include <utility>

#include "game/campaign/CampaignData.h"
#include "common/InstallMedia.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/UserFolders.h"
#include "common/WKYVMessageBox.h"
#include "game/gui/SaveHeader.h"
#include "game/net/Client.h"
#include "game/world/World.h"
#include "halcyx/app/Application.h"
#include "halcyx/display/DisplayCloseEvent.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/network/TcpNetwork.h"
#include "halcyx/string/Exception.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WWindowManager.h"
#include "main_menu/WEndScreen.h"
#include "main_menu/WMainMenu.h"
#include "game/gui/saveload/QuickSaveFile.h"
#include "main_menu/WMenuManager.h"
#include "main_menu/WSingleMain.h"
#include "main_menu/WTutMain.h"

namespace kyv {

using halcyx::WideString;
using halcyx::WWindow;

WMenuManager* menuManager = nullptr;
bool introShown = false;

namespace {

FrontEndNetworkMaker g_makeNetwork = halcyx::createTcpNetwork;

// Closing the display's window ends the game, whatever screen or box is up.
class CloseQuits : public halcyx::EventHandler {
public:
    explicit CloseQuits(halcyx::Application& application) : application_(application)
    {
        halcyx::eventManager.addListener(halcyx::EventCallback(this, &CloseQuits::onClose),
                                         halcyx::DisplayCloseEvent::eventTypeId);
    }
    void onClose(const halcyx::DisplayCloseEvent&) { application_.quit(); }

private:
    halcyx::Application& application_;
};

void clearSessionFlags()
{
    if (World::current) {
        World::current->sessionFlag = 0;
        World::current->editorFlag = 0;
    }
}

void clearEndScreenFlags()
{
    showDeathScreen = false;
    showFailScreen = false;
    showWinScreen = false;
}

// Plays a saved game under the parent until it ends; the error key it ended
// with (empty when none).
WideString playSavedGame(WWindow* parent, const WideString& path)
{
    Client client(parent);
    cleanCurrentFolder();
    createUserFolders();
    SaveHeader header;
    const bool headerRead = header.readFromFile(path);
    try {
        if (headerRead && header.flags != 0) {
            halcyx::Status quiet;
            if (!campaignData || !campaignData->loadGame(path, &quiet))
                return WideString("campaign_failedload");
            client.runMode(Client::kCampaign);
        } else {
            client.startLocalGame(path);
        }
    } catch (const halcyx::XRuntime& error) {
        return error.message();
    }
    return WideString();
}

// The end screen with its music and picture; the three flags are cleared.
void openEndScreen(const char* music, const char* picture, bool toSinglePlayerMenu, bool toTutorialMenu)
{
    halcyx::soundManager.playMusic(WideString(music), 1, 0);
    if (menuManager)
        new WEndScreen(menuManager, WideString(picture), toSinglePlayerMenu, toTutorialMenu);
    clearEndScreenFlags();
}

} // namespace

void runGameFrontEnd(WWindow* root)
{
    if (!root)
        return;
    halcyx::WWindowManager* windows = root->manager();
    halcyx::Application* application = windows ? windows->application() : nullptr;
    std::unique_ptr<CloseQuits> closeQuits;
    if (application)
        closeQuits = std::make_unique<CloseQuits>(*application);

    if (!options.playedIntro && !InstallMedia::requireMissionDisc(root, WideString("A"), false))
        return;

    menuManager = new WMenuManager(root); // a child of the root: the tree owns it

    halcyx::RefPtr<halcyx::Network> network;
    bool lobbyLaunched = false;
    try {
        network = g_makeNetwork();
        lobbyLaunched = network && network->wasLobbyLaunched();
    } catch (...) {
        lobbyLaunched = false; // a failed network start is a start without a lobby
    }

    if (lobbyLaunched) {
        // The manager is neither run nor deleted here: the root deletes it at shut-down.
        Client client(menuManager);
        // A lobby that cannot be reached ends the game like a failed lobby game.
        try {
            // The lobby game's client takes the session's events over once it runs.
            network->lobbyConnect(nullptr);
            client.runLobbyLaunched(network.get());
        } catch (const halcyx::XRuntime&) {
        }
        return;
    }

    network.reset();
    menuManager->runModal();
    // Closed rather than deleted outright, so that it leaves the modal stack
    // too; the window manager deletes it at once.
    WMenuManager* finished = std::exchange(menuManager, nullptr);
    finished->close(halcyx::kExitCancel);
    if (windows)
        windows->deleteClosedWindows();
}

void setFrontEndNetworkMaker(FrontEndNetworkMaker maker)
{
    g_makeNetwork = maker ? maker : halcyx::createTcpNetwork;
}

void runClientMode(Client::Mode mode)
{
    WideString message;
    {
        Client client(menuManager);
        try {
            client.runMode(mode);
        } catch (const halcyx::XRuntime& error) {
            message = error.message();
        }
    }
    returnToFrontEnd(menuManager, message, false, false);
}

void loadSavedGame(WWindow* parent, const WideString& path, bool toSinglePlayerMenu, bool toTutorialMenu)
{
    const WideString message = playSavedGame(parent, path);
    returnToFrontEnd(parent, message, toSinglePlayerMenu, toTutorialMenu);
}

void quickLoadGame(WWindow* screen)
{
    const WideString path = quickSavePath();
    if (halcyx::fileManager.exists(path)) {
        loadSavedGame(menuManager, path, false, false);
        return;
    }
    WKYVMessageBox::showError(screen, language.text(WideString("quickSave_noFile")));
}

WideString playPendingSaveGames(WWindow* parent)
{
    // A saved game asked for from inside a game loads here, in a loop rather
    // than through loadSavedGame, so that loading from game to game never
    // deepens the call stack: each game that ends comes back to this loop.
    WideString message;
    while (!pendingSaveGame.isEmpty() && message.isEmpty()) {
        if (parent) {
            new WWindow(parent); // a blank screen in place of the finished game's window
            if (halcyx::WWindowManager* windows = parent->manager())
                windows->deleteClosedWindows();
        }
        const WideString path = std::exchange(pendingSaveGame, WideString());
        message = playSavedGame(parent, path);
        clearSessionFlags();
    }
    return message;
}

void returnToFrontEnd(WWindow* parent, const WideString& endMessage, bool toSinglePlayerMenu, bool toTutorialMenu)
{
    WideString message = endMessage;
    clearSessionFlags();
    if (message.isEmpty())
        message = playPendingSaveGames(parent);

    if (showDeathScreen) {
        openEndScreen("battle/MX_END_DTH.MP3", "gui/back/deathscreen.jpg", toSinglePlayerMenu, toTutorialMenu);
    } else if (showFailScreen) {
        openEndScreen("battle/MX_END_INC.MP3",
                      leaderIsMale ? "gui/back/failscreenmale.jpg" : "gui/back/failscreenfemale.jpg",
                      toSinglePlayerMenu, toTutorialMenu);
    } else if (showWinScreen && (!campaignData || campaignData->isEmpty())) {
        openEndScreen("battle/MX_END_VCT.MP3", "gui/back/winscreen.jpg", toSinglePlayerMenu, toTutorialMenu);
    } else if (!parent) {
        // No screen to open a menu under.
    } else if (toSinglePlayerMenu) {
        new WSingleMain(parent);
    } else if (toTutorialMenu) {
        new WTutMain(parent);
    } else {
        new WMainMenu(parent);
    }

    // The box looks the key up in the error tables (the key itself when none has it).
    if (!message.isEmpty() && parent)
        WKYVMessageBox::showError(parent->getRoot(), message);
}

} // namespace kyv
