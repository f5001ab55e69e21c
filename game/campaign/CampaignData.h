#pragma once
// The whole state of a single-player campaign, one object of the program:
// the world-map grid (fog, encounter weights, pictures), its locations
// (core and special missions), the random forces, landscapes and prefab
// characters, the quarter-master's stock and the recruits pool, the squad
// carried between missions, the clock, the campaign variables, the lists of
// campaign progress and the pending mission the run loop starts next.
//
// The campaign file (tag "<campaign>", version 21; versions 1 to 21 read)
// holds all of it, in a full form that carries the map part (grid size, cell
// size, "<campaign_tile>" records and the movement picture as a BMP) or in a
// reference form that names the authored campaign file instead. Every count
// read is checked against the bytes left and against its limit before
// anything is made of it.
//
// Pending mission kinds (`pendingKind`): 0 none, 1 a core mission on its
// first visit or a trigger's jump, 2 a random encounter or a once-only
// special, 3 a revisit or a morphing special, 4 a vehicle location.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/campaign/CampaignMission.h"
#include "game/campaign/CampaignTile.h"
#include "game/campaign/RandomForce.h"
#include "game/core/VarTable.h"
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
class Status;
} // namespace halcyx

namespace kyv {

class SaveHeader;
class SaveStateLink;

// The kinds of the pending mission.
enum MissionKind : int32_t {
    MissionNone = 0,
    MissionCore = 1,
    MissionEncounter = 2,
    MissionRevisit = 3,
    MissionVehicle = 4,
};

// A quarter-master package line: the package, the item and the count it adds.
struct QuarterMasterRecord {
    halcyx::WideString package;
    halcyx::WideString item;
    int32_t count = 0;
};

// A recruits package line: the package, the recruit's entity file and the state text it sets.
struct RecruitImportRecord {
    halcyx::WideString package;
    halcyx::WideString entityFile;
    halcyx::WideString stateText;
};

// A recruit of the pool: the character's entity record (none when it could not be written),
// its state (0 available, 1 disabled, 2 removed, 3 dead) and its name (the entity file it came from).
struct Recruit {
    halcyx::RefPtr<halcyx::StringFile> file;
    int32_t state = 0;
    halcyx::WideString name;
};

class CampaignData {
public:
    // Version of the campaign file written, and the oldest one read.
    static constexpr int32_t FileVersion = 21;
    static constexpr int32_t OldestFileVersion = 1;
    // Largest grid read: columns and rows each, and their product.
    static constexpr uint32_t MaxGridEdge = 1024;
    static constexpr uint64_t MaxGridCells = uint64_t{MaxGridEdge} * MaxGridEdge;
    // Number of the player's unit groups the campaign keeps.
    static constexpr int32_t SquadGroupCount = 5;
    // Number of squad portraits kept for the save header.
    static constexpr int32_t PortraitCount = 6;
    // Recruit states.
    enum RecruitState : int32_t { RecruitAvailable = 0, RecruitDisabled = 1, RecruitRemoved = 2, RecruitDead = 3 };

    // Every field at its default (reset).
    CampaignData();
    ~CampaignData();
    CampaignData(const CampaignData&) = delete;
    CampaignData& operator=(const CampaignData&) = delete;

    // ---- State
    // Back to the defaults: no campaign loaded (leader name and portraits stay).
    void reset();
    // Prepares a campaign just read from its file for a new game: "QUARROWBY_EXISTS" is "FALSE" and
    // every Visited core mission is listed as visited.
    void startNew();
    // True when no campaign is loaded (it holds no core missions).
    bool isEmpty() const { return coreMissions.empty(); }
    // True for a pending kind other than 0.
    bool isMissionKindSet() const { return pendingKind != MissionNone; }
    // True for the kinds entered from the world map (2, 3 and 4).
    bool enteredFromWorldMap() const { return pendingKind >= MissionEncounter && pendingKind <= MissionVehicle; }
    // True when forces were drawn for the pending random encounter.
    bool hasEncounterForces() const { return !encounterForces.empty(); }
    // True when the pending mission is a stored state ("sav" extension, any case), not a fresh mission file.
    bool isMissionSaved() const;

