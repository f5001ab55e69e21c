#pragma once
// The model of the mission being played or edited: the map, the entity
// table, the players and teams with their alignments, the mission's tables,
// the triggers and the fixed-step tick state. Exactly one world exists at a
// time (World::current); recreateWorld replaces it with a fresh one.
//
// The world advances in ticks of 0.07 s of world time. Once per frame the
// game client hands it the frame's time (updateFrame); whole ticks run while
// the lock-step gate allows them. Everything a tick does depends only on the
// world, the command frame and the world generator, which is reseeded every
// tick, and every pass walks the entity table in index order.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "game/campaign/GameTime.h"
#include "common/GameOptions.h"
#include "game/entity/EntityTable.h"
#include "game/campaign/CampaignWorld.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/world/AlignmentMatrix.h"
#include "game/world/AmbientSound.h"
#include "game/world/GameMessage.h"
#include "game/world/MinimapObjective.h"
#include "game/world/MissionHeader.h"
#include "game/world/Player.h"
#include "game/world/SaveStateLink.h"
#include "game/world/ScoreTable.h"
#include "game/world/SpeechNode.h"
#include "game/world/TeamRecord.h"
#include "game/world/TimerTable.h"
#include "game/core/VarTable.h"
#include "game/world/WorldZone.h"
#include "game/world/TurnGroup.h"
#include "game/world/WorldClock.h"
#include "halcyx/map/MapLightManager.h"
#include "game/world/WorldMessages.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Random.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"
#include "halcyx/text/Dictionary.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerWorld.h"

namespace halcyx {
class BIStream;
class BOStream;
class File;
class Status;
} // namespace halcyx

namespace kyv {

class QuantityDescription;
class SaveHeader;
class TickGate;
class TickServer;
class WorldHandler;

// One line of the mission's debrief: its place in the order and its mission text key.
struct DebriefLine {
    int32_t order = 0;
    halcyx::WideString key;
};

class World : public EntityWorld, public halcyx::MapLightManager, public TriggerWorld, public CampaignWorld {
public:
    // The one world; null only before start-up has created it and after shut-down.
    static std::unique_ptr<World> current;

    // Holds at most this many undelivered messages while no handler takes them; older ones go first.
    static constexpr size_t messageQueueLimit = 256;
    // Game time between two slow passes: one game hour, 30 s in a multiplayer session.
    static constexpr int64_t slowPassPeriodMs = 3600000;
    static constexpr int64_t slowPassPeriodMultiplayerMs = 30000;
    // Ticks from an announced outcome to the next round or the match's end, and between repeats of the end.
    static constexpr int32_t outcomeDelayTicks = 150;
    static constexpr int32_t matchOverRepeatTicks = 100;

    // Constructs every member and makes itself and the entity table current; does not reset.
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Clears the world and destroys its members.
    virtual ~World();

    // ---- Life cycle
    // Empties the world for a new mission: tick state, teams, players, alignment, tables, wind.
    void reset();
    // Releases what refers to other managers: entities, map objects, scores, triggers, snapshot.
    void clear();

    // ---- Services
    // The world's random generator; every random decision of the simulation draws from it.
    halcyx::Random& rng() { return random; }
    // The map of the world.
    halcyx::MapManager& map() { return map_; }
    // True when the map takes part in the frame update (a mission or editor map is open).
    bool isMapEnabled() const { return mapEnabled_ != 0; }
    // Lets the map take part in the frame update, or not.
    void setMapEnabled(bool enabled) { mapEnabled_ = enabled ? 1 : 0; }
    // The entity table.
    EntityTable& entities() { return entities_; }
    const EntityTable& entities() const { return entities_; }
    // Appends the handle of every live entity (not destroyed, not the null entity), in table order.
    void collectEntityHandles(std::vector<EntityHandle>& out) const;
    // The first live entity in table order whose map object id is the id; null when none.
    EntityHandle findEntityById(int32_t id) const;
    // The next live entity after the given one in table order, wrapping to the start, whose
    // name equals the given entity's (the given one itself when it is the only one); null when none.
    EntityHandle nextEntityWithSameName(EntityHandle handle);
    // Destroys every entity but the null one (leaks logged), shrinks the table to
    // its null slot and makes the controller of every computer player again.
    void deleteAllEntities();
    // True while the world editor's main window exists (it sets and clears this).
    bool hasWorldEditor() const override { return worldEditorOpen; }
    static bool worldEditorOpen;
    // The game clock of the current game time (not tripled).
    GameTime gameTime() const;
    // Sets the handler (null: none) and offers it the messages queued while there was none.
    void setHandler(WorldHandler* newHandler);
    // Looks the selection circle up in the map's sprite table (loading it on first use) and keeps its index.
    void loadSelectionSprite();
    // Gives the mission's speech table the language's text filter (null: none).
    void setSpeechFilter(const halcyx::Dictionary* filter);

    // ---- Players, teams and alignment
    // Finds the local client's player record in a world (null: none known).
    using LocalPlayerSource = Player* (*)(World& world);
    // Sets how the world finds the local client's player (the in-game screen; null: none).
    static void setLocalPlayerSource(LocalPlayerSource source);
    // The local client's player record; null when none is known.
    Player* localPlayer();
    // The player with the index; null when the index is negative or not below the player count.
    Player* playerAt(int32_t index);
    // The first actor member of player record 1 when the world is no network game and that player is
    // human; the null handle otherwise.
    EntityHandle squadLeader();
    // The same for reading only.
    const Player* findPlayer(int32_t index) const;
    // How player a feels about player b, -10 to 10.
    int8_t getPlayerAlignment(int32_t a, int32_t b) override;
    // The ring under a living unit for the local player: red for an enemy of its first squad member that is not
    // hidden, green for any other player's unit in a network game, white for a selected unit; none without a local
    // player or a ring sprite.
    SelectionMarker selectionMarkerOf(Entity& entity) override;
    halcyx::WideString playerNameOf(int32_t index) const override;
    // The mission's speech and briefing text, where entity names look last.
    const halcyx::Dictionary* missionText() const override { return &speechText; }
    // Sets how player a feels about player b (the cell getPlayerAlignment reads).
    void setPlayerAlignment(int8_t value, int32_t a, int32_t b);
    // True when the unit names a live entity of the seat's player: the check a command's acting unit must pass.
    bool isUnitOfSeat(int32_t seat, EntityHandle unit);
    // The score table; at tick 0 built afresh on every call.
    ScoreTable* scoreTable();
    // The live alignment back to the designed one (all 81 cells).
    void resetAlignment();
    // A unit of player a acted against player b: b thinks less of a by the amount
    // (a fondness above 3 is halved first); nothing for one team, an illegal index is reported.
    void lowerAlignment(int32_t a, int32_t b, int8_t amount);

