#pragma once
// The game client through which every game runs: single-player, campaign and
// editor sessions on a local server over the null network, network games on
// a hosted or remote server. It is the network endpoint and the full-screen
// parent window of every game screen at once.
//
// A session goes: welcome (200) and lobby states (201), the start (203), the
// squads of every player (204) spawned into the world, the view settled and
// "loaded" (205) sent, all loaded (206), then play. From then on the world's
// tick driver asks the client's gate before every tick: tick 0 runs on its
// own, every later tick at or beyond frameLimit waits for the command frame
// numbered with it. Executing a frame hands each command to its acting
// entity, applies the character deltas, moves frameLimit to the frame's next
// number and the seed base to its random value, and moves the frame into the
// recording. Frames piling up speed the world up (catch-up); commands go out
// at most every 3 ticks. Checksums are compared only in checksum mode.
//
// Every message is read field by field through the message readers before
// anything of it is used. Text from peers is escaped for the markup before it
// is shown.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/GameOptions.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/net/ClientQueues.h"
#include "game/net/CommandFrame.h"
#include "game/net/GameCommand.h"
#include "game/net/InputRecording.h"
#include "game/net/NetworkClient.h"
#include "game/net/Recording.h"
#include "game/world/PlayerInfo.h"
#include "game/world/TickGate.h"
#include "halcyx/file/File.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Network;
} // namespace halcyx

namespace kyv {

class AttributeChanges;
class Player;
class Server;
class World;

// The replay debug switches; nothing in the game sets them (tests and tools do).
// While recordInput is on, the client records the raw input of every world
// tick, and saveReplay writes "last.inp" in place of "last.rep".
extern bool recordInput;
// Not empty: a client plays back the input recording of this name in "replays/" from its construction.
extern halcyx::WideString inputPlaybackName;

// The colour of a player's colour index (the team colour table, wrapping every
// 16): chat prefixes and player rows.
halcyx::ColorVector playerColour(int32_t colourIndex);

class Client : public NetworkClient, public halcyx::WWindow, public TickGate {
public:
    // The run modes of runMode, and the two other ways into a game
    // (startLocalGame, runLobbyLaunched).
    enum Mode : int32_t {
        kLobbyGame = -2,
        kLocalGame = -1,
        kHostGame = 0,
        kMultiplayer = 1,
        kWorldEditor = 2,
        kCampaign = 3
    };

    // The base of the screens inside the client's window that hear its events.
    class ClientWindow : public halcyx::WWindow {
    public:
        ClientWindow(halcyx::WWindow* parent, const halcyx::Rect& rect) : WWindow(parent, rect) {}
        // The lobby's players changed (the flag: the ready flags were reset).
        virtual void playersChanged(uint8_t /*readyReset*/) {}
        // The game starts (message 203).
        virtual void gameStarting() {}
        // A chat line: the sender, the escaped message, the whole line, the team flag.
        virtual void chatMessage(int32_t /*sender*/, const halcyx::WideString& /*message*/,
                                 const halcyx::WideString& /*line*/, uint8_t /*team*/)
        {
        }
        // A unit of the sender says the text.
        virtual void unitMessage(int32_t /*sender*/, EntityHandle /*unit*/, const halcyx::WideString& /*text*/) {}
        // The player left the game.
        virtual void playerLeft(int32_t /*playerId*/) {}
        // The host has gone back to the lobby from the game this screen plays: the screen ends.
        virtual void hostReturnedToLobby() { close(halcyx::kExitCancel); }
        // True for the in-game main window.
        virtual bool isGameMain() const { return false; }
        // A network game is loading: the view on the point (world units), the players' list shown until every
        // player has loaded.
        virtual void showLoadingList(const halcyx::Vector3& /*centre*/) {}
        // The squads stand in the world: the view makes the local player's first selected unit current, or
        // selects the first unit alone when none is selected.
        virtual void squadsSpawned() {}
        // The view glides onto the local player's first selected unit and makes it the current actor.
        virtual void centreOnSquad() {}
        // True once the view has stopped moving; a screen without a view has nothing to settle.
        virtual bool viewSettled() { return true; }
        // Every player has loaded: the players' list of the loading goes.
        virtual void closeLoadingList() {}
        // Keeps the window centred in its parent.
        void onParentResized(const halcyx::Point& /*size*/) override { centerInParent(); }
    };