    // ---- Grid
    // The cell's visibility; 0 outside the grid.
    int32_t getCellVisibility(int32_t column, int32_t row) const;
    // Stores the value clamped to 0..2; nothing outside the grid.
    void setCellVisibility(int32_t column, int32_t row, int32_t value);
    // Visibility one up or one down.
    void stepCellVisibility(int32_t column, int32_t row, bool up);
    // Raises an unexplored cell to seen.
    void markCellSeen(int32_t column, int32_t row);
    // Marks the square around the cell seen (half-width 2 with a scout, else 1) and explores
    // the cell itself (with a scout the square of half-width 1).
    void revealAround(int32_t column, int32_t row);
    // Rebuilds the grid to gridColumns x gridRows unexplored cells with zero weights, one per record.
    void resizeGrid();
    // Releases every cell picture, empties the grid and releases the map picture.
    void releaseTileImages();
    // The cell at column and row (both inside the grid).
    CampaignTile& cell(uint32_t column, uint32_t row) { return grid[column][row]; }

    // ---- Campaign file
    // Reads a campaign file (the name becomes campaignFileName). mapOnly re-reads only the map part into
    // the running campaign; editing takes the map's size whatever it is; withProgress reports each cell.
    // False, logged, when the file cannot be opened or read: a full read leaves the campaign reset, a
    // map-only read keeps the running campaign.
    bool readFromFile(const halcyx::WideString& path, halcyx::Status* progress, bool mapOnly, bool editing,
                      bool withProgress);
    // Writes the campaign file (full form, or the reference form naming campaignFileName); false, logged,
    // when it fails. The full form goes through a temporary file synced and renamed into place (the
    // old file kept on failure); the reference form, the current-game folder's copy, is written in place.
    bool writeToFile(const halcyx::WideString& path, halcyx::Status* progress, bool referenceForm);
    // Reads a campaign stream, versions 1 to 21, both forms; true when the whole read went through.
    bool read(halcyx::BIStream& in, halcyx::Status* progress, bool mapOnly, bool editing, bool withProgress);
    // Writes the campaign stream, version 21; false at the first failure.
    bool write(halcyx::BOStream& out, halcyx::Status* progress, bool referenceForm);

    // ---- The current-game folder and saved games
    // Saves the running mission (when one is pending) and the campaign data into the current-game
    // folder; a core mission's state takes its file's base name, any other "random". False, logged, on failure.
    bool storeCurrentGame(halcyx::Status* progress, SaveStateLink* extra);
    // True when the path is the folder's campaign data file, the pending mission or a core mission's
    // file (case ignored): the files a saved game packs.
    bool isCurrentGameFile(const halcyx::WideString& path) const;
    // Writes a campaign saved game: the header (flags 1), then "<campaign_save>" with the folder's
    // campaign files packed; written under a temporary name and renamed into place. False, logged, on failure.
    bool saveGame(const halcyx::WideString& target, halcyx::Status* progress, SaveHeader& header, SaveStateLink* extra,
                  bool withProgress);
    // Unpacks a campaign saved game into the current-game folder and reads its campaign data.
    // False, logged, for a file that does not open, a member name that is not a plain file name,
    // a count or size beyond the limits or what remains, or campaign data that does not read.
    bool loadGame(const halcyx::WideString& path, halcyx::Status* progress);
    // The name a packed member is unpacked under: its folders dropped ('/', '\\' and ':' all
    // separate); false for a name that would not stay a file of the folder it goes to (empty, "."
    // or "..").
    static bool packedMemberName(const halcyx::WideString& stored, halcyx::WideString& fileName);
    // Largest packed file and largest number of packed files a saved game may hold.
    static constexpr uint32_t MaxPackedFileSize = 20000000;
    static constexpr uint32_t MaxPackedFiles = 4096;

    // ---- Leaving a mission for the world map
    // Ends the running mission into the world map: records the leader and portraits, stores the
    // squad, makes a non-core mission a vehicle location, saves into the current-game folder and
    // closes the game window (through the current CampaignGameWindow).
    void exitToWorldMap();
    // Stores a living member or vehicle (with what it carries) as an entity record, sums its travel
    // abilities into the squad's and destroys it; a dead one only loses its player.
    void storeSquadMember(EntityHandle handle);
    // Destroys the item when it is flagged "Remove on Exit", taking it from its carrier first.
    void dropRemoveOnExitItem(EntityHandle carrier, EntityHandle item);

    // ---- The squad store
    // Releases every stored squad member and empties the store.
    void clearSquadStore() { squadStore.clear(); }
    // The number of stored squad members.
    size_t squadStoreSize() const { return squadStore.size(); }