    // ---- Mission header, open and briefing
    // Reads the "<mph>" record into a header.
    bool readMultiplayerHeader(halcyx::BIStream& in, MissionHeader& target);
    // Rebuilds the header's team and seat lists from the world, then writes the header.
    bool writeMissionHeader(halcyx::BOStream& out);
    // Reads only the header of a mission file (the mission lists); false for
    // anything else, saved games and missions without a header included.
    static bool readMissionHeader(const halcyx::WideString& path, MissionHeader& target);
    // The same over an open file positioned at its start.
    static bool readMissionHeaderFrom(halcyx::File* file, MissionHeader& target);
    // Opens a mission or saved game by path and reads it (a saved game's server
    // record through the link), then sets up the briefing; XMissionRead "Open"
    // when the file does not open.
    void openMission(const halcyx::WideString& path, bool full, halcyx::Status* status,
                     SaveStateLink* link = nullptr);
    // Reads a mission or saved game from an open file; false on a quiet failure, XMissionRead otherwise.
    bool loadMission(halcyx::File* file, bool full, halcyx::Status* status, SaveStateLink* link = nullptr);
    // Reads a file of versions 1 to 49 after its "<world>" header (their framings, section
    // order and gates) from the stream on the file; a saved game when savedGame is set. As loadMission.
    bool loadLegacyMission(int32_t version, halcyx::File* file, halcyx::BIStream& in, bool full, halcyx::Status* status,
                           bool savedGame, SaveStateLink* link);
    // Writes the world as a mission (no save header) or a saved game to a content path: into a
    // temporary file first, renamed into place only when every write succeeded; true on success.
    bool saveMission(const halcyx::WideString& path, halcyx::Status* status, SaveHeader* saveHeader,
                     SaveStateLink* link = nullptr);
    // Writes the body of the mission file (everything the compressed block holds); false when a section fails.
    bool writeMissionBody(halcyx::BOStream& out, halcyx::Status* status, SaveStateLink* link);

    // ---- The entity list block
    // Writes the whole entity table as "<entity_file>" version 3; true while the stream is good.
    bool writeEntityList(halcyx::BOStream& out, halcyx::Status* progress);
    // Replaces the table by a stored block; false on another tag or a stream error.
    bool readEntityList(halcyx::BIStream& in, bool refreshFromTemplates, halcyx::Status* progress);
    // The body of a version-4 block: clean entity records, each in a fresh slot.
    bool readCleanEntityList(halcyx::BIStream& in, halcyx::Status* progress);

    // ---- Saved-game block and speech lists
    // Writes "<sgd>" version 9; true only when a hosting server wrote its record too.
    bool writeSaveGameData(halcyx::BOStream& out, SaveStateLink* link);
    // Reads "<sgd>" into the world; true when everything including the server record was read.
    bool readSaveGameData(halcyx::BIStream& in, SaveStateLink* link);
    // Writes the speech records as "<speechList>"; true while the stream is good.
    bool writeSpeechLists(halcyx::BOStream& out);
    // Replaces the speech records by a stored block; false on another tag or a failed record.
    bool readSpeechLists(halcyx::BIStream& in);
    // Fills the speech table: the generic mission text, then the speech file (empty: the header's).
    void loadSpeechFile(const halcyx::WideString& name);
    // In a running session: files the first briefing text of the speech under
    // "kadlet_briefings" and chooses the briefing sound.
    void setUpBriefing();
    // Adds a text to a wrist-computer page (the page is made when missing; a text already there is not repeated).
    void addKadletEntry(const halcyx::WideString& page, const halcyx::WideString& text);

    // ---- Speech
    // The sound id of voiced lines and spoken mission texts.
    static constexpr int32_t SpeechVoiceId = 77777;
    // The speech channel of the sound manager.
    static constexpr int32_t SpeechChannel = 1;
    // The voice of a text key in a folder: "<key>.mp3", or "<key>clean.mp3" when the language filter is on
    // and that file exists; empty when the key is not a plain name (letters, digits, '_', '-').
    static halcyx::WideString voiceFile(const halcyx::WideString& folder, const halcyx::WideString& key);
    // The speech table's text of the key, or the key itself when the table has none.
    halcyx::WideString speechTextOrKey(const halcyx::WideString& key) const;
    // A unit's idle chatter: nothing while its brain is alert, "ZZzzz" while it sleeps, else a line of its
    // "Random Speech" list; true when a line was said.
    bool sayIdleSpeech(EntityHandle unit);
    // The speaker answers the listener with its "Click Speech" records (waking its brain, turning to the
    // listener); true when a line was said.
    bool startConversation(EntityHandle speaker, EntityHandle listener);
    // One random line of a speech list floats over a living, placed unit; its event fires. True when said.
    bool sayListLine(const SpeechNode& record, EntityHandle unit);
    // One random line of a speech node in the dialogue window: all sound pauses, the line is voiced, added
    // to the speaker's wrist-computer page and its event fires. True when said.
    bool sayNodeLine(const SpeechNode& record, EntityHandle speaker, EntityHandle listener);
    // True when the key is in the wrist computer's second objective list.
    bool isKeyDimmed(const halcyx::WideString& key) const;
    // Append the name of every speech list / speech node not yet in the vector, in record order.
    void collectSpeechListNames(std::vector<halcyx::WideString>& names) const;
    void collectSpeechNodeNames(std::vector<halcyx::WideString>& names) const;

