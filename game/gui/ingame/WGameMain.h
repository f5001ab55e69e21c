#pragma once
// The in-game main window: the window that exists while a mission is played.
// The client creates it in its window and runs it modally; it owns the world
// view and the panels that the panel modes (0-15) open over the map, and it
// is the world's one handler, so every hook of the world becomes a panel
// switch, a message, a sound or a view change here. Hooks that name another
// player than the local one are ignored. Key presses become named actions
// through the key-binding file. The world's pause is counted: the pause
// window and the quit question each hold one count while they are open.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/campaign/CampaignGameWindow.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/gui/ingame/PanelRecord.h"
#include "game/gui/ingame/SquadSelection.h"
#include "game/gui/character/CharacterHost.h"
#include "game/net/Client.h"
#include "game/net/SessionLink.h"
#include "game/world/WorldHandler.h"
#include "halcyx/text/Dictionary.h"
#include "halcyx/time/Timer.h"
#include "game/gui/options/GameScreenLink.h"

namespace halcyx {
class ButtonPressEvent;
class Event;
class WFPSBox;
class File;
class WText;
} // namespace halcyx

namespace kyv {

class Player;
class WBarter;
class WMessageDisplay;
class WBarterTable;
class WEffectButton;
class WGameBar;
class WGameWorld;
class WLoot;
class WPopupLine;
class WSpeech;
class WSingleRecruit;
class WSquadEquip;
class WSteal;
class World;
class WorldViewTexts;

class WGameMain : public Client::ClientWindow,
                  public WorldHandler,
                  public CharacterHost,
                  public CampaignGameWindow,
                  public GameScreenLink {
public:
    // The panel modes.
    enum Mode : int32_t {
        ModeNone = 0,
        ModeEquipment = 1,
        ModeGameMenu = 2,
        ModeCharacter = 3,
        ModeLoot = 4,
        ModeSteal = 5,
        ModeBarter = 6,
        ModeGamble = 7,
        ModeRecruit = 8,
        ModeOptions = 9,
        ModeSkills = 10,
        ModeKadlet = 11,
        ModeDialogue = 12,
        ModePause = 13,
        ModePlayerList = 14,
        ModeQuit = 15
    };
    // Height of the HUD bar at the bottom.
    static constexpr int32_t BarHeight = 128;
    // Height of the message display's strip at the top of the world view.
    static constexpr int32_t kMessageDisplayHeight = 155;
    // The wrist computer's module state: the page, list and entry it shows when next created.
    struct KadletState {
        int32_t page = 0;
        uint8_t showList = 1;
        int32_t entryIndex = 0;
        uint8_t missionStart = 0;
    };

    // The current in-game main window; null outside a mission.
    static WGameMain* current;
    // Registers with the client the factory that builds this window for every game.
    static void registerWithClient();

    // Over the parent's full size; makes itself current and the world's handler.
    WGameMain(halcyx::WWindow* parent, Client* client);
    // Closes the panels, forgets the handler and replaces the played world by a fresh one.
    ~WGameMain() override;

    // ---- Window
    // Nothing: the children draw.
    void draw(halcyx::DrawContext& context) override;
    // False while a quick save runs.
    bool canClose() override;
    // Clears the records of the removed child, then removes it.
    void removeChild(halcyx::WWindow* child) override;
    // Releases scroll keys no longer held, follows edge scrolling in full screen, and lets the view pick the
    // cursor while the mouse is over the view itself.
    void onUpdate() override;
    // The innermost window the mouse is over (the end of the hover chain), or null.
    halcyx::WWindow* innermostUnderMouse() const;
    // Return and Escape, then the bound action of the key string; always handled.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // The release action of the key string; always handled.
    bool onKeyRelease(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Takes the new size and lays the children and the panels out again.
    void onParentResized(const halcyx::Point& size) override;
    // True: the in-game main window.
    bool isGameMain() const override { return true; }

    // ---- Client hooks
    // A chat line for the world view's chat display.
    void chatMessage(int32_t sender, const halcyx::WideString& message, const halcyx::WideString& line,
                     uint8_t team) override;
    // A unit's message for the world view's unit-message display.
    void unitMessage(int32_t sender, EntityHandle unit, const halcyx::WideString& text) override;
    // The host went back to the lobby: the decided game's end screen, then the lobby.
    void hostReturnedToLobby() override;
    // The end screen's flags and the leader's sex from the local player's outcome (nothing for an observer).
    void takeOutcomeForEndScreen();
    // A network game is loading: the view on the point and the players' list (mode 14) over it.
    void showLoadingList(const halcyx::Vector3& centre) override;
    // The local player's first selected member becomes current; with none, member 0 alone is selected.
    void squadsSpawned() override;
    // The view glides onto the local player's first selected member, which becomes the current actor.
    void centreOnSquad() override;
    // True once the world view has no glide under way.
    bool viewSettled() override;
    // Every player has loaded: the players' list closes (and mode 14 with it).
    void closeLoadingList() override;

    // ---- World hooks
    void centerOnPosition(Player* player, const halcyx::Vector3& position) override;
    void unitDamaged(Player* player, EntityHandle unit, EntityHandle member) override;
    void unitNotice(Player* player, EntityHandle unit, EntityHandle member) override;
    void centerOnUnit(Player* player, EntityHandle unit) override;
    bool isOnScreen(Player* player, EntityHandle unit) override;
    void openEquipment(Player* player) override;
    void floatText(EntityHandle unit, const halcyx::WideString& text, halcyx::Color32 colour) override;
    bool showSpeech(EntityHandle unit, const halcyx::WideString& text, float seconds) override;
    void openLoot(EntityHandle unit, EntityHandle target) override;
    void openSteal(EntityHandle unit, EntityHandle target) override;
    void openBarter(EntityHandle unit, EntityHandle trader) override;
    void openGamble(EntityHandle unit, EntityHandle trader) override;
    void openDialogue(EntityHandle speaker, EntityHandle unit, const halcyx::WideString& speech) override;
    void askPickUpCount(EntityHandle unit, EntityHandle item) override;
    void openCampaignNews() override;
    void openRecruit(EntityHandle unit, EntityHandle recruiter) override;
    void closePanels(Player* player) override;
    void message(const halcyx::WideString& text, int32_t level, bool onScreen) override;
    void unitLogMessage(EntityHandle unit, int32_t level, const halcyx::WideString& text, int32_t value1,
                        int32_t value2) override;
    void showText(const halcyx::WideString& title, const halcyx::WideString& text) override;
    void openKadlet() override;
    void openKadletPage(Player* reader, int32_t page) override;
    // The open tutor pop-up voices the debrief lines from this one on.
    void setDebriefVoicePosition(int32_t line) override;
    void playSound(Player* player, const halcyx::WideString& sound) override;
    void gameOver() override;
    halcyx::Vector3 cameraPosition() override;
    void countMusicThreat() override;
    void seatSpawned(int32_t seat, EntityHandle spawnPoint) override;
    bool isTextShowing() override;
    void startExitCheck() override;
    void endMission(MissionExit exit) override;
    // Clears the client's campaign-loop flag, so that the pending mission follows, and closes with 16.
    void leaveForPendingMission() override;
    // Arms the movie timer (1 ms); hides the window until it fires when asked.
    void scheduleMovies(bool hideWindow) override;
    // The game bar's minimap jammed or cleared, or pinged.
    void jamMinimap(bool jammed) override;
    void pingMinimap(const halcyx::Integer3& point, const halcyx::ColorVector& colour) override;
    bool postMessage(const GameMessage& message) override;

    // ---- Panel modes
    // Closes the panels of the old mode (not the kept ones) and opens those of the new one.
    void setMode(int32_t mode);
    // setMode with 0 when the mode is the current one, else with the mode.
    void toggleMode(int32_t mode);
    // Places every panel from its record; hides the world view when the panels cover it.
    void layoutPanels();
    // True in the modes in which the map scrolls by keys and edges (0, 1, 2, 10, 13, 14).
    bool allowsMapScroll() const;
    // Shows (creating it) or closes the player list.
    void showPlayerList(bool show);
    // The equipment of the selected actor, or the loot panel of the vehicle it rides.
    void openInventory(EntityHandle unit);
    // The chat bar (to the own team, as a whisper, else to all) centred just above the HUD bar.
    void openChat(bool teamChat, bool whisper);
    // Opens the live view of the mission's triggers (liveTriggers) or of its
    // variables and timers (liveVariables) in the middle of the screen, or
    // closes the one already open.
    void toggleLiveView(bool triggers);

    // ---- Key actions on the squad (the selected members in squad order; stale handles skipped)
    // Ends the turn of the whole squad or of each selected living character (on the local player's turn).
    void endTurn(bool wholeSquad);
    // Single player: leaves turn-based combat on the local player's turn, or enters it from real time.
    void toggleTurnBased();
    // The next member after the selection that is no vehicle becomes the selection; the view glides to it.
    void cycleMembers();
    // Every selected member takes its other hand.
    void swapHands();
    // Every selected member's weapon changes its mode (backwards while a Shift key is held).
    void cycleWeaponModes();
    // Every selected member allowed aimed shots switches its weapon's aimed shot.
    void toggleTargetedShot();
    // Every selected member reloads its weapon.
    void reload();
    // Closes the panels and shows the help text ("locale/gui/help.txt"); nothing when it is missing.
    void showHelp();
    // The save screen in save mode; the error box when the tough-guy option refuses.
    void openSaveScreen();
    // The load screen; a chosen file becomes the front end's pending load and the window closes.
    void openLoadScreen();
    // The world's game time as a calendar date, written to the message log.
    void printDate();

    // ---- Quick save and quick load
    // Single player, not refused by the tough-guy option, a local player with a living squad member.
    bool canSave() const;
    // True when the campaign's tough-guy option forbids saving in this mission (not a bunker).
    static bool toughGuyRefusesSave();
    // Saves into the quick-save file in modes 0, 1 and 10, paused and busy behind a wait window.
    void quickSave();
    // Hands the quick-save file to the front end and closes with Cancel; the error box when there is none.
    void quickLoad();
    const halcyx::Timer& cooldownTimer() const { return cooldownTimer_; }

    // ---- Keys
    // The first key code whose name equals the text; 0 when none.
    static uint8_t keyCodeFromName(const halcyx::WideString& name);
    // The key string of a key: "<alt>", "<ctrl>", "<shift>" as held, then the key's name; empty for unnamed keys.
    static halcyx::WideString keyString(uint8_t keyCode, halcyx::KeyModifiers modifiers);
    // Tells the player on the message line why the game was not saved (a game text key).
    static void tellSaveRefused(const char* key);
    // In a network game: every way to save or load is refused with one line on the message log; true then.
    static bool refuseNetworkSaveLoad();
    // Loads the bindings ("misc.keyBindings", else "keys.cfg"; the shipped ones when neither the game menu
    // nor quitting is bound) and takes the scroll keys from them.
    void loadKeyBindings();
    // Tells the player, in the message log and over the view, of the binding lines that could not be read or
    // ran on over later ones, and of binding files that gave way to the shipped bindings.
    void tellKeyBindingNotices();
    // The game text of the key with the file put for %s and the line for %d.
    static halcyx::WideString keyNotice(const char* key, const halcyx::WideString& path, int32_t line);
    // The key codes bound to the four scroll actions, walking the keys in order up to four such bindings
    // (0: unbound, or bound to a key string with prefixes).
    static std::array<uint8_t, 4> scrollKeyCodes(const halcyx::Dictionary& bindings);
    // The whole file as 8-bit text, one character a byte.
    static halcyx::WideString readHelpText(halcyx::File& file);
    // Runs the press part of a named action.
    void doKeyAction(const halcyx::WideString& action);
    // Runs the release part of a named action.
    void doKeyReleaseAction(const halcyx::WideString& action);

    // ---- Timers
    // Three seconds after a network game's end: an observer leaves.
    void onEndGameTimer(const halcyx::Event& event);
    // The end-mission action chose the world map: the campaign takes over.
    void onCampaignExitTimer(const halcyx::Event& event);
    // Every second of a mission entered from the world map: the squad on the exit grids ends it.
    void onCampaignCheckTimer(const halcyx::Event& event);
    // The movies queued by the triggers play in a modal movie window, the world paused; the window
    // shows again and the triggers run once.
    void onMovieTimer(const halcyx::Event& event);
    // The status line: a shown mission timer in single player, the time left (and the observer mark) in a network game.
    void onObserverClock(const halcyx::Event& event);
    // The status line as the clock shows it: the mission timer, or the time left.
    void refreshStatusLine();

    // ---- Status icons
    // The 20 condition icons and the 2 notice icons, hidden until a word needs them.
    void createStatusIcons();
    // Collects the single selected actor's words; lays the icons out again only when they changed.
    void updateStatusWords();
    // Shows icon i of each row with word i of its list and places the rows.
    void layoutStatusIcons();
    // A notice acts on its word ("objectiveComplete", "sneak"); any other icon toggles the character screen.
    void onStatusIconClick(const halcyx::ButtonPressEvent& event);
    const std::vector<WEffectButton*>& conditionIcons() const { return conditionIcons_; }
    const std::vector<WEffectButton*>& noticeIcons() const { return noticeIcons_; }
    const std::vector<halcyx::WideString>& conditionWords() const { return conditionWords_; }
    const std::vector<halcyx::WideString>& noticeWords() const { return noticeWords_; }
    // How often the icons were laid out (a layout runs only on a change of words or size).
    int32_t statusLayouts() const { return statusLayouts_; }

    // ---- State
    // The local client's player record; null for an observer or without a world.
    Player* localPlayer() const;
    // True in a network game (the world's multiplayer flag).
    static bool isNetworkGame();
    // The local player's first selected living member; null when none.
    EntityHandle selectedActor() const;
    // ---- What the character screens ask (CharacterHost)
    halcyx::WWindow* hostWindow() override { return this; }
    void closePanels() override { setMode(ModeNone); }
    // ---- What the options screen asks (GameScreenLink)
    void changePanelMode(int32_t mode) override { setMode(mode); }
    void repaintGameScreen() override { invalidate(); }
    EntityHandle selectedMember() const override { return selectedActor(); }
    Player* hostPlayer() override;
    Client* hostClient() const override { return client_; }
    void selectMemberAt(int32_t index, bool add) override;
    bool recruitOpen() const override { return mode_ == ModeRecruit; }
    // The recruiting panel's squad clicks.
    void recruitSlotClicked(int32_t index) override;
    void recruitRemoveMember(int32_t index) override;
    // The open recruiting panel; null when the mode has none.
    WSingleRecruit* recruitPanel() const;

    Client* client() const { return client_; }

    // ---- What the campaign asks of the game window
    // The local player's members; false without a local player.
    bool localMembers(std::vector<EntityHandle>& members) override;
    // The local player's five groups; false without a local player.
    bool localGroups(std::vector<std::vector<EntityHandle>>& groups) override;
    // A session link over the client's hosted server.
    SaveStateLink* saveLink() override;
    // A themed wait window over this one.
    std::unique_ptr<halcyx::Status> openProgress() override;
    // The "saveFile_fail" error box.
    void showSaveFailed() override;
    // Closes with exit code 16.
    void closeGameWindow() override;
    WGameWorld* view() const { return view_; }
    // The world view's floating texts, unit messages and chat lines.
    WorldViewTexts& texts() const { return *texts_; }
    // The world view's pop-up line.
    WPopupLine* popupLine() const { return popupLine_; }
    // The message display over the top of the world view (hidden).
    WMessageDisplay* messageDisplay() const { return messageDisplay_; }
    halcyx::WWindow* hudBar() const { return hudBar_; }
    WGameBar* gameBar() const { return gameBar_; }
    halcyx::WText* statusLine() const { return statusLine_; }
    halcyx::WFPSBox* frameRateBox() const { return fpsBox_; }
    int32_t mode() const { return mode_; }
    const std::vector<PanelRecord>& panels() const { return panels_; }
    const SquadSelection& selection() const { return selection_; }
    const halcyx::Dictionary& keyBindings() const { return keyBindings_; }
    const std::array<uint8_t, 4>& scrollKeys() const { return scrollKeys_; }
    // The keyboard scroll flags: up, down, left, right.
    const std::array<uint8_t, 4>& keyScroll() const { return keyScroll_; }
    // The message log's lines, as markup (every outside text escaped).
    const std::vector<halcyx::WideString>& messageLog() const { return messageLog_; }
    halcyx::WWindow* pauseWindow() const { return pauseWindow_; }
    halcyx::WWindow* playerList() const { return playerList_; }
    // The open tutor pop-up; null when none is.
    halcyx::WWindow* tutor() const;
    // The open equipment screen, loot window and steal window; null when the mode has none.
    WSquadEquip* equipScreen() const;
    WLoot* lootPanel() const;
    WSteal* stealPanel() const;
    // The open trader's window and barter table; null when the mode has none.
    WBarter* barterWindow() const;
    WBarterTable* barterTable() const;
    // The character that offers the recruitment (the recruiting panel places new members at it).
    EntityHandle recruiter() const { return recruiter_; }
    // The recruiter the recruiting panel (mode 8) opens on.
    void setRecruiter(EntityHandle recruiter) { recruiter_ = recruiter; }
    // The open dialogue panel; null when the mode has none.
    WSpeech* dialoguePanel() const;
    // The speaker the dialogue marked selected (the dialogue panel unmarks it); null when none.
    EntityHandle dialogueMarkedSpeaker() const { return dialogueMarkedSpeaker_; }
    // The marked speaker, forgotten here: the dialogue panel unmarks it once.
    EntityHandle takeDialogueMarkedSpeaker()
    {
        const EntityHandle marked = dialogueMarkedSpeaker_;
        dialogueMarkedSpeaker_ = EntityHandle();
        return marked;
    }
    // While a dialogue is open the camera stays where the view was (or was gliding to) when it opened:
    // the listener and the music's threat count do not follow the view's glide to the speaker.
    void holdCameraPosition();
    void releaseCameraPosition() { cameraHeld_ = false; }
    const KadletState& kadletState() const { return kadlet_; }
    // The wrist computer's state, which it changes as it shows pages and entries.
    KadletState& kadlet() { return kadlet_; }
    bool isBusy() const { return busy_ != 0; }
    void setBusy(bool busy) { busy_ = busy ? 1 : 0; }
    const halcyx::Timer& endGameTimer() const { return endGameTimer_; }
    const halcyx::Timer& campaignCheckTimer() const { return campaignCheckTimer_; }
    const halcyx::Timer& campaignExitTimer() const { return campaignExitTimer_; }
    // Arms the campaign exit timer (the end-mission action's "World Map").
    void armCampaignExit();

private:
    // Closes every panel record (kept ones too) before the world goes.
    void closeAllPanels();
    // Opens the panels of the mode and appends their records.
    void openPanels(int32_t mode);
    // Appends a panel's record.
    void addPanel(halcyx::WWindow* window, int32_t xOffset, int32_t yOffset, int32_t horizontal, int32_t vertical,
                  bool keep = false);
    // The first open panel of the class; null when none is open.
    template <class Panel> Panel* findPanel() const;
    // Mode 15: the quit question over the paused world.
    void askQuit();
    // The current world while this window is its handler; null once another world replaced it.
    World* ownWorld() const;
    // True when the unit is a valid member of the local player's squad.
    bool isLocalUnit(EntityHandle unit) const;
    // True when the player is the local player's record.
    bool isLocal(const Player* player) const;
    // The world's player record with the network id; null when none has it.
    Player* playerById(int32_t id) const;
    // The world's frame time, on which the view's texts expire (still while paused).
    static int64_t frameTime();
    // Adds a line to the message log.
    void addLogLine(const halcyx::WideString& markup);
    // Sets one of the keyboard scroll flags (up, down, left, right).
    void setKeyScroll(int32_t direction, bool on);

    Client* client_ = nullptr;
    std::unique_ptr<SessionLink> campaignLink_; // the link the campaign's saves go through
    WGameWorld* view_ = nullptr;
    std::unique_ptr<WorldViewTexts> texts_;
    WPopupLine* popupLine_ = nullptr;
    WMessageDisplay* messageDisplay_ = nullptr;
    halcyx::WWindow* hudBar_ = nullptr;
    WGameBar* gameBar_ = nullptr;
    halcyx::WText* statusLine_ = nullptr;
    halcyx::WFPSBox* fpsBox_ = nullptr;
    halcyx::WWindow* pauseWindow_ = nullptr;
    halcyx::WWindow* playerList_ = nullptr;
    halcyx::Dictionary keyBindings_;
    std::vector<halcyx::WideString> keyNotices_; // what loading the bindings has yet to tell the player
    std::array<uint8_t, 4> scrollKeys_{};
    std::array<uint8_t, 4> keyScroll_{};
    int32_t mode_ = 0;
    uint8_t busy_ = 0;
    uint8_t quitAsked_ = 0;
    halcyx::Timer cooldownTimer_;
    halcyx::Timer endGameTimer_;
    halcyx::Timer campaignExitTimer_;
    halcyx::Timer campaignCheckTimer_;
    halcyx::Timer movieTimer_;
    halcyx::Timer clockTimer_;
    std::vector<PanelRecord> panels_;
    std::vector<halcyx::WideString> messageLog_;
    SquadSelection selection_;
    EntityHandle recruiter_;
    EntityHandle dialogueMarkedSpeaker_;
    KadletState kadlet_;
    halcyx::Vector3 heldCamera_;
    bool cameraHeld_ = false;
    std::vector<WEffectButton*> conditionIcons_;
    std::vector<WEffectButton*> noticeIcons_;
    std::vector<halcyx::WideString> conditionWords_;
    std::vector<halcyx::WideString> noticeWords_;
    int32_t statusLayouts_ = 0;
};

} // namespace kyv