    // ---- Quarter-master and recruits
    // Reads the "quarterMaster" packages of a tables file; false, nothing changed, when it cannot be read.
    bool importQuarterMaster(const halcyx::WideString& path);
    // Reads the "recruitsPool" packages of a tables file; false, nothing changed, when it cannot be read.
    bool importRecruitsPool(const halcyx::WideString& path);
    // Changes an item's stock by the amount (never below 0); a new item is appended.
    void addQuarterMasterItem(const halcyx::WideString& item, int32_t change);
    // Sets the state of the recruit of that entity file; "add" of one not in the pool stores it
    // (a member of the human squad as removed).
    void setRecruitState(const halcyx::WideString& name, const halcyx::WideString& stateText);
    // Stores the entity again under its state text (appended when the pool has no record of it).
    void updateRecruit(EntityHandle handle, const halcyx::WideString& stateText);
    // Appends a record of the entity with the state of the text; the caller's entity is left alone.
    // Nothing for an invalid handle, an entity without a file name or a state text that is none of the four.
    void addRecruit(EntityHandle handle, const halcyx::WideString& stateText);
    // The state of a state text ("add", "disabled", "remove", "dead"); -1 for any other.
    static int32_t recruitStateOf(const halcyx::WideString& stateText);

    // ---- Building from the authored sources
    // Smallest and largest cell size of a map picture cut into cells.
    static constexpr uint32_t MinCellSize = 50;
    static constexpr uint32_t MaxCellSize = 100;
    // Every section of a tables file: cores, specials, forces, landscapes, prefabs, recruits, quarter-master;
    // the quarter-master import's result.
    bool importAll(const halcyx::WideString& path);
    // Replaces the core missions by the "cores" entries; the new ones take the old ones' locations in order.
    void importCores(const halcyx::WideString& path);
    // Replaces the special missions by the "specials" entries; cells' special weights fitted (zeroed on a new count).
    void importSpecials(const halcyx::WideString& path);
    // Replaces the random forces by the "forces" entries, one record each (empty when malformed).
    void importForces(const halcyx::WideString& path);
    // Replaces the landscapes by the "landscapes" entries; cells' landscape weights fitted.
    void importLandscapes(const halcyx::WideString& path);
    // Replaces the prefab characters by the "prefabs" entries.
    void importPrefabs(const halcyx::WideString& path);
    // Cuts the picture into cell pictures of cellSize (held to 50..100); a grid of another size is rebuilt
    // with empty weights, one of the same size keeps its weights. Pixels past the last whole cell are unused.
    void cutMapPicture(halcyx::Image& picture);
    // The movement picture scaled to half its size and palettised becomes mapImage.
    void setMovementPicture(halcyx::Image& movement);

    // ---- Squad ids and groups
    // Gives an entity without a campaign id ("gsid" 0 or less) the next one.
    void assignSquadId(EntityHandle handle);
    // Keeps the campaign ids of the living members of each of the player's groups.
    void storeSquadGroups(const std::vector<std::vector<EntityHandle>>& groups);
    // Refills the player's groups from the kept ids, finding each among the player's units.
    void restoreSquadGroups(const std::vector<EntityHandle>& units, std::vector<std::vector<EntityHandle>>& groups) const;
    // True when the tough-guy option is set.
    bool isToughGuy() const { return toughGuy != 0; }

    // ---- Mission records and lists
    // The first core mission of that name; null when none.
    CoreMission* findCoreMission(const halcyx::WideString& name);
    // The first location shown on the map whose circle holds the party; null when the party stands in the open.
    CoreMission* locationAtParty();
    // Removes the core mission (a record of this campaign).
    void removeCoreMission(const CoreMission* mission);
    // Removes the special mission and its weight from every cell.
    void removeSpecialMission(const SpecialMission* mission);
    // The index of the first random force of that name; -1 when none.
    int32_t findRandomEncounter(const halcyx::WideString& name) const;
    // Lists the mission as opened (its briefing follows when the wrist computer opens).
    void openMission(const halcyx::WideString& name);
    // Briefs the core mission: it is Visited, listed as visited and briefed with its text file's briefing.
    void addMissionBriefing(const halcyx::WideString& name);
    // Lists the mission as completed; a core mission of that name takes the completed colour.
    void completeMission(const halcyx::WideString& name);
    // True when the mission is listed as completed.
    bool isMissionComplete(const halcyx::WideString& name) const;
    // The kind a core mission the party stands in is entered as: a revisit once it is completed, a vehicle
    // location, else its first visit, which marks it Visited and lists it as visited (a special that turned
    // into a core mission stays as it is).
    int32_t enterCoreMission(CoreMission& mission);
    // Lists the mission as visited unless it is listed already.
    void addVisitedMission(const halcyx::WideString& name);
    // The mission name of the pending encounter (the first force's mission file, "Z" for an unknown
    // force), or the pending mission's file name without folder and extension.
    halcyx::WideString encounterMissionName() const;