    // ---- Ambient sound and mission music
    // The sound id of overlays and closing stings.
    static constexpr int32_t MusicSoundId = -2;
    // The ambient sets' sound ids: this plus the set's place in the "ambientSoundTable" list.
    static constexpr int32_t AmbientSoundIdBase = 5000;
    // The music state that outlives missions (see docs/globals.md).
    struct MusicMemory {
        int32_t savedPosition = -1;  // ms into the calm track a battle interrupted; -1 none
        int32_t battleIndex = -1;    // row of the battle music playing
        int32_t lastOverlay = -1;    // overlay played last
        float battleEndTimer = 0.0f; // world time at which the battle music may close; 0 not started
        uint8_t calmTrack = 0;       // a calm track plays: its end schedules the next one
        halcyx::WideString calmName; // the full name of the calm track last started
    };
    static MusicMemory musicMemory;
    // Empties the loaded mission sound file and loads the file into it (nothing for an empty path).
    void loadMissionSoundFile(const halcyx::WideString& path);
    // Rebuilds the ambient sets from the loaded mission sound file.
    void loadAmbientSoundTable();
    // Rebuilds the music stem and the overlays from the loaded mission sound file.
    void loadAmbientMusicSettings();
    // Once per tick after the ambient sets: calm tracks and overlays, battle music and its sting.
    void updateMusic();
    // Sets the nine battle-music weights to 0.
    void resetBattleWeights();
    // The sum of the nine weights.
    float battleWeightSum() const;
    // The row of the largest weight among rows 1 to 8 (7 when none is larger).
    int32_t strongestBattleMusic() const;
    // Empties the vector and appends the name of every sound zone, in zone order.
    void soundZoneNames(std::vector<halcyx::WideString>& names) const;
    // Removes every sound zone, keeping the order of the others.
    void removeSoundZones();

    // ---- Zones and sight
    // A copy of the first zone of the name; "Anywhere" (the camera bounds, 0 to 64 high) for that name or none.
    WorldZone findZone(const halcyx::WideString& name);
    // Whether the two entities see each other (eye to eye, at most 100 units), remembered per pair.
    bool canSee(Entity* a, Entity* b);
    // An entity's own sight question answered by that test (a stale handle stands for the null entity).
    bool recordsSight(EntityHandle viewer, EntityHandle target) override;
    // Forgets every remembered line of sight.
    void clearBlockCache();

    // ---- Trigger mines
    // Puts the mine last in the list (taken out first when present).
    void addTriggerMine(EntityHandle mine);
    // Takes the first entry of the mine out of the list.
    void removeTriggerMine(EntityHandle mine);
    // Detonates every armed mine of the frequency, dropping gone or disarmed ones; true when one went off.
    bool fireTriggerMines(int32_t frequency);

    // ---- What the world's entities ask of it
    // The world time in seconds.
    float entityWorldTime() const override { return worldTime; }
    // The number of the frame being drawn.
    int32_t entityFrameNumber() const override { return frameNumber; }
    // The map.
    halcyx::MapManager& entityMap() override { return map_; }
    // True in a multiplayer session.
    bool isMultiplayerGame() const override { return multiplayer != 0; }
    // The game clock in milliseconds.
    int64_t gameClockMs() const override { return gameTimeMs; }
    // The number of ticks run.
    int32_t tickNumber() const override { return tickCount; }
    // True for the unit a brain extraction holds: it counts as alive, also once it has died.
    bool isBrainExtractionSubject(EntityHandle unit) override
    {
        return !brainExtractionSubject.isNull() && brainExtractionSubject == unit;
    }
    // Posts the entity's text as a game message from it.
    void postEntityMessage(EntityHandle source, halcyx::Color32 colour, const halcyx::WideString& text) override;
    // Hands a float text over the entity to the handler (nothing without one).
    void showFloatText(EntityHandle entity, const halcyx::WideString& text, halcyx::Color32 colour) override;
    // Hands a message-log line of the entity to the handler (nothing without one).
    void addLogLine(EntityHandle entity, int32_t level, const halcyx::WideString& text, int32_t value1,
                    int32_t value2) override;
    // Prints the text as a game message (printMessage).
    void printGameMessage(const halcyx::WideString& text) override;

    // ---- What the triggers ask of the world
    // The game time in seconds (the world time).
    float triggerGameSeconds() const override { return worldTime; }
    // True in a multiplayer session.
    bool isMultiplayerSession() const override { return multiplayer != 0; }
    // True from a saved game's load until its spawn.
    bool isResumedGame() const override { return resumedGame != 0; }
    // The world's trigger manager.
    TriggerManager& triggerManager() override { return triggers; }
    // Switches the exit grids on.
    void switchExitGridsOn() override { exitGridsOn = 1; }
    // True in single player when player 1 is human and its first actor's handle is current and dead.
    bool isMainCharacterDead() override;
    // The speech table's text of the key; empty when missing.
    halcyx::WideString missionText(const halcyx::WideString& key) override;
    // Appends the speech table's keys in key order.
    void collectMissionTextKeys(std::vector<halcyx::WideString>& keys) override;
    // True while the in-game screen is the handler.
    bool hasGameWindow() override { return handler != nullptr; }
    // True while a game is shown in the in-game window, or played by a headless peer in its stead.
    bool isGameShown() const { return handler != nullptr || headlessGame != 0; }
    // True while the handler shows a dialogue or a tutor text.
    bool isTextShowing() override;
    // Asks the handler to start its exit check.
    void startExitCheck() override;
    // Hands the title and the text to the handler's text window.
    void showWorldText(const halcyx::WideString& title, const halcyx::WideString& text) override;
    // Pauses the music and plays the label's voice from the mission's folder (the clean one under the filter).
    void playWorldTextVoice(const halcyx::WideString& label) override;
    // Asks the handler to end the mission to the exit.
    void endMission(MissionExit exit) override;
    // ---- What the conditions ask of the world
    // The world generator.
    halcyx::Random* triggerRandom() override { return &random; }