    // A checksum list: the tick the values belong to and the values.
    struct ChecksumList {
        int32_t frame = 0;
        std::vector<int32_t> values;
    };
    // A player's squad from message 204: one opened character file per member.
    struct Squad {
        int32_t playerId = 0;
        std::vector<halcyx::RefPtr<halcyx::File>> files;
    };

    // Builds the in-game main window over the client's window (the game's
    // screens register it at start-up); null: no screen.
    using GameScreenFactory = std::function<ClientWindow*(Client& client)>;
    // Builds the network game's squad selection over the client's window on
    // the offered characters (the screens register it at start-up); null: no screen.
    using SquadScreenFactory = std::function<halcyx::WWindow*(Client& client, std::vector<EntityHandle> offered)>;
    // Builds the world editor's main window over the client's window (the
    // editor registers it at start-up); null: no editor.
    using EditorFactory = std::function<halcyx::WWindow*(Client& client)>;
    // Builds the campaign's world-map window over the client's window (the
    // campaign's screens register it at start-up); null: no world map.
    using CampaignScreenFactory = std::function<ClientWindow*(Client& client)>;

    // Builds the multiplayer front screen over the client's window (the screens register it at
    // start-up); null: no screen.
    using FrontScreenFactory = std::function<halcyx::WWindow*(Client& client)>;
    // Builds the game setup lobby over the client's window, with the server the client hosts (null
    // when it joined one); null: no lobby.
    using LobbyFactory = std::function<ClientWindow*(Client& client, Server* server)>;

    // The protocol version the client speaks.
    static constexpr int32_t kProtocolVersion = 3;
    // The most bytes of one character delta record.
    static constexpr uint32_t kMaxDeltaBytes = 1000;

    // The client's window (the parent's size) under the parent; reads "tables/mplayer.txt".
    explicit Client(halcyx::WWindow* parent);
    // Ends the session; the creator owns the client, not the window tree.
    ~Client() override;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // ---- Run entry points
    // Runs a game of the mode to its end (host lobby, multiplayer, world editor, campaign loop).
    void runMode(Mode mode);
    // Plays the saved game or mission of the path on a local server until it ends.
    void startLocalGame(const halcyx::WideString& path);
    // Runs the multiplayer game whose session an outside lobby set up.
    void runLobbyLaunched(halcyx::Network* network);
    // Sets what builds the in-game main window (empty: a game runs without one).
    static void setGameScreenFactory(GameScreenFactory factory);
    // Sets what builds the squad selection (empty: the squad step shows the "not available" box).
    static void setSquadScreenFactory(SquadScreenFactory factory);
    // Sets what builds the world editor (empty: the editor mode shows the "not available" box).
    static void setEditorFactory(EditorFactory factory);
    // Sets what builds the campaign's world map (empty: the map shows the "not available" box).
    static void setCampaignScreenFactory(CampaignScreenFactory factory);
    // Makes the network of a network game (the TCP/IP kind unless set otherwise: tests use loopback).
    using NetworkMaker = std::function<halcyx::RefPtr<halcyx::Network>()>;
    static void setNetworkMaker(NetworkMaker maker);
    // A new network of the kind the maker makes; null when none can be made.
    static halcyx::RefPtr<halcyx::Network> makeNetwork();
    // Sets what builds the multiplayer front screen (empty: the "not available" box).
    static void setFrontScreenFactory(FrontScreenFactory factory);
    // Sets what builds the game setup lobby (empty: the "not available" box).
    static void setLobbyFactory(LobbyFactory factory);
    // Hears every command queueCommand appends, as it is appended (empty: none).
    static void setCommandObserver(std::function<void(const GameCommand& command)> observer);
    // Hears the world after every tick any client's gate lets run (empty: none).
    static void setTickObserver(std::function<void(const World& world)> observer);
    // Hears the world after every command frame any client runs, before its tick (empty: none).
    static void setFrameObserver(std::function<void(World& world)> observer);