    // ---- Fields, in file order where stored
    std::vector<halcyx::WideString> encounterForces; // forces of the pending random encounter (not stored)
    halcyx::WideString pendingMission;
    int32_t pendingKind = MissionNone;
    int32_t squadLevel = 10;
    int32_t bestOutdoorsman = 0;
    uint8_t hasScout = 0;
    uint8_t hasPathfinder = 0;
    uint8_t hasExplorer = 0;
    float vehicleSpeed = 1.0f;
    VarTable variables;
    uint8_t missionEntered = 0; // a mission was entered from the world map (not stored)
    int64_t gameTime = 0;
    int64_t lastSlowUpdate = 0;
    int32_t leaderExperience = 0; // experience the squad leader gained in the campaign
    uint8_t toughGuy = 0;
    std::vector<halcyx::RefPtr<halcyx::StringFile>> squadStore;
    halcyx::WideString leaderName;
    std::array<halcyx::WideString, PortraitCount> portraitFiles;
    std::array<float, PortraitCount> portraitHitPoints{};
    float viewX = 0.0f;
    float viewY = 0.0f;
    float partyX = 50.0f;
    float partyY = 50.0f;
    std::vector<halcyx::WideString> archiveTitleKeys;
    std::vector<halcyx::WideString> archiveBinkFiles;
    std::vector<halcyx::WideString> visitedMissions;
    std::vector<halcyx::WideString> storedNameList;
    std::vector<halcyx::WideString> extraLocationNames;
    std::vector<halcyx::WideString> openedMissions;
    std::vector<halcyx::WideString> briefingMissions;
    std::vector<halcyx::WideString> briefingTexts;
    std::vector<halcyx::WideString> completedMissions;
    std::vector<QuarterMasterRecord> quarterMasterImport;
    std::vector<halcyx::WideString> quarterMasterItems;
    std::vector<int32_t> quarterMasterCounts;
    std::vector<RecruitImportRecord> recruitsImport;
    std::vector<Recruit> recruitsPool;
    std::map<halcyx::WideString, int32_t> namedCounters;
    uint32_t gridColumns = 0;
    uint32_t gridRows = 0;
    uint32_t cellSize = 75;
    halcyx::RefPtr<halcyx::Image> mapImage;
    std::vector<std::vector<CampaignTile>> grid; // column first
    std::vector<halcyx::WideString> prefabs;
    std::vector<CoreMission> coreMissions;
    std::vector<SpecialMission> specialMissions;
    std::vector<RandomForce> randomForces;
    std::vector<halcyx::WideString> landscapes;
    int32_t nextMemberId = 1;
    std::array<std::vector<int32_t>, SquadGroupCount> squadGroups;

    // The campaign file last asked for (named by the reference form).
    halcyx::WideString campaignFileName;
    // The seed the random encounter starts the world generator from (set by the travel view).
    uint32_t encounterSeed = 0;

private:
    // The map part: grid size, cell size, cells and the map picture.
    bool readMapPart(halcyx::BIStream& in, halcyx::Status* progress, bool takeSize, bool mustMatch,
                     bool withProgress);
    bool writeMapPart(halcyx::BOStream& out);
    // Every field of a version after the map part (and the visibility block).
    bool readProgress(halcyx::BIStream& in, int32_t version, bool editing, bool withProgress);
};

// The campaign state; null before start-up and after shut-down.
extern std::unique_ptr<CampaignData> campaignData;

// The current-game folder, "user/$$current$$/".
halcyx::WideString currentGameFolder();

// The name of a file without folder and extension.
halcyx::WideString bareFileName(const halcyx::WideString& path);

// Appends one entity file and one level per member of the named force, drawn with the world's
// generator; nothing for an unknown force, one without member types or one whose weights total 0 or less.
void composeRandomForce(const halcyx::WideString& forceName, std::vector<halcyx::WideString>& files,
                        std::vector<int32_t>& levels);
// The level of an encounter member: the type's level moved towards the squad level by at most 6 up
// and 3 down, at least 1.
int32_t encounterMemberLevel(int32_t typeLevel, int32_t squadLevel);
// Randomises a freshly spawned encounter member: its carried items thinned, skin and hair drawn,
// its team tint varied around the given one.
void prepareEncounterMember(EntityHandle handle, const halcyx::SpriteTint& teamTint);

} // namespace kyv