    // ---- What the campaign asks of it
    // The world generator.
    halcyx::Random& campaignRandom() override { return random; }
    // True in a multiplayer session.
    bool isCampaignMultiplayer() const override { return multiplayer != 0; }
    // The units of the player of the human player's first squad member.
    std::vector<EntityHandle> humanSquadUnits() override;
    // The speech file named by a saved game's header or a mission's header.
    bool missionSpeechFile(const halcyx::WideString& missionFile, halcyx::WideString& speechFile) override;
    // Sweeps the destroyed entities out of the table.
    void purgeCampaignDestroyed() override;
    // Saves the mission as a saved game behind an empty header.
    bool saveCampaignMission(const halcyx::WideString& path, halcyx::Status* progress, SaveStateLink* link) override;
    // Pauses the world (counted).
    void pauseCampaignWorld() override;
    // Player 1's first actor member in a single-player world whose player 1 is human; else the null handle.
    EntityHandle campaignLeader() override;
    // Retypes the spawn points for a revisit of the mission.
    void retypeSpawnPointsForRevisit() override;
    // Clears the triggers when "Nuke Triggers on Exit" is set.
    void clearTriggersOnExit() override;
    // Prints the text as a game message.
    void postTriggerMessage(const char* text) override;
    // Fills the list with the entity table's handles of the tag, in registry order.
    void findTaggedEntities(const halcyx::WideString& tag, std::vector<EntityHandle>& out) override;
    // Each speech record's default event and its six events, each when not yet in the vector (empty ones left out).
    void collectSpeechEventNames(std::vector<halcyx::WideString>& names) override;
    // The names of the teams in use (enabled, named).
    void collectTeamNames(std::vector<halcyx::WideString>& names) override;
    // The mission table's value; campaign variables answer empty until the campaign keeps them.
    halcyx::WideString variableValue(bool campaign, const halcyx::WideString& name) override;
    // The timer table's value.
    int64_t timerValueMs(const halcyx::WideString& name) override { return timers.getValue(name); }
    // The first team of the name answers through TeamRecord::queryQuantity.
    bool teamQuantity(const halcyx::WideString& team, const QuantityDescription& quantity,
                      const TriggerLocation& location, int32_t& total) override;
    // The player records.
    int32_t triggerPlayerCount() override { return static_cast<int32_t>(players.size()); }
    int32_t triggerPlayerAlignment(int32_t a, int32_t b) override { return getPlayerAlignment(a, b); }
    halcyx::WideString triggerPlayerName(int32_t player) override;
    int32_t playerQuantity(int32_t player, const QuantityDescription& quantity,
                           const TriggerLocation& location) override;
    int32_t killsOfPlayer(int32_t killer, int32_t victim) override;
    // The sum of the entities' Entity::queryQuantity over the location's zone.
    int32_t sumEntityQuantity(const std::vector<EntityHandle>& units, const QuantityDescription& quantity,
                              const TriggerLocation& location) override;
    void collectSquad(int32_t player, std::vector<EntityHandle>& out) override;
    // Player 1's first actor in a single-player world whose player 1 is human; else null.
    EntityHandle mainCharacter() override;
    bool areExitGridsOn() override { return exitGridsOn != 0; }
    void gatherVision(int32_t player, std::vector<EntityHandle>& vision) override;
    bool isVisibleToPlayer(int32_t player, const std::vector<EntityHandle>& vision, EntityHandle unit) override;
    int32_t playMode() override { return mode; }
    bool isBrainExtractionComplete() override { return brainExtractionComplete != 0; }
    bool isGameTimedOut() override { return gameTimedOut != 0; }
    // ---- What the trigger actions ask and change (game/world/WorldTriggers.cpp)
    EntityHandle playerController(int32_t player) override;
    void withZone(const halcyx::WideString& name, const std::function<void(const WorldZone&)>& use) override;
    // Asks the in-game window to centre the player's view on the unit.
    void centerView(int32_t player, EntityHandle unit) override;
    void setVariable(bool campaign, const halcyx::WideString& name, const halcyx::WideString& value) override;
    void setTimer(const halcyx::WideString& name, int64_t seconds, bool countDown) override;
    void stopTimer(const halcyx::WideString& name) override { timers.stopTimer(name); }
    void startTimer(const halcyx::WideString& name, bool countDown) override;
    void showTimer(const halcyx::WideString& name, bool show) override { timers.showTimer(name, show); }
    // Appends to missionStringsA; the popup sets missionFlagA.
    void addObjective(const halcyx::WideString& key, bool popup) override;
    // Appends to missionStringsB and announces "objective_complete" with the objective's text.
    void completeObjective(const halcyx::WideString& key) override;
    void setExitGrids(bool on) override { exitGridsOn = on ? 1 : 0; }
    // The campaign's core mission of the key becomes visited and pending; the mission is left for it.
    void gotoMission(halcyx::WideString key) override;
    // Stores the squad and the mission state and leaves for the campaign map (the campaign's exit).
    virtual void exitToCampaignMap();
    void collectSpeechNames(int32_t kind, std::vector<halcyx::WideString>& names) override;
    // A node through the first unit that says it, a list through every unit.
    void forceSpeech(const halcyx::WideString& name, const std::vector<EntityHandle>& units) override;
    void playTriggerSound(int32_t id, const halcyx::WideString& file) override;
    void playTriggerSoundAt(EntityHandle unit, const halcyx::WideString& file) override;
    bool isTriggerSoundPlaying(int32_t id) override;
    void addDebriefLine(int32_t order, const halcyx::WideString& key) override;
    // Sorts debriefLines by order, shows them under "title_" + the first key (else "title_debrief").
    bool showDebrief() override;
    // Appends to the campaign's movie archive unless the title is there.
    bool archiveMovie(const halcyx::WideString& title, const halcyx::WideString& file) override;
    void scheduleMovies() override;
    // Offers every entity of the table, in index order, the death when the zone contains it (or not).
    void killInZone(const halcyx::WideString& location, bool outside, const halcyx::WideString& deathType) override;
    void startCombatMode() override { enterCombatMode(EntityHandle(), false); }
    halcyx::WideString teamRecordName(int32_t team) override;
    bool isTeamInUse(int32_t team) override;
    void setTeamAlignment(int32_t row, int32_t column, int8_t value) override;
    void setPlayerTeam(int32_t player, int32_t team) override;
    void changeUnitPlayer(EntityHandle unit, int32_t player) override;
    void addPlayerExperience(int32_t player, int32_t amount) override;
    bool countMissionCompleted() override;
    bool placeUnit(EntityHandle unit, const halcyx::Vector3& position) override { return placeEntity(unit, position); }
    void jamMinimap(bool jammed) override;
    EntityHandle nearestOwnUnit(EntityHandle observer, const halcyx::Vector3& position, float radius) override;
    int32_t triggerPlayerTeam(int32_t player) override;
    void announceTriggerOutcome(int32_t side) override { announceOutcome(side); }
    int32_t outcomePointsLimit() override { return options.pointsLimit; }
    void markPlayerWinner(int32_t player, bool winner) override;
    void keepPlayerConditionCount(int32_t player, int32_t count) override;
    void markTeamWon(int32_t team, bool won) override;
    void pingMinimap(const halcyx::Integer3& point, const halcyx::ColorVector& colour) override;
    void explodeBrainExtractionSubject() override;
    // The zone a trigger location names, its sense set by the location.
    WorldZone triggerZone(const TriggerLocation& location);