    // ---- Session steps (the run modes call these in order)
    // Frees the frames, checksums and squads, disconnects and drops the hosted server.
    void resetSession();
    // A fresh world and a local server of one player over the null network, joined and described.
    void startLocalServer();
    // A fresh world and a TCP network for a network game.
    void prepareNetworkGame();
    // Per-game state back to the lobby's: frameLimit 1, nothing sent, own flags.
    void resetForGame();
    // The squad screen, then the mission; false when the squad screen is left.
    bool chooseSquadAndPlay();
    // The squad screen (true at once in a local session): the offered characters loaded behind a wait
    // box, then the squad selection run modally; true when it ended with Ok.
    bool chooseSquad();
    // The characters chooseSquad offers: every stock file marked stock, then, when the session allows
    // custom characters, every "chr" file of "user/char" that reads as a valid character (progress shown).
    std::vector<EntityHandle> loadOfferedCharacters(halcyx::WWindow* progress);
    // Appends the character's payload to the squad records at once; false when it cannot be written.
    bool addSquadCharacter(EntityHandle character);
    // Loads the mission, hands the world the options and players, sends the squad, runs the game screen.
    void enterMission();
    // Runs the mission's start triggers, then the in-game main window to its end; its exit code.
    int32_t runGameScreen();
    // Runs the mission's start triggers once per game, before its first tick (the game screen runs them; a peer
    // without one runs them where the screen would).
    void runStartTriggers();
    // Places every player's squad in three passes; throws XRuntime "mission_spawnpl" when one cannot be placed.
    void spawnPlayers();
    // After a network game: leaves the session unless the players go back to its lobby, then the end screen.
    void finishMultiplayerGame();
    // Installs a TCP network with the address; nothing when none can be created.
    void useTcpNetwork(const halcyx::WideString& address);
    // Joins the session an outside lobby set up (hosting it when the network hosts).
    void joinLobbySession(halcyx::Network* network);

    // ---- Network events (messages arrive during poll)
    // Hands one message to its handler by type; others are ignored.
    void receive(const void* data, size_t length, halcyx::Network::Peer from) override;
    // Disconnects, shows "net_lostSession" and closes the game screen (else the client window).
    void sessionLost() override;

    // ---- Sends
    // Message 100: the own player record.
    void sendPlayerInfo();
    // Message 204: the own squad's payloads; empties squadFiles.
    void sendSquads();
    // Message 205: loaded.
    void sendLoaded();
    // Message 207: out of sync.
    void sendOutOfSync();
    // Message 301 (team not 0) or 302 with the text and the speaking unit.
    void sendChat(const halcyx::WideString& text, uint16_t team, EntityHandle unit);
    // Message 2 with every queued command; empties the queue.
    void sendCommands();
    // Message 4: the character's changes as a "<cdelta>" record; false (nothing sent) when the
    // record cannot be written or is over the receivers' limit.
    bool sendCharDelta(const AttributeChanges& changes, EntityHandle character);
    // Once play has begun: stamps the actor's table index into the command and
    // appends it to the outgoing list; before that the command is dropped.
    void queueCommand(EntityHandle actor, GameCommand command);
    // Adds a chat line from the sender (the prefix with its colour and name) to the log and the screen.
    void addChatLine(int32_t sender, const halcyx::WideString& text, uint8_t teamFlag);
    // Applies a frame's character delta record (index at byte 4, length at 6, bytes from 10).
    void applyCharDelta(const std::vector<uint8_t>& record);

