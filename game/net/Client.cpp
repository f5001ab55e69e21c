#include "game/net/Client.h"

#include <memory>
#include <utility>

#include "game/campaign/CampaignData.h"
#include "common/InstallMedia.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVStatus.h"
#include "game/core/VarTable.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/gui/NotAvailable.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/net/WDummyGameSetup.h"
#include "game/world/SpawnDriver.h"
#include "game/world/World.h"
#include "halcyx/app/Application.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/network/TcpNetwork.h"
#include "halcyx/math/Rect.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/string/Exception.h"
#include "halcyx/time/Clock.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WWindowManager.h"

namespace kyv {

namespace {

Client::GameScreenFactory& gameScreenFactory()
{
    static Client::GameScreenFactory factory;
    return factory;
}

Client::SquadScreenFactory& squadScreenFactory()
{
    static Client::SquadScreenFactory factory;
    return factory;
}

Client::CampaignScreenFactory& campaignScreenFactory()
{
    static Client::CampaignScreenFactory factory;
    return factory;
}

Client::NetworkMaker& networkMaker()
{
    static Client::NetworkMaker maker;
    return maker;
}

Client::FrontScreenFactory& frontScreenFactory()
{
    static Client::FrontScreenFactory factory;
    return factory;
}

Client::LobbyFactory& lobbyFactory()
{
    static Client::LobbyFactory factory;
    return factory;
}

Client::EditorFactory& editorFactory()
{
    static Client::EditorFactory factory;
    return factory;
}

std::function<void()>& closeRequestHook()
{
    static std::function<void()> hook;
    return hook;
}

// The window of the parent's full size (an empty one without a parent).
halcyx::Rect fullRect(halcyx::WWindow* parent)
{
    return parent ? halcyx::Rect{0, 0, parent->width(), parent->height()} : halcyx::Rect{0, 0, 0, 0};
}

// The non-empty lines of the table, each cut to 255 characters; none when it is missing.
std::vector<halcyx::WideString> readTableLines(const halcyx::WideString& path)
{
    std::vector<halcyx::WideString> lines;
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file)
        return lines;
    std::string text;
    char buffer[4096];
    for (int32_t n; (n = file->read(buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 255)
            line.resize(255);
        if (!line.empty())
            lines.emplace_back(line.c_str());
        start = end + 1;
    }
    return lines;
}

// A fresh world in place of the current one (a first one when none exists).
void freshWorld()
{
    if (World::current)
        recreateWorld();
    else {
        World::current = std::make_unique<World>();
        World::current->reset();
    }
}

} // namespace

Client::Client(halcyx::WWindow* parent)
    : WWindow(parent, fullRect(parent)),
      recording_(std::make_unique<Recording>()),
      inputRecording_(std::make_unique<InputRecording>())
{
    recruitFiles_ = readTableLines(halcyx::WideString("tables/mplayer.txt"));
    loadInputPlayback();
}

Client::~Client()
{
    // The screens inside reach the client (its orders, its players, its server) for as long as they live, so
    // they go first, while it is whole; then the session's network and server.
    closeScreens();
    resetSession();
}

void Client::closeScreens()
{
    // A screen still open (a quit ends the modal runs without closing them) is closed, so that it leaves the
    // modal stack too. A screen that closed waits on the window manager's close list for its next poll, which
    // may come only after the client has gone (in the front end's next game, or at the program's end): those
    // go now as well, with everything they closed in turn (the in-game window's panels).
    // Closing takes a screen out of the client's children (one closing may take others along).
    while (halcyx::WWindow* screen = firstChild())
        screen->close(halcyx::kExitCancel);
    if (halcyx::WWindowManager* windows = manager())
        windows->deleteClosedWindows();
}

void Client::setGameScreenFactory(GameScreenFactory factory)
{
    gameScreenFactory() = std::move(factory);
}

void Client::setSquadScreenFactory(SquadScreenFactory factory)
{
    squadScreenFactory() = std::move(factory);
}

void Client::setNetworkMaker(NetworkMaker maker)
{
    networkMaker() = std::move(maker);
}

halcyx::RefPtr<halcyx::Network> Client::makeNetwork()
{
    return networkMaker() ? networkMaker()() : halcyx::createTcpNetwork();
}

void Client::setFrontScreenFactory(FrontScreenFactory factory)
{
    frontScreenFactory() = std::move(factory);
}

void Client::setLobbyFactory(LobbyFactory factory)
{
    lobbyFactory() = std::move(factory);
}

void Client::setEditorFactory(EditorFactory factory)
{
    editorFactory() = std::move(factory);
}

void Client::setCampaignScreenFactory(CampaignScreenFactory factory)
{
    campaignScreenFactory() = std::move(factory);
}

void Client::setCloseRequestHook(std::function<void()> hook)
{
    closeRequestHook() = std::move(hook);
}

// ---- Run entry points

void Client::runMode(Mode mode)
{
    // The settings file may ask network games to compare their checksums; nothing on screen does.
    if (options.netChecksums)
        setChecksumMode(true);
    if (World::current)
        World::current->sessionFlag = 1;
    switch (mode) {
    case kHostGame:
        runHostLobby();
        break;
    case kMultiplayer:
        if (World::current)
            World::current->sessionFlag = 0;
        runMultiplayer();
        break;
    case kWorldEditor:
        if (World::current) {
            World::current->sessionFlag = 0;
            World::current->editorFlag = 1;
        }
        runEditor();
        break;
    case kCampaign:
        runCampaign();
        break;
    default:
        break;
    }
}

void Client::startLocalGame(const halcyx::WideString& path)
{
    startLocalServer();
    if (World::current)
        World::current->sessionFlag = 1;
    missionPath_ = path;
    server_->missionPath = path;
    auto* setup = new WDummyGameSetup(this, halcyx::Rect{0, 0, 800, 600}, this, server_.get());
    setup->centerInParent();
    if (runScreen(setup) == halcyx::kExitOk)
        chooseSquadAndPlay();
}

void Client::runLobbyLaunched(halcyx::Network* network)
{
    resetSession();
    freshWorld();
    joinLobbySession(network);
    if (runLobby() == halcyx::kExitOk)
        chooseSquadAndPlay();
    runEndScreen(false);
}

void Client::runHostLobby()
{
    startLocalServer();
    // A recording started from the lobby goes straight to the game.
    if (runLobby() == halcyx::kExitOk) {
        if (noCatchUp_)
            runGameScreen();
        else
            chooseSquadAndPlay();
        halcyx::soundManager.stopMusic(true);
    }
    halcyx::soundManager.setPlaylistMode(true);
}

void Client::runMultiplayer()
{
    prepareNetworkGame();
    const bool haveFront = frontScreenFactory() && manager() && !closed_;
    if ((haveFront ? runScreen(frontScreenFactory()(*this)) : runUnavailableScreen()) != halcyx::kExitOk)
        return;
    do {
        returnToLobby_ = 0;
        spawned_ = 0;
        awaitingView_ = 0;
        started_ = 0;
        allLoaded_ = 0;
        resetForGame();
        if (server_)
            server_->resetForNextGame();
        if (runLobby() == halcyx::kExitOk)
            chooseSquadAndPlay();
        if (closed_ || quitRequested())
            break;
        finishMultiplayerGame();
    } while (returnToLobby_ && !closed_ && !quitRequested());
    halcyx::soundManager.stopMusic(true);
    returnToLobby_ = 0;
    halcyx::soundManager.setPlaylistMode(true);
}

void Client::finishMultiplayerGame()
{
    // The others learn at once that this player left, not only when he closes his end screen: a host going back
    // to the lobby takes the game back there at once, and the joiners follow.
    if (!returnToLobby_)
        resetSession();
    else if (server_)
        server_->resetForNextGame();
    runEndScreen(true);
}

void Client::runEditor()
{
    startLocalServer();
    if (!editorFactory() || !manager() || closed_) {
        runUnavailableScreen();
        return;
    }
    // The editor's granted close ends this run; the front end shows the title screen again.
    runScreen(editorFactory()(*this));
}

void Client::runCampaign()
{
    startLocalServer();
    do {
        campaignLoopMayEnd = true;
        allLoaded_ = 0;
        if (server_)
            server_->resetForNextGame();
        resetForGame();
        if (!campaignData || campaignData->pendingMission.isEmpty()) {
            halcyx::soundManager.setWorldMapMode(true);
            const bool haveMap = campaignScreenFactory() && manager() && !closed_;
            const int32_t code = haveMap ? runScreen(campaignScreenFactory()(*this)) : runUnavailableScreen();
            halcyx::soundManager.setWorldMapMode(false);
            if (code == halcyx::kExitCancel)
                break;
        }
        if (closed_ || quitRequested())
            break;
        auto* setup = new WDummyGameSetup(this, halcyx::Rect{0, 0, 800, 600}, this, server_.get());
        setup->centerInParent();
        if (runScreen(setup) == halcyx::kExitOk) {
            missionPath_ = campaignData ? campaignData->pendingMission : halcyx::WideString();
            if (campaignData && options.bonusMission)
                campaignData->variables.set(halcyx::WideString("QUARROWBY_EXISTS"), halcyx::WideString("TRUE"));
            // The disc table lists missions by name: the mission's bare name, or the encounter's mission.
            const halcyx::WideString discName = campaignData ? campaignData->encounterMissionName() : missionPath_;
            if (!InstallMedia::requireMissionDisc(this, discName, false))
                break;
            chooseSquadAndPlay();
        }
        halcyx::soundManager.stopMusic(true);
    } while (!closed_ && !quitRequested() &&
             (!campaignLoopMayEnd || !campaignData || !campaignData->isMissionKindSet()));
    halcyx::soundManager.setPlaylistMode(true);
    if (campaignData)
        campaignData->reset();
}

// ---- Session steps

void Client::resetSession()
{
    receivedFrames_.clear();
    hostChecksums_.clear();
    localChecksums_.clear();
    squadFiles_.clear();
    squads_.clear();
    disconnect();
    server_.reset();
}

void Client::startLocalServer()
{
    resetSession();
    freshWorld();
    auto server = std::make_unique<Server>();
    server->addLocalNetwork();
    server->options = options.gameOptions;
    server->singlePlayer = true;
    server->host(halcyx::WideString("SinglePlayer"), 1, halcyx::WideString());
    server_ = std::move(server);
    connectLocal();
    join(halcyx::WideString(), nullptr);
    localSession_ = 1;
    ownPlayer_.ready = 1;
    sendPlayerInfo();
}

void Client::prepareNetworkGame()
{
    resetSession();
    freshWorld();
    useTcpNetwork(halcyx::WideString());
    localSession_ = 0;
}

void Client::useTcpNetwork(const halcyx::WideString& address)
{
    // A network that cannot be created or opened leaves the client without
    // one; the multiplayer screens report it when they host or join.
    try {
        halcyx::RefPtr<halcyx::Network> network = makeNetwork();
        if (network)
            setNetwork(network.get(), address);
    } catch (const halcyx::XRuntime&) {
        disconnect();
    }
}

void Client::joinLobbySession(halcyx::Network* network)
{
    const halcyx::String name = network->lobbyPlayerName().toNarrow();
    ownPlayer_.setName(name.chars());
    if (network->isHosting()) {
        disconnect();
        auto server = std::make_unique<Server>();
        server->options = options.gameOptions;
        server->addLocalNetwork();
        server->addNetwork(network);
        server->host(halcyx::WideString(), 0, halcyx::WideString());
        connectLocal();
        join(halcyx::WideString(), nullptr);
        setServer(std::move(server));
        ownPlayer_.ready = 1;
        sendPlayerInfo();
    } else {
        localSession_ = 0;
        setNetwork(network, halcyx::WideString());
        join(halcyx::WideString(), nullptr);
    }
    ownPlayer_.setName(name.chars());
    sendPlayerInfo();
    if (World::current)
        World::current->sessionFlag = 1;
}

void Client::resetForGame()
{
    frameLimit_ = 1;
    lastSendTick_ = 0;
    ownPlayer_.ready = server_ ? 1 : 0;
    ownPlayer_.squadReceived = 0;
    ownPlayer_.loaded = 0;
}

ClientQueues Client::saveQueues()
{
    if (server_)
        server_->poll();
    poll();
    ClientQueues queues;
    queues.frameLimit = frameLimit_;
    queues.lastSendTick = lastSendTick_;
    queues.outgoing = outgoing_;
    for (const std::unique_ptr<CommandFrame>& frame : receivedFrames_)
        queues.frames.push_back(frame->clone());
    return queues;
}

void Client::restoreQueues(ClientQueues&& queues)
{
    frameLimit_ = queues.frameLimit;
    lastSendTick_ = queues.lastSendTick;
    outgoing_ = std::move(queues.outgoing);
    receivedFrames_ = std::move(queues.frames);
}

bool Client::chooseSquadAndPlay()
{
    if (!chooseSquad())
        return false;
    enterMission();
    return true;
}

bool Client::chooseSquad()
{
    if (localSession_) {
        if (World::current)
            World::current->sessionFlag = 1;
        return true;
    }
    if (!squadScreenFactory())
        return runUnavailableScreen() == halcyx::kExitOk;
    // The wait window is the caller's to delete: closing it only takes it off the screen.
    auto wait = manager() && !closed_ ? std::make_unique<WKYVStatus>(this) : nullptr;
    std::vector<EntityHandle> offered = loadOfferedCharacters(wait.get());
    wait.reset();
    halcyx::WWindow* screen = manager() && !closed_ ? squadScreenFactory()(*this, offered) : nullptr;
    if (screen == nullptr) {
        // No screen could run: the characters go as they would with it.
        for (EntityHandle character : offered)
            if (character.isValid())
                character.get()->destroy();
        return false;
    }
    return runScreen(screen) == halcyx::kExitOk;
}

std::vector<EntityHandle> Client::loadOfferedCharacters(halcyx::WWindow* progress)
{
    std::vector<EntityHandle> offered;
    std::vector<halcyx::WideString> custom;
    if (gameOptions_.customChars) {
        halcyx::FolderListing listing;
        halcyx::fileManager.getFolder(halcyx::WideString("user/char"), listing);
        for (const halcyx::WideString& name : listing.names) {
            // Only plain names: a character is read from inside the folder.
            if (halcyx::isPlainName(name) && halcyx::matchesNamePattern(halcyx::pathBytes(name).chars(), "*.chr"))
                custom.push_back(name);
        }
    }
    const size_t total = recruitFiles_.size() + custom.size();
    size_t done = 0;
    auto advance = [&] {
        ++done;
        if (auto* status = dynamic_cast<WKYVStatus*>(progress))
            status->setFraction(static_cast<float>(done) / static_cast<float>(total));
    };
    for (const halcyx::WideString& file : recruitFiles_) {
        halcyx::WideString folder;
        halcyx::WideString name;
        halcyx::splitPath(file, &folder, &name, nullptr);
        const halcyx::WideString path = halcyx::makePath(folder, name, halcyx::WideString("chr"));
        EntityHandle unit = loadCharacterFile(path, 1);
        if (unit.isValid()) {
            // A stock character travels to the server as the file it came
            // from (a character file names no file of its own).
            unit.get()->setEntPath(path);
            unit.get()->markStockCharacter();
            if (unit.get()->isActor())
                offered.push_back(unit);
            else
                unit.get()->destroy();
        }
        advance();
    }
    for (const halcyx::WideString& name : custom) {
        EntityHandle unit = loadCharacterFile(halcyx::WideString("user/char/") + name, 1);
        if (unit.isValid() && unit.get()->isActor())
            offered.push_back(unit);
        else if (unit.isValid())
            unit.get()->destroy();
        advance();
    }
    return offered;
}

bool Client::addSquadCharacter(EntityHandle character)
{
    std::vector<uint8_t> payload;
    if (!character.isValid() || !makeCharacterPayload(character, payload))
        return false;
    squadFiles_.push_back(std::move(payload));
    return true;
}

void Client::enterMission()
{
    if (!World::current)
        return;
    World& world = *World::current;
    gameError_ = halcyx::WideString();
    // The mission brings its own music: neither the menus' playlist nor the world map's plays on.
    halcyx::soundManager.setPlaylistMode(false);
    halcyx::soundManager.setWorldMapMode(false);
    loadingMission_ = 1;
    bool savedGame = false;
    try {
        // A saved game holds the hosted server's record after the world's own.
        SessionLink link(server_.get(), this);
        // The wait window shows how far the mission has opened; it is this function's to delete.
        auto wait = manager() && !closed_ ? std::make_unique<WKYVStatus>(this) : nullptr;
        world.openMission(missionPath_, true, wait.get(), &link);
        if (wait)
            wait->close(halcyx::kExitCancel);
        wait.reset();
        halcyx::WideString extension;
        halcyx::splitPath(missionPath_, nullptr, nullptr, &extension);
        savedGame = sameTableName(extension, halcyx::WideString("sav"));
        // A saved game goes on from its own tick: the client's saved queues hold the frames
        // still to run and the frame limit. A save without them (an older one, or one a
        // headless run wrote) runs on its own up to the server's next frame, which the
        // server's saved clock sends, instead of waiting at the saved tick for a frame that
        // never comes.
        if (!link.restoredQueues() && link.keptFrameTick() > 0)
            frameLimit_ = link.keptFrameTick();
    } catch (const halcyx::XRuntime& error) {
        loadingMission_ = 0;
        gameError_ = error.message();
        showErrorText(language.errorText(gameError_));
        return;
    }
    loadingMission_ = 0;
    world.setGameOptions(gameOptions_, !localSession_);
    for (const PlayerInfo& player : players_)
        world.acceptPlayer(player);
    // A campaign mission goes on at the campaign's date; the clock starts when the squad has been spawned.
    // Only a game the player loads keeps its own date: a mission state stored when the squad left it (a
    // location or a marked spot entered again from the map) is a saved game too, but the campaign's time
    // has gone on since.
    const bool campaign = campaignData && !campaignData->isEmpty();
    if (campaign && (campaignData->missionEntered != 0 || !savedGame)) {
        world.gameTimeMs = campaignData->gameTime;
        world.lastSlowPassMs = campaignData->lastSlowUpdate;
    }
    sendSquads();
    runGameScreen();
    // The time the mission took is the campaign's.
    if (campaign && campaignData && !campaignData->isEmpty() && World::current) {
        campaignData->gameTime = World::current->gameTimeMs;
        campaignData->lastSlowUpdate = World::current->lastSlowPassMs;
    }
    // A game that could not place a squad ends here: its error is shown over the client.
    if (!gameError_.isEmpty())
        showErrorText(language.errorText(gameError_));
}

int32_t Client::runGameScreen()
{
    // The screen is built only where a modal loop can run it.
    ClientWindow* screen = gameScreenFactory() && manager() && !closed_ ? gameScreenFactory()(*this) : nullptr;
    if (screen && World::current && !localSession_ && !allLoaded_) {
        // Until every player has loaded, the view looks at the middle of the map (map units, four to a world
        // unit) under the list of the players.
        const halcyx::IntegerBox& box = World::current->map().bounds();
        const halcyx::Vector3 centre(static_cast<float>(box.minimum.x + box.maximum.x) * 0.5f * 0.25f,
                                     static_cast<float>(box.minimum.y + box.maximum.y) * 0.5f * 0.25f,
                                     static_cast<float>(box.minimum.z + box.maximum.z) * 0.5f * 0.25f);
        screen->showLoadingList(centre);
    }
    runStartTriggers();
    const int32_t code = runScreen(screen);
    startTriggersRun_ = 0;
    return code;
}

void Client::runStartTriggers()
{
    // The mission's start triggers run once per game, in every peer alike, before the first tick and with the
    // in-game window already in place, before the squads are spawned.
    if (startTriggersRun_ || !World::current)
        return;
    startTriggersRun_ = 1;
    World::current->makeCurrentTriggerWorld();
    World::current->triggers.startMission();
}

void Client::spawnPlayers()
{
    World& world = *World::current;
    // The single player takes the mission's first seat, on team 1.
    if (localSession_ && !players_.empty()) {
        players_.front().missionPlayer = 1;
        players_.front().team = 1;
    }
    world.prepareSpawning();
    std::vector<SpawnParticipant> participants;
    for (const PlayerInfo& player : players_) {
        SpawnParticipant participant;
        participant.record = player;
        for (const Squad& squad : squads_)
            if (squad.playerId == player.playerId) {
                participant.squad.assign(squad.files.begin(), squad.files.end());
                break;
            }
        // A campaign mission's squad is the one the campaign stored; the spawn empties the store.
        if (localSession_ && participant.squad.empty() && campaignData && !campaignData->isEmpty())
            participant.squad.assign(campaignData->squadStore.begin(), campaignData->squadStore.end());
        participants.push_back(std::move(participant));
    }
    SpawnDriver::seatAll(world, participants);
    for (const SpawnParticipant& participant : participants)
        if (participant.pass == 0) {
            world.printMessage("Player %d(%s) was refused spawning by the world", participant.record.playerId,
                               participant.record.nameText());
            throw halcyx::XRuntime(halcyx::WideString("mission_spawnpl"));
        }
    world.finishSpawning();
    spawned_ = 1;
    // A network game's player learns how he takes part once every squad has its seat: only one whose seat
    // took no squad (no spawn point the world could give him) watches.
    if (!localSession_) {
        bool observing = true;
        for (const Player& player : world.players)
            if (isLocalPlayer(&player) && player.info.observer == 0)
                observing = false;
        world.printMessage(observing ? "Loading Done... [Observer Mode]" : "Loading Done...");
    }
}

// ---- Queries

Client::ClientWindow* Client::findClientWindow() const
{
    for (WWindow* child = firstChild(); child; child = child->nextSibling())
        if (auto* screen = dynamic_cast<ClientWindow*>(child); screen && !screen->isClosing())
            return screen;
    return nullptr;
}

PlayerInfo* Client::findPlayer(int32_t id)
{
    for (PlayerInfo& player : players_)
        if (player.playerId == id)
            return &player;
    return nullptr;
}

bool Client::isLocalPlayer(const Player* player) const
{
    return player && player->info.playerId == playerId_;
}

void Client::setServer(std::unique_ptr<Server> server)
{
    server_ = std::move(server);
}

// ---- Boxes and screens

void Client::showErrorText(const halcyx::WideString& text)
{
    shownMessages_.push_back(text);
    if (manager())
        WKYVMessageBox::ask(this, text, halcyx::kExitOk);
}

void Client::showNotice(const halcyx::WideString& text)
{
    shownMessages_.push_back(text);
    if (manager())
        if (WKYVMessageBox* box = WKYVMessageBox::create(this, text, halcyx::kExitOk))
            box->moveTo(halcyx::Point{0, 0});
}

int32_t Client::runUnavailableScreen()
{
    showNotAvailable(manager() ? this : nullptr);
    return halcyx::kExitCancel;
}

int32_t Client::runLobby()
{
    if (!lobbyFactory() || !manager() || closed_)
        return runUnavailableScreen();
    ClientWindow* lobby = lobbyFactory()(*this, server_.get());
    if (lobby)
        lobby->centerInParent();
    return runScreen(lobby);
}

int32_t Client::runScreen(halcyx::WWindow* screen)
{
    if (!screen)
        return halcyx::kExitCancel;
    // Without a window manager no modal loop can run: the screen goes at once.
    if (!manager() || closed_ || quitRequested()) {
        delete screen;
        return halcyx::kExitCancel;
    }
    const int32_t code = screen->runModal();
    // A quit ends every modal run at once, whatever the screen would have answered: the screens
    // that follow are left as after a Cancel.
    return quitRequested() ? halcyx::kExitCancel : code;
}

bool Client::quitRequested() const
{
    const halcyx::WWindowManager* windows = manager();
    const halcyx::Application* application = windows != nullptr ? windows->application() : nullptr;
    return application != nullptr && application->exitCode() != 0;
}

// ---- Window

void Client::draw(halcyx::DrawContext& context)
{
    context.rect(halcyx::Rect{0, 0, width(), height()}, halcyx::Color32::black, true);
}

void Client::requestClose(int32_t)
{
    if (loadingMission_)
        return;
    if (closeRequestHook())
        closeRequestHook()();
}

void Client::close(int32_t code)
{
    // The creator owns the client: it never goes to the window manager's close list.
    closed_ = 1;
    for (WWindow* child = firstChild(); child;) {
        WWindow* next = child->nextSibling();
        child->close(code);
        child = next;
    }
}

void Client::onParentResized(const halcyx::Point& size)
{
    setSize(size);
}

void Client::onUpdate()
{
    WWindow::onUpdate();
    if (server_)
        server_->poll();
    poll();
    recordOrPlayInput();
    // The screenshot is numbered with the world frame this update runs (the first is 0).
    const int32_t frame = World::current ? World::current->frameNumber : 0;
    if (World::current)
        World::current->updateFrame(static_cast<int64_t>(halcyx::currentTimeMs()), this, server_.get());
    writeReplayScreenshot(frame);
    checkViewSettled();
}

void Client::centreOnSquad()
{
    // A single player's view stays where his mission put it.
    if (localSession_)
        return;
    if (ClientWindow* screen = findClientWindow(); screen && screen->isGameMain())
        screen->centreOnSquad();
}

void Client::checkViewSettled()
{
    if (viewTimerPending_) {
        viewTimerPending_ = 0;
        centreOnSquad();
    }
    if (!awaitingView_)
        return;
    // "Loaded" waits until the in-game screen's view has come to rest on the squad; a peer without a screen
    // (a headless one) has no view to wait for.
    if (ClientWindow* screen = findClientWindow(); screen && screen->isGameMain() && !screen->viewSettled())
        return;
    awaitingView_ = 0;
    sendLoaded();
}

} // namespace kyv