    // ---- Messages
    // Formats a message printf-style, logs it and posts it in the message colour.
    void printMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Hands the message to the handler, the queued ones first, or queues it.
    void postMessage(const GameMessage& message);
    // Shows a text on screen and in the message list (with a handler).
    static void announceMessage(const halcyx::WideString& text, int32_t level);
    // Shows a text in the message list only (with a handler).
    static void logMessage(const halcyx::WideString& text, int32_t level);
    // Drops every queued message.
    static void clearMessageQueue();
    // The number of queued messages.
    static size_t queuedMessageCount();

    // ---- Frames and ticks
    // Runs the ticks that are due by the frame's time, through the gate (and the server when hosting).
    void updateFrame(int64_t nowMs, TickGate* gate, TickServer* server);
    // One tick of work in fixed order.
    void tick();
    // Reseeds the generator with seedBase + tickCount; every fifth tick empties the line-of-sight cache.
    void seedTick();
    // Marks the frame update running, or over.
    void beginFrame() { inFrame = 1; }
    void endFrame() { inFrame = 0; }
    // Counts a pause request (true) or its end (false); answers the new count.
    int32_t setPaused(bool pause);
    // Sets or clears the pause flag directly.
    void setPausedFlag() { paused = 1; }
    void clearPausedFlag() { paused = 0; }

    // ---- The tick's passes, in their order
    // Turn-mode checks (turn-based modes only); fast turns while a computer unit moves.
    void updateTurnMode();
    // Clamps the active turn to the groups; leaves combat without groups; passes a turn nobody can act in.
    void checkTurnOrder();
    // Ends the active group's turn, telling its units "outOfTime", when its time limit has run out.
    void checkTurnTimer();
    // The first member of the active group whose turn it is, else its first member; null without groups.
    EntityHandle currentTurnHandle();
    // Every third tick in real time: actors advance by the real-time factor.
    void realTimePass();
    // Once per period of game time: actors catch up on slow changes.
    void slowPass();
    // Every entity's update, then the sweep of the destroyed ones.
    void thinkEntities();
    // Ambient sound and mission music.
    void updateAmbience();
    // Moves the live alignment toward the designed one when due.
    void driftAlignment();
    // The clock pass (every 120 ticks).
    void updateClock();
    // Turns and varies the wind when due.
    void updateWind();