    // ---- The lock-step gate (asked by the world's tick driver)
    // True once every player has loaded.
    bool inGame() override { return allLoaded_ != 0; }
    // Sends due commands, compares checksums, settles the catch-up step; true when the tick may run.
    bool canRunTick(const World& world) override;
    // How far behind the client is (0 or the number of frames waiting, 2 or more).
    int32_t catchUpStep() override { return catchUpStep_; }
    // Runs the command frame of the world's tick, when one is there; then tells the frame observer.
    void runFrame(World& world) override;
    // Tells the frame observer of the frame just run.
    static void observeFrame(World& world);
    // Tells the tick observer of the tick just run.
    void afterTick(const World& world) override;
    // The same; true when a frame was executed.
    bool executeFrame(World& world);
    // Compares the first host checksum list that has a local one of the same tick; 207 once on a mismatch.
    void compareChecksums(const World& world);
    // Checksum lists kept waiting for their counterpart, each list at most: a host in checksum mode sends one
    // every tick, which a client that compares none (or lags far behind) would otherwise keep for good.
    static constexpr size_t kMostChecksumLists = 256;
    // Appends the list, dropping the oldest beyond the most kept.
    static void keepChecksumList(std::vector<ChecksumList>& lists, ChecksumList list);
    // The player left: the world drops its units, the screen and the chat hear of it.
    void playerLeft(int32_t playerId);
    // Plays a loaded recording through the handlers: lobby, start, the mission opened, squads, then
    // its frames queued for the gate; the caller drives the world (localGame: a single-player session).
    void playRecording(const Recording& recording, bool localGame = false);
    // Writes the recording to "replays/last.rep" (the input records to "last.inp" while
    // input is recorded) under a temporary name renamed on success; false when it failed.
    bool saveReplay();
    // The picture of the end screen by the end-screen request (death: a random one of two).
    static halcyx::WideString endPicture();
    // The death picture a calendar time in seconds chooses.
    static halcyx::WideString deathPictureForSeed(int64_t calendarSeconds);
    // Writes a screenshot of the display's back buffer every frame ("screenshots/replay/replay%04d.bmp").
    void setReplayScreenshots(bool on) { replayScreenshots_ = on ? 1 : 0; }
    const InputRecording& inputRecording() const { return *inputRecording_; }
    // Whether checksums are computed and compared (off unless switched on).
    static bool checksumMode();
    static void setChecksumMode(bool on);

    // ---- Queries
    // The shown screen: the first child that is a ClientWindow; null when none.
    ClientWindow* findClientWindow() const;
    // The lobby record of the player id; null when none.
    PlayerInfo* findPlayer(int32_t id);
    // True when the world player is this client's.
    bool isLocalPlayer(const Player* player) const;
    // Deletes the server held before and keeps this one.
    void setServer(std::unique_ptr<Server> server);
    Server* server() const { return server_.get(); }

