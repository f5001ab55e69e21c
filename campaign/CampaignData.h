#pragma once
// The least of the campaign state that start-up, the front end, spawning and
// the clock need: the global that start-up creates and shut-down deletes,
// whether a campaign is loaded, the load from a saved game, the pending
// mission, the random-encounter groups, the squad store and the stored
// hot-key groups. The campaign subsystem fills it in; until it does, every
// question answers "no campaign".
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Random;
class Status;
} // namespace halcyx

namespace kyv {

class Client;
class SaveHeader;

// A random-encounter group of the campaign: its kind ("good", "bad",
// "critter" or another) and the entity files of its units with their counts.
struct EncounterGroup {
    halcyx::WideString name;                   // the group's record name
    halcyx::WideString kind;                   // "good", "bad", "critter" or another
    std::vector<halcyx::WideString> unitFiles; // entity files of its units
    std::vector<int32_t> unitCounts;           // how many of each
};

class CampaignData {
public:
    // Number of hot-key groups the campaign keeps for the squad.
    static constexpr int32_t StoredGroupCount = 5;

    // True when no campaign is loaded (it holds no core missions).
    bool isEmpty() const { return coreMissions.empty(); }
    // Clears the campaign data to its defaults, so that no campaign is loaded.
    void reset();
    // Reads the campaign file into this object, reporting to the status (the whole file unless
    // map-only); the path becomes campaignFileName. False, with the campaign reset, on failure.
    bool readFromFile(const halcyx::WideString& path, halcyx::Status* status, bool mapOnly, bool keepSize,
                      bool progress);
    // Begins the read campaign as a new game.
    void startNew();
    // Loads the campaign state from a saved game, reporting to the status; false on failure.
    bool loadSavedGame(const halcyx::WideString& path, halcyx::Status& status);
    // Writes a campaign saved game (header, campaign state and mission); false on failure.
    bool saveGame(const halcyx::WideString& path, halcyx::Status* status, SaveHeader* header, Client* client,
                  int32_t flags);

    // ---- The pending mission
    // True when the pending mission is a saved copy ("sav" extension) of a mission visited before.
    bool isRevisit() const;
    // True when the pending mission was entered from the campaign map.
    bool enteredFromWorldMap() const { return pendingFromWorldMap != 0; }

    // ---- Random encounters
    // True when the random-encounter list holds groups.
    bool hasEncounterGroups() const { return !encounterGroups.empty(); }
    // Empties the random-encounter list.
    void clearEncounterGroups() { encounterGroups.clear(); }
    // The campaign's record of a group by name; null when it has none.
    const EncounterGroup* findEncounterGroup(const halcyx::WideString& name) const;
    // The entity files of a group and how many of each, drawn with the generator.
    void listGroupEntities(const EncounterGroup& group, std::vector<halcyx::WideString>& files,
                           std::vector<int32_t>& counts, halcyx::Random& random) const;
    // Prepares a placed encounter unit (stance and orders).
    void setupEncounterUnit(EntityHandle unit);

    // ---- The squad store
    // Releases every stored squad member and empties the store.
    void clearSquadStore() { squadStore.clear(); }
    // Serialises the unit into an in-memory file kept in the store; false when it cannot be written.
    bool storeSquadMember(EntityHandle unit);
    // The number of stored squad members.
    size_t squadStoreSize() const { return squadStore.size(); }

    // ---- What the in-game window reads and asks
    // True when the pending mission kind is 2, 3 or 4 (a mission entered from the world map).
    bool enteredFromWorldMapKind() const { return pendingMissionKind >= 2 && pendingMissionKind <= 4; }
    // Ends the running mission into the campaign world map (counted until the world map is built).
    void exitToWorldMap() { ++worldMapExits; }

    // ---- Hot-key groups
    // Fills the groups (one handle list each) from the stored ones; false, unchanged, when none are stored.
    bool restoreGroups(std::vector<std::vector<EntityHandle>>& groups) const;

    // The campaign file last read.
    halcyx::WideString campaignFileName;
    // The names of the campaign's core missions.
    std::vector<halcyx::WideString> coreMissions;
    // Set while the campaign starts a mission from its world map (its game time goes into the mission).
    uint8_t enteringMission = 0;
    // The mission the campaign is about to play.
    halcyx::WideString pendingMission;
    // The pending mission was entered from the campaign map.
    uint8_t pendingFromWorldMap = 0;
    // The groups (record names) of the pending random encounter, in order.
    std::vector<halcyx::WideString> encounterGroups;
    // The campaign's group records.
    std::vector<EncounterGroup> groupRecords;
    // The seed the random encounter starts the world generator from.
    uint32_t encounterSeed = 0;
    // Squad members that did not enter the map, each in its own in-memory file.
    std::vector<halcyx::RefPtr<halcyx::StringFile>> squadStore;
    // The squad's hot-key groups as the campaign stored them.
    std::array<std::vector<EntityHandle>, StoredGroupCount> storedGroups;
    // The stored groups hold what a squad had (else there is nothing to restore).
    uint8_t hasStoredGroups = 0;
    // The kind of the pending mission (2, 3 and 4: entered from the world map).
    int32_t pendingMissionKind = 0;
    // Set when a mission starts from the campaign world map.
    uint8_t freshStart = 0;
    // Missions newly offered, not yet briefed.
    std::vector<halcyx::WideString> offeredMissions;
    // The briefings the wrist computer lists, and the names already handled.
    std::vector<halcyx::WideString> briefings;
    std::vector<halcyx::WideString> handledNames;
    // How often a mission was ended into the world map.
    int32_t worldMapExits = 0;
    // The tough-guy option: no saving outside bunker missions.
    uint8_t toughGuy = 0;
    // The experience the human squad's leader gained over the campaign.
    int32_t leaderExperience = 0;
};

// The campaign state; null before start-up and after shut-down.
extern std::unique_ptr<CampaignData> campaignData;

} // namespace kyv