    // ---- World queries
    // Quarter units of the searches back to world units.
    static constexpr float WorldUnitsPerMapUnit = 0.25f;
    // Rings of the free-spot search: the few of AI and scenery, the many of a player's unit in the game view.
    static constexpr int32_t FewFreeSpotRings = 8;
    static constexpr int32_t ManyFreeSpotRings = 128;
    // Bit of a map object's flag word marking an exit grid.
    static constexpr uint16_t FlagExitGrid = 0x0100;
    // How the world checksum sees an entity: its checksum state, or its whole property list.
    enum ChecksumMode : uint8_t { ChecksumState = 0, ChecksumProperties = 1 };
    // True when a point (world units) lies on the map or within one region's width of its bounds
    // and height; never for a point that is not finite.
    bool isOnMap(const halcyx::Vector3& point) const;
    // Finds a free spot near the position and moves the entity there; false when none is found.
    bool placeEntity(EntityHandle handle, const halcyx::Vector3& position);
    // The ring search around the position; on success the position becomes the spot found.
    bool findFreeSpot(EntityHandle handle, halcyx::Vector3& position);
    // Whether the entity can stand at the quarter-unit point or up to three quarter units below or above it.
    bool probeSpot(EntityHandle handle, const halcyx::Integer3& point, halcyx::Vector3& out);
    // Puts (part of) an item on the ground, merged into a stack lying there when one accepts it.
    EntityHandle dropItemAt(EntityHandle item, int32_t count, const halcyx::Vector3& position);
    // Takes (part of) an entity off the map; answers the handle of what was taken.
    EntityHandle takeFromMap(EntityHandle handle, int32_t count);
    // How the player perceives the target through its vision sources: 0 unseen, 1 seen, 2 sensed.
    int32_t isVisibleToPlayer(Player* player, const std::vector<EntityHandle>& vision, EntityHandle target,
                              bool requireAlive);
    // Appends the player's vision sources, its team mates' first in shared-sight sessions.
    void gatherPlayerVision(Player* player, std::vector<EntityHandle>& vision);
    // The first player whose network id is the one given; null when none.
    Player* findPlayerById(uint32_t networkId);
    // Appends a copy of the player, its index set to its place.
    void addPlayer(const Player& player);
    // Destroys the player's controller and removes the player; the later ones move down one place.
    void removePlayer(int32_t index);
    // Grows with default players or shrinks (destroying the surplus controllers); renumbers every player.
    void resizePlayers(uint32_t count);
    // Appends one checksum of the whole entity table, as the checksum mode says.
    void computeChecksums(std::vector<uint32_t>& out);
    // Appends every non-empty tag name of the table not yet in the list (compared without
    // case), in table order.
    void collectTagNames(std::vector<halcyx::WideString>& out);
    // True when the entity stands on an exit-grid tile.
    bool isOnExitGrid(EntityHandle handle) override;
    // ---- Clock and lights
    // Appends a light entity to the lights the world gathers.
    void addLight(EntityHandle light);
    // Removes every entry of the light.
    void removeLight(EntityHandle light);
    // Fills the lists with the lights that take part and reach the view (overlay lights use fog);
    // entries that are no lights any more are dropped.
    void gatherLights(const halcyx::Rect& view, std::vector<halcyx::MapEntity*>& pointLights,
                      std::vector<halcyx::MapEntity*>& overlayLights, int32_t frame) override;
    // The summed colour of the lights that take part and whose box holds the position.
    halcyx::Vector3 lightAt(const halcyx::Vector3& position);
    // The light at an entity, 0 to 1: the sun (in shadow two parts ambient to one of sun) and the lights around
    // it; 1 for an entity destroyed or not on the map.
    float getEntityLightLevel(Entity& entity) override;
    // Prepares the clock when a mission or saved game has been loaded and spawned.
    void startClock();

    // ---- Combat turns
    // Enters the turn-based mode the settings ask for (or squad turns when forced).
    void enterCombatMode(EntityHandle initiator, bool force);
    // Leaves combat when allowed now; false when it may not end.
    bool leaveCombatMode(EntityHandle requester);
    // True in real time; in the turn modes, when the active group lets the unit act.
    bool isEntitysTurn(EntityHandle unit);
    // The unit is done; the turn passes when its group has nobody left to act.
    void endEntityTurn(EntityHandle unit);
    // Ends the whole active group's turn and passes the turn.
    void endActiveTurn();
    // Seconds left of the active turn; -1 unless a multiplayer turn limit applies.
    float turnTimeLeft() const;
    // The player of the active group's first living member; null without groups.
    Player* currentTurnPlayer();
    // The HUD's waiting gauge: the share of action points still to be spent before the player acts.
    float turnProgress(Player* player);
    // Every group entry of the old unit becomes the new one.
    void replaceTurnMember(EntityHandle old, EntityHandle replacement);

    // ---- Match logic (multiplayer)
    // Outcome, rounds, countdown, victory and failure checks.
    void updateMatch();
    // Decides the outcome for the winning side (-1: from the players' own flags) and announces it.
    void announceOutcome(int32_t side);
    // True once the outcome of the match's last round has been announced.
    bool matchDecided() const;
    // Seconds left until the match ends; -1 without a time limit or outside multiplayer.
    float timeLeft() const;
    // Ends the round at the outcome tick: the next round or the end of the match.
    void endRound();
    // When only one side has joined seats and no hostile computer seat stands, decides the match
    // for it; true when decided.
    bool checkLastSide();
    // Respawns eliminated seats, or decides the match when one side stands.
    void checkElimination();
    // True when the joined seats all fight on one side and a computer seat hostile to them still
    // fields a living unit: that side has not won yet.
    bool computerSideStands();
    // Decides the match when the best score reaches the points limit.
    void checkScoreLimit();
    // Decides the match when time is up.
    void timeUp();
    // Captures the mission state for the later rounds of a match.
    void captureRoundStart();
    // Starts the next round of a match.
    void startNextRound();
    // The countdown counter shared by all matches of a run, restarted with each match.
    static int32_t countdown();

    // ==== Spawning (begin) ====
    // The squad records of a participant: each an open file holding one unit record.
    using SquadFiles = std::vector<halcyx::RefPtr<halcyx::File>>;
    // Spawn-point kinds the searches ask for.
    static constexpr const char* SpawnRevisit = "Revisit";
    static constexpr const char* SpawnSpecificPlayer = "Specific Player";
    static constexpr const char* SpawnSpecificTeam = "Specific Team";
    static constexpr const char* SpawnGeneric = "Generic";