    // ---- Order builders: each fills a zeroed command and hands it to queueCommand; the acting
    // unit comes first (the timer and frequency builders take the item first). A count of 0,
    // or one that does not fit the 29-bit parameter, builds nothing.
    // Code 1, 8, 9, 10, 13, 30, 31, 33 or 34 with no further fields.
    void commandSimple(EntityHandle unit, uint8_t code);
    // The code with handle B and the parameter value (5, 6, 7, 18, 35).
    void commandWithItem(EntityHandle unit, EntityHandle item, int32_t parameter, uint8_t code);
    // Code 5: drops count items of the stack.
    void commandDrop(EntityHandle unit, EntityHandle item, int32_t count);
    // Code 6: equips the item into the slot.
    void commandEquip(EntityHandle unit, EntityHandle item, int32_t slot);
    // Code 7: unequips the item.
    void commandUnequip(EntityHandle unit, EntityHandle item);
    // Code 18: reloads the weapon.
    void commandItemAction(EntityHandle unit, EntityHandle item);
    // Code 0: moves to the point; flags 0-2 from bits 11, 3 and 6 of the click's modifier word.
    void commandMove(EntityHandle unit, const halcyx::Vector3& point, uint32_t modifiers);
    // Code 2: attacks the target; flag 1 with the body location as parameter for an aimed shot.
    void commandAttack(EntityHandle unit, EntityHandle target, bool flag0, int32_t parameter, bool flag1);
    // Code 3: walks to the item on the map and picks it up.
    void commandPickUp(EntityHandle unit, EntityHandle item, int32_t parameter, bool flag0);
    // Code 4: uses the item (handle B) on the target (handle A).
    void commandUse(EntityHandle unit, EntityHandle item, EntityHandle target, bool flag0);
    // Code 12: cycles the weapon's mode (backwards with flag 0).
    void commandCycleMode(EntityHandle unit, EntityHandle weapon, bool backwards);
    // Code 29: the weapon's aiming on (value not 0) or off; the low 8 bits of value travel.
    void commandWeaponMode(EntityHandle unit, EntityHandle weapon, int32_t value);
    // Code 17: fires the hand weapon at the point.
    void commandAttackPoint(EntityHandle unit, const halcyx::Vector3& point, bool flag0);
    // Code 22: uses the skill on the target (null for oneself).
    void commandSkill(EntityHandle unit, EntityHandle target, int32_t skill, bool flag0);
    // Code 23: walks to the actor and interacts with it.
    void commandInteract(EntityHandle unit, EntityHandle target, bool flag0);
    // Code 19: moves count items of the stack between the unit and the target.
    void commandTransfer(EntityHandle unit, EntityHandle target, EntityHandle item, int32_t count);
    // Code 20: takes count items of the stack out of the container.
    void commandTake(EntityHandle unit, EntityHandle target, EntityHandle item, int32_t count);
    // Code 24: steals count items of the stack from the actor.
    void commandSteal(EntityHandle unit, EntityHandle target, EntityHandle item, int32_t count);
    // Code 25: puts count items of the stack onto the actor.
    void commandPlant(EntityHandle unit, EntityHandle target, EntityHandle item, int32_t count);
    // Code 21: takes everything out of the container; nothing when it holds no items.
    void commandTakeAll(EntityHandle unit, EntityHandle container);
    // Code 26: the trap's (handle B) timer is set to the seconds.
    void commandSetTimer(EntityHandle item, EntityHandle unit, int32_t seconds);
    // Code 27: the trap's or trigger's (handle B) frequency is set.
    void commandSetFrequency(EntityHandle item, EntityHandle unit, int32_t frequency);
    // Code 32: overwatch.
    void commandOverwatch(EntityHandle unit);
    // Code 14: the sentry AI's mode (0 off, 1 scout, 2 on).
    void commandSentryMode(EntityHandle unit, int32_t value);
    // Code 15: the sentry AI's accuracy.
    void commandSentryAccuracy(EntityHandle unit, int32_t value);
    // Code 16: the sentry AI's aimed body location.
    void commandSentryLocation(EntityHandle unit, int32_t value);
    // Code 11: the active hand.
    void commandSelectHand(EntityHandle unit, int32_t value);
    // Code 37: leaves the vehicle at the point.
    void commandDisembark(EntityHandle unit, const halcyx::Vector3& point);

    // ---- Character payloads
    // The payload of a squad member: kind 1 and its "chr" path for a stock
    // character, else kind 0 and its character record; false (payload empty)
    // when the unit cannot be written.
    bool makeCharacterPayload(EntityHandle unit, std::vector<uint8_t>& payload) const;
    // A file to read the payload's character from: a listed stock file, or the
    // inline record, rebuilt through the checked replay, when the session
    // allows custom characters; null otherwise or for a malformed payload.
    halcyx::RefPtr<halcyx::File> openCharacterPayload(const uint8_t* payload, size_t size) const;
    // The same over the stock files and custom switch given (the server's check opens squads alike).
    static halcyx::RefPtr<halcyx::File> openPayload(const uint8_t* payload, size_t size,
                                                    const std::vector<halcyx::WideString>& stockFiles, bool customChars);

    // ---- Window
    // Fills the window with black.
    void draw(halcyx::DrawContext& context) override;
    // Does not close: the close hook (the main menu) runs unless a mission is loading.
    void requestClose(int32_t code) override;
    // Marks the client window closed and ends the modal runs inside it; the creator deletes it.
    void close(int32_t code) override;
    // The per-frame hook: polls, drives the world, sends 205 once the view settled.
    void onUpdate() override;
    // Takes the parent's new size.
    void onParentResized(const halcyx::Point& size) override;
    // Sets what a close request on the client window opens (the main menu; none: nothing).
    static void setCloseRequestHook(std::function<void()> hook);