    // Seeds the generator with 0 and takes the session's rules: the lobby's (brought into bounds) in
    // multiplayer, else the settings' for a single player; loads the selection circle. True.
    bool setGameOptions(const GameOptions& lobbyOptions, bool isMultiplayer);
    // Every participant is accepted: true.
    bool acceptPlayer(const PlayerInfo& record);
    // Builds the spawn cache, sets up a campaign's random encounter and a session's start hour. True.
    bool prepareSpawning();
    // Seats a participant and spawns its squad; false when the pass leaves it for a later one.
    bool connectPlayer(const PlayerInfo& record, const SquadFiles& squads, bool exact, bool defer);
    // Resets the spawn counters, gives every unit to its seat, prepares the squads and starts the clock. True.
    bool finishSpawning();
    // The seat of the network id explodes its members and loses its peer. True.
    bool onPlayerLeft(uint32_t networkId);
    // Collects every spawn point of the entity table, in table order.
    void buildSpawnCache();
    // A spawn point for the seat and team by kind: revisit, specific player, specific team, generic; null when none.
    EntityHandle findSpawnPoint(int32_t seat, int32_t team);
    // One least-used point of the kind for the seat and team, chosen with one generator step; null when none.
    EntityHandle pickSpawnPoint(int32_t seat, int32_t team, const char* type);
    // A free human seat of the team: the one asked for, else (unless exact) the first; 0 when none.
    int32_t findFreeSeat(int32_t seat, int32_t team, bool exact);
    // A seat for a participant, generating a new human seat when no free one fits; 0 only in an exact pass.
    int32_t allocateSeat(int32_t seat, int32_t team, bool exact);
    // Reads the seat's squad and places it around the spawn point (only the first unit when mainUnitOnly).
    void spawnSquad(EntityHandle spawn, int32_t seat, const SquadFiles& squads, const halcyx::WideString& tag,
                    bool mainUnitOnly);
    // Gives the unit to the seat and stands it in its formation slot around the position, facing away.
    void placeUnit(EntityHandle unit, const halcyx::Vector3& position, int32_t seat, int32_t slot,
                   const halcyx::WideString& tag);
    // Places the campaign's encounter groups around the squad's arrival point, one seat each.
    void setupRandomEncounter();
    // Gives an actor or vehicle back to the seat its player index names, then runs its postLoad.
    void reattachEntity(EntityHandle handle);
    // True in a multiplayer game with respawning on.
    bool sessionOptionEnabled() const;
    // The offset of a formation slot from its spawn point (world units, y 0).
    static halcyx::Vector3 formationOffset(int32_t slot);

    std::vector<EntityHandle> spawnList;              // the spawn points, in table order
    halcyx::RefPtr<halcyx::StringFile> roundSnapshot; // the entity list at a match's start; null none
    uint8_t restoringEntities = 0;                    // the entity list is written or read for a round restart
    uint8_t resumedGame = 0; // read from a saved game: the spawn that follows seats the players without starting
                             // the mission afresh (the clock, the computer squads' orders)
    uint32_t resumedSeed = 0; // a read saved game's generator, which the spawn that follows leaves as it was
    // ==== Spawning (end) ====

    // ---- Process-wide mission state
    static halcyx::WideString missionPath;       // the mission being played or edited (a save's base mission)
    static uint8_t savedGameMode;                // reading or writing a saved game
    static halcyx::WideString briefingSoundPath; // the sound the wrist computer plays for the briefing
    static uint8_t keepStoredLight;              // the stored lighting stands until the clock starts
    // Told of every section the mission reader starts: its name, its offset (in the
    // file for the framing, in the body for the rest) and its count (-1: none).
    using SectionObserver = std::function<void(const char* name, int64_t offset, int64_t count)>;
    static SectionObserver sectionObserver;

    // A remembered line of sight.
    struct SightEntry {
        uint8_t visible = 0; // nothing blocks the line
        uint8_t inTick = 0;  // worked out inside the tick
    };

    // ---- Members
    WorldHandler* handler = nullptr;                 // the in-game screen; null outside a mission
    float focusHeight = 0.0f;                        // height of the view's focus (screen state: not saved, not checksummed)
    // Where the view stood when the saved game being played was written (screen state: saved, never checksummed).
    halcyx::Vector3 savedCamera;
    float maxFrameStep = 0.1f;                       // longest frame time one frame feeds into the ticks (s)
    float tickLength = 0.07f;                        // world time per tick (s)
    float roundSeconds = 7.0f;                       // game time one round of combat turns stands for (s)
    int32_t alignmentDriftInterval = 30000;          // game time between two alignment drift steps (ms)
    int32_t roundNumber = 0;                         // rounds played in a multiplayer match
    int32_t outcomeTick = -1;                        // tick of the next round or the match's end; -1 none
    uint8_t missionOver = 0;                         // the match was decided without a winner message
    uint8_t paused = 0;                              // paused (single player stops ticking)
    int32_t pauseCount = 0;                          // nesting count of pause requests
    int64_t lastFrameMs = 0;                         // time of the previous frame (ms)
    float accumulator = 0.0f;                        // frame time fed to the ticks (s); never reduced
    int32_t tickCount = 0;                           // ticks run (the tick number)
    int32_t frameNumber = 0;                         // frames in which ticks were considered
    int32_t seedBase = 0;                            // base of the per-tick seed, from the command frame
    float worldTime = 0.0001f;                       // tickCount x tickLength (s): entity and AI timers
    int64_t gameTimeMs = 1;                          // game time (ms): clock, timers, slow pass
    int64_t matchEndMs = 0;                          // game time at which a timed match ends
    uint8_t sessionFlag = 0;                         // belongs to a running game session (kept by recreation)
    uint8_t editorFlag = 0;                          // the world editor's document (kept by recreation)
    uint8_t headlessGame = 0;                        // played without a window as though the in-game window
                                                     // showed it (a headless peer; kept by recreation)
    uint8_t readingMission = 0;                      // a mission or saved game is being read
    TriggerManager triggers;                         // the mission's triggers
    uint8_t exitGridsOn = 0;                         // exit grids are active (on once no trigger is left)
    uint8_t brainExtractionComplete = 0;             // the brain-extraction subject has died
    EntityHandle brainExtractionSubject;             // the unit a brain-extractor switch was last used by
    uint8_t gameTimedOut = 0;                        // a multiplayer game's time has run out
    TimerTable timers;                               // the mission's timers
    VarTable variables;                              // the mission's variables
    halcyx::Dictionary speechText;                   // the mission's speech and briefing text
    halcyx::Dictionary ambientSets;                  // the loaded mission sound file (the editor's)
    uint8_t missionFlagA = 0;                        // an objective was added (cleared by the screens)
    uint8_t missionFlagB = 0;                        // "Nuke Triggers on Exit"
    uint8_t missionFlagC = 0;                        // "Is Bunker"
    uint8_t missionFlagD = 0;                        // "Allow Vehicles"
    std::vector<halcyx::WideString> kadletPageNames; // the wrist computer's pages
    // The texts of each wrist-computer page.
    std::vector<std::vector<halcyx::WideString>> kadletPageKeys;
    std::vector<MinimapObjective> objectives;        // the minimap's markers
    uint8_t missionFlagE = 0;                        // the minimap is jammed
    int32_t mode = 0;                                // 0 real time, 1 individual turns, 2 squad turns
    uint8_t earlyDays = 0;                           // single player, fewer than 3 clock days passed
    uint8_t fastTurn = 0;                            // a computer unit moves in its turn
    float roundsPerSecond = 1.0f / 7.0f;             // 1 / roundSeconds
    float realTimeFraction = 0.0f;                   // base factor of the real-time pass (0.03)
    int32_t realTimePeriod = 3;                      // ticks between two real-time passes
    int64_t lastSlowPassMs = 0;                      // game time of the last slow pass
    halcyx::Vector3 windDirection{1.0f, 0.0f, 1.0f}; // the wind; its length is the speed
    float windSpeed = 1.0f;                          // 0.5 to 1.8
    int64_t nextWindChange = 0;                      // world time of the next wind change (whole s)
    std::array<TeamRecord, 9> teams;                 // index 0 "No Team"
    std::unique_ptr<ScoreTable> scores;              // match scores, made on first use
    EntityHandle watchHandle;                        // kept for actors and trigger actions
    uint8_t watchFlag = 0;                           // kept with watchHandle
    int64_t nextAlignmentDriftMs = 0;                // game time of the next drift step
    AlignmentMatrix initialAlignment;                // the alignment as designed
    AlignmentMatrix alignment;                       // the live alignment
    std::map<uint32_t, SightEntry> sightCache;       // lines of sight by entity pair (smaller index high)
    // The entities on the map in the order the map listed them when the saved game being read was written: the
    // load lists them again in that order once they are read (empty outside a load and for older saves).
    std::vector<EntityHandle> savedListingOrder;
    uint8_t inFrame = 0;                             // the frame update runs ticks
    std::deque<WorldZone> zones;                     // in creation order
    std::vector<SpeechNode> speechNodes;             // speech lists and nodes, in the order read or added
    std::vector<AmbientSound> ambientSounds;         // the ambient sound sets
    std::vector<halcyx::WideString> ambientOverlays; // the mission sound's overlays (overlayCount entries)
    std::vector<halcyx::WideString> missionStringsA; // objective texts added by triggers
    std::vector<halcyx::WideString> missionStringsB; // the wrist computer's second objective list
    std::vector<DebriefLine> debriefLines;           // the debrief's lines, added by triggers
    uint8_t criticalFlag = 0;                        // kept with the saved game
    uint16_t activeTurn = 0;                         // the active turn group
    uint8_t enteredFromWorldMap = 0;                 // the mission was entered from the world map
    std::vector<EntityHandle> triggerMines;          // the armed trigger mines, in the order armed
    uint8_t forceStartHour = 0;                      // the clock starts at startHour
    int32_t startHour = 9;                           // hour of the clock's start
    uint8_t darkness = 0;                            // forced darkness
    float ambientVolume = 0.0f;                      // world time before which no ambient track starts
    halcyx::WideString ambientMusic;                 // the mission music
    float ambientMisc = 0.0f;                        // world time before which no overlay starts
    int32_t overlayCount = 0;                        // number of overlays
    int32_t musicState = 0;                          // 0 calm, 1 battle music, 2 battle music closing
    float turnDeadline = 0.0f;                       // worldTime + 20 when combat is asked in multiplayer
    std::array<float, 9> battleMusicWeights{};       // battle-music kinds around the view
    MissionHeader header;                            // the mission description
    // The generator's state on construction and at every reset: its first state from seed 0.
    static constexpr uint32_t kFirstSeed = 2531011u;
    halcyx::Random random;                           // the world generator (reseeded every tick)
    uint16_t circleSprite = 0;                       // the selection circle in the map's sprite table
    std::vector<Player> players;                     // index 0 the "no player" entry
    GameOptions options;                             // the session's game rules
    uint8_t multiplayer = 0;                         // a multiplayer session
    int32_t forcedSpawnIndex = -1;                   // forced spawn index; -1 none
    int32_t sessionValue2 = 0;                       // 0 after a reset
    uint8_t checksumMode = ChecksumState;            // what the world checksum holds of each entity (kept by recreation)
    WorldClock clock;                                // the time of day's phase flags
    std::vector<EntityHandle> lights;                // the placed light entities
    std::vector<TurnGroup> turnGroups;               // the turn order of the turn modes

private:
    // The entity behind a light entry when it shines now, else null (stale entries read the null entity).
    Entity* takingPartLight(EntityHandle entry);
    // Makes the first groups begin in turn until one has a unit left to act; a round restarts the order.
    void passTurn();
    // The turn-based setting of the session (single or multiplayer).
    int32_t turnBasedSetting() const;
    // Sorts the groups by initiative, highest first; ties by their first member's table index, then their order.
    void sortTurnGroups();
    // Every group leaves combat, the groups go, real time resumes and the players get their experience.
    void finishCombat();

    // Offers the queued messages, oldest first, until the handler refuses one.
    void deliverQueuedMessages();

    halcyx::MapManager map_;
    uint8_t mapEnabled_ = 0; // the map's enabled byte, until the map keeps it
    EntityTable entities_;
    WorldMessages messages_{*this}; // what the messages ask of the world
};

// Replaces the current world by a fresh, reset one that keeps the session and
// editor flags, the checksum mode and the map's render; nothing when there is no
// current world.
void recreateWorld();

// The current world's world time in seconds (ticks run x tick length); 0 while no world exists.
float currentGameTime();

} // namespace kyv