    // ---- State
    int32_t playerId() const { return playerId_; }
    const PlayerInfo& ownPlayer() const { return ownPlayer_; }
    PlayerInfo& ownPlayer() { return ownPlayer_; }
    const halcyx::WideString& missionPath() const { return missionPath_; }
    void setMissionPath(const halcyx::WideString& path) { missionPath_ = path; }
    const std::vector<PlayerInfo>& players() const { return players_; }
    const GameOptions& gameOptions() const { return gameOptions_; }
    GameOptions& gameOptions() { return gameOptions_; }
    const std::vector<GameCommand>& outgoingCommands() const { return outgoing_; }
    const halcyx::WideString& chatLog() const { return chatLog_; }
    const std::vector<halcyx::WideString>& recruitFiles() const { return recruitFiles_; }
    void setRecruitFiles(std::vector<halcyx::WideString> files) { recruitFiles_ = std::move(files); }
    std::vector<std::vector<uint8_t>>& squadFiles() { return squadFiles_; }
    const std::vector<Squad>& squads() const { return squads_; }
    const Recording& recording() const { return *recording_; }
    const std::vector<std::unique_ptr<CommandFrame>>& receivedFrames() const { return receivedFrames_; }
    const std::vector<ChecksumList>& hostChecksums() const { return hostChecksums_; }
    const std::vector<ChecksumList>& localChecksums() const { return localChecksums_; }
    bool allLoaded() const { return allLoaded_ != 0; }
    void setAllLoaded(bool loaded) { allLoaded_ = loaded ? 1 : 0; }
    bool started() const { return started_ != 0; }
    // The host's checksum lists compared with this peer's own so far.
    int32_t checksumsCompared() const { return checksumsCompared_; }
    bool spawned() const { return spawned_ != 0; }
    bool awaitingView() const { return awaitingView_ != 0; }
    bool localSession() const { return localSession_ != 0; }
    bool outOfSyncSent() const { return outOfSyncSent_ != 0; }
    bool isClientClosed() const { return closed_ != 0; }
    // True once the application is quitting (its window closed, a termination signal): every modal
    // run returns at once, so no further screen is run.
    bool quitRequested() const;
    int32_t frameLimit() const { return frameLimit_; }
    void setFrameLimit(int32_t limit) { frameLimit_ = limit; }
    int32_t lastSendTick() const { return lastSendTick_; }
    // The orders under way, for a saved game: first the messages the local network holds are taken in, as the
    // next update takes them in before anything else, then the unsent commands, the frames not yet run, the
    // frame limit and the last send's tick are copied out.
    ClientQueues saveQueues();
    // A loaded game goes on with the orders a saved game kept.
    void restoreQueues(ClientQueues&& queues);
    // After this game the multiplayer loop opens the lobby again instead of leaving the session.
    bool returnsToLobby() const { return returnToLobby_ != 0; }
    void setReturnToLobby(bool on) { returnToLobby_ = on ? 1 : 0; }
    bool noCatchUp() const { return noCatchUp_ != 0; }
    void setNoCatchUp(bool on) { noCatchUp_ = on ? 1 : 0; }
    bool singleStep() const { return singleStep_ != 0; }
    // The texts shown in boxes so far (error keys' texts and notices), oldest first.
    const std::vector<halcyx::WideString>& shownMessages() const { return shownMessages_; }
    // The error that ended the last game (empty when none).
    const halcyx::WideString& gameError() const { return gameError_; }

    // False when the campaign loop must go on with the pending mission instead of ending ("Goto Mission").
    bool campaignLoopMayEnd = true;

private:
    // Closes every screen inside and deletes those waiting on the close list, while the client is whole.
    void closeScreens();
    void onFrame(const uint8_t* data, size_t length);
    void onChecksums(const uint8_t* data, size_t length);
    void onWelcome(const uint8_t* data, size_t length);
    void onLobbyState(const uint8_t* data, size_t length);
    void onKicked();
    void onGameStart(const uint8_t* data, size_t length);
    void onSquads(const uint8_t* data, size_t length);
    void onAllLoaded();
    void onOutOfSync(const uint8_t* data, size_t length);
    void onChat(const uint8_t* data, size_t length);
    // Ends the network game with the error key: disconnect, box, the screens closed with Cancel.
    void endNetworkGame(const char* key);
    // Shows the text in the themed error box over the window (kept in shownMessages).
    void showErrorText(const halcyx::WideString& text);
    // Shows the text in a box over the window's top-left corner, not run modally.
    void showNotice(const halcyx::WideString& text);
    // A screen this program carries no factory for: the "not available" box; Cancel.
    int32_t runUnavailableScreen();
    // Runs the modal window; its exit code (Cancel when it cannot run).
    int32_t runScreen(halcyx::WWindow* screen);
    // Runs the game setup lobby (the "not available" box without one); its exit code.
    int32_t runLobby();
    void runHostLobby();
    void runMultiplayer();
    void runEditor();
    void runCampaign();
    // After spawning, a network game's in-game screen brings its view onto the local squad.
    void centreOnSquad();
    // Reads the input recording named by inputPlaybackName from "replays/" (nothing when not set).
    void loadInputPlayback();
    // Input recording and playback of the per-frame hook, before the world runs.
    void recordOrPlayInput();
    // The replay screenshot of the per-frame hook, after the world ran its frame of the number.
    void writeReplayScreenshot(int32_t frame);
    // Runs the end screen when the finished mission set an outcome, then clears the outcome flags
    // (randomDeath false: the death picture is always the first one).
    void runEndScreen(bool randomDeath);
    // The 205 check of the per-frame hook.
    void checkViewSettled();
    // Queues the code with the unit's value alone as parameter.
    void queueValue(EntityHandle unit, uint8_t code, int32_t value);
    // Queues the code with target, item and count; nothing when the count does not fit.
    void queueCount(EntityHandle unit, uint8_t code, EntityHandle target, EntityHandle item, int32_t count);
    // Sends the bytes guaranteed.
    void sendBytes(const std::vector<uint8_t>& bytes);

    PlayerInfo ownPlayer_;
    int32_t playerId_ = 0;
    halcyx::WideString missionPath_;
    std::vector<PlayerInfo> players_;
    GameOptions gameOptions_;
    std::vector<GameCommand> outgoing_;
    int32_t lastSendTick_ = 0;
    uint8_t singleStep_ = 0;
    uint8_t replayScreenshots_ = 0;
    uint8_t noCatchUp_ = 0;
    uint8_t startTriggersRun_ = 0; // the current game's start triggers have run
    int32_t checksumsCompared_ = 0; // host checksum lists compared
    halcyx::WideString chatLog_;
    int32_t catchUpStep_ = 0;
    std::vector<std::vector<uint8_t>> squadFiles_;
    std::vector<Squad> squads_;
    std::vector<halcyx::WideString> recruitFiles_;
    uint8_t returnToLobby_ = 0;
    uint8_t spawned_ = 0;
    uint8_t awaitingView_ = 0;
    uint8_t viewTimerPending_ = 0;
    std::unique_ptr<Recording> recording_;
    std::unique_ptr<InputRecording> inputRecording_;
    uint8_t loadingMission_ = 0;
    std::vector<std::unique_ptr<CommandFrame>> receivedFrames_;
    std::vector<ChecksumList> hostChecksums_;
    std::vector<ChecksumList> localChecksums_;
    std::unique_ptr<Server> server_;
    uint8_t started_ = 0;
    uint8_t allLoaded_ = 0;
    uint8_t localSession_ = 0;
    uint8_t outOfSyncSent_ = 0;
    int32_t frameLimit_ = 1;
    uint8_t closed_ = 0;
    std::vector<halcyx::WideString> shownMessages_;
    halcyx::WideString gameError_;
};

} // namespace kyv
