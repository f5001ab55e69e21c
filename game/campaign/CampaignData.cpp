/*
 * Keeps the in-memory campaign state consistent: clearing it, tracking fog on the world grid,
 * finding and removing map locations, and moving missions through the opened, briefed, visited and
 * completed lists. Missions are linked by name across these lists, while each tile's weights are
 * linked to the special missions, random forces and landscapes by index, so a record and its
 * weights have to be removed together. Grid access goes through two bounds-checked accessors that
 * the stepping and revealing methods build on. Entering a location reads the completed list first,
 * then marks the visit and returns the mission kind.
 */
#include "game/campaign/CampaignData.h"

#include <algorithm>

#include "game/campaign/CampaignWorld.h"
#include "game/entity/EntityRecords.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

using halcyx::WideString;

std::unique_ptr<CampaignData> campaignData;

CampaignData::CampaignData()
{
    reset();
}

CampaignData::~CampaignData()
{
    reset();
}

// Runs from both the constructor and the destructor. The leader name, the portrait data and
// campaignFileName are not touched, so they carry over from the previous campaign.
void CampaignData::reset()
{
    squadLevel = 10;
    bestOutdoorsman = 0;
    hasScout = hasPathfinder = hasExplorer = 0;
    vehicleSpeed = 1.0f;
    gameTime = 0;
    lastSlowUpdate = 0;
    leaderExperience = 0;
    toughGuy = 0;
    nextMemberId = 1;

    variables.clear();
    squadStore.clear();

    gridColumns = 0;
    gridRows = 0;
    cellSize = 75;
    mapImage = nullptr;
    viewX = viewY = 0.0f;
    partyX = partyY = 50.0f;

    pendingMission = WideString();
    pendingKind = MissionNone;
    prefabs.clear();
    encounterForces.clear();
    coreMissions.clear();
    specialMissions.clear();
    randomForces.clear();
    landscapes.clear();
    // Empties the grid itself but leaves gridColumns and gridRows alone, which is why those are
    // zeroed separately above.
    releaseTileImages();

    quarterMasterImport.clear();
    quarterMasterItems.clear();
    quarterMasterCounts.clear();
    recruitsImport.clear();
    recruitsPool.clear();

    visitedMissions.clear();
    storedNameList.clear();
    extraLocationNames.clear();
    openedMissions.clear();
    briefingMissions.clear();
    briefingTexts.clear();
    completedMissions.clear();
    archiveTitleKeys.clear();
    archiveBinkFiles.clear();
    missionEntered = 0;

    for (std::vector<int32_t>& group : squadGroups)
        group.clear();
    namedCounters.clear();

    encounterSeed = 0;
}

void CampaignData::startNew()
{
    // Scripts read campaign variables as text, so the flag is the word FALSE rather than a number.
    variables.set(WideString("QUARROWBY_EXISTS"), WideString("FALSE"));
    // Appends without looking for duplicates, unlike addVisitedMission, so a name already in the
    // list would appear twice.
    for (const CoreMission& mission : coreMissions)
        if (mission.state == CoreMission::Visited)
            visitedMissions.push_back(mission.name);
}

bool CampaignData::isMissionSaved() const
{
    WideString extension;
    halcyx::splitPath(pendingMission, nullptr, nullptr, &extension);
    extension.toLower();
    return extension == WideString("sav");
}

// ---- Grid

int32_t CampaignData::getCellVisibility(int32_t column, int32_t row) const
{
    // The signs are tested before the casts, since a negative index would turn into a huge size_t.
    // The bounds come from the grid itself, not from gridColumns and gridRows, because those can
    // be set while the grid is still empty.
    if (column < 0 || row < 0 || static_cast<size_t>(column) >= grid.size() ||
        static_cast<size_t>(row) >= grid[static_cast<size_t>(column)].size())
        return 0;
    return grid[static_cast<size_t>(column)][static_cast<size_t>(row)].visibility;
}

void CampaignData::setCellVisibility(int32_t column, int32_t row, int32_t value)
{
    if (column < 0 || row < 0 || static_cast<size_t>(column) >= grid.size() ||
        static_cast<size_t>(row) >= grid[static_cast<size_t>(column)].size())
        return;
    grid[static_cast<size_t>(column)][static_cast<size_t>(row)].visibility = std::clamp(value, 0, 2);
}

// Saturates through the clamp in setCellVisibility: a cell at 2 stepped up stays 2, and one at 0
// stepped down stays 0.
void CampaignData::stepCellVisibility(int32_t column, int32_t row, bool up)
{
    setCellVisibility(column, row, getCellVisibility(column, row) + (up ? 1 : -1));
}

void CampaignData::markCellSeen(int32_t column, int32_t row)
{
    if (getCellVisibility(column, row) < 1)
        setCellVisibility(column, row, 1);
}

// Visibility is only ever raised here, so cells explored earlier keep their 2. With a scout at
// column 10, row 10, columns and rows 8 to 12 become at least 1 and then 9 to 11 become 2; without
// one, 9 to 11 become at least 1 and only the cell itself becomes 2. Squares reaching over the map
// edge need no trimming, as the accessors ignore outside cells.
void CampaignData::revealAround(int32_t column, int32_t row)
{
    const int32_t seen = hasScout ? 2 : 1;
    for (int32_t c = column - seen; c <= column + seen; ++c)
        for (int32_t r = row - seen; r <= row + seen; ++r)
            markCellSeen(c, r);
    const int32_t explored = hasScout ? 1 : 0;
    for (int32_t c = column - explored; c <= column + explored; ++c)
        for (int32_t r = row - explored; r <= row + explored; ++r)
            if (getCellVisibility(c, r) < 2)
                setCellVisibility(c, r, 2);
}

void CampaignData::resizeGrid()
{
    releaseTileImages();
    CampaignTile blank;
    // The blank tile gets its weight lists sized before it is copied into every cell, so each
    // index matches a record from the start. The record lists must therefore be filled before the
    // grid is rebuilt.
    blank.fitWeights(randomForces.size(), specialMissions.size(), landscapes.size());
    grid.assign(gridColumns, std::vector<CampaignTile>(gridRows, blank));
}

void CampaignData::releaseTileImages()
{
    grid.clear();
    mapImage = nullptr;
}

// ---- Mission records and lists

CoreMission* CampaignData::findCoreMission(const WideString& name)
{
    for (CoreMission& mission : coreMissions)
        if (mission.name == name)
            return &mission;
    return nullptr;
}

// Where circles overlap, the earlier entry in coreMissions wins.
CoreMission* CampaignData::locationAtParty()
{
    for (CoreMission& mission : coreMissions) {
        if (mission.state == CoreMission::Covered)
            continue;
        const float dx = partyX - static_cast<float>(mission.x);
        const float dy = partyY - static_cast<float>(mission.y);
        // The squared distance is truncated before a strict comparison. With radius 5, 24.9
        // becomes 24 and is inside 25, while exactly 25 is outside; a radius of 0 never matches.
        if (static_cast<int32_t>(dx * dx + dy * dy) < mission.radius * mission.radius)
            return &mission;
    }
    return nullptr;
}

// Matches by address, not by name, so the argument has to point into coreMissions; a copy removes
// nothing. Erasing shifts the later records, so pointers to this one or those after it must not be
// used afterwards.
void CampaignData::removeCoreMission(const CoreMission* mission)
{
    for (auto at = coreMissions.begin(); at != coreMissions.end(); ++at)
        if (&*at == mission) {
            coreMissions.erase(at);
            return;
        }
}

void CampaignData::removeSpecialMission(const SpecialMission* mission)
{
    for (size_t i = 0; i < specialMissions.size(); ++i) {
        if (&specialMissions[i] != mission)
            continue;
        specialMissions.erase(specialMissions.begin() + static_cast<std::ptrdiff_t>(i));
        // Every later special mission has just moved down one index, so the same slot is removed
        // from each tile; otherwise the remaining weights would apply to the wrong missions. A
        // tile whose list is too short to hold the slot is left as it is.
        for (std::vector<CampaignTile>& column : grid)
            for (CampaignTile& tile : column)
                if (i < tile.specialWeights.size())
                    tile.specialWeights.erase(tile.specialWeights.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

int32_t CampaignData::findRandomEncounter(const WideString& name) const
{
    for (size_t i = 0; i < randomForces.size(); ++i)
        if (randomForces[i].name == name)
            return static_cast<int32_t>(i);
    return -1;
}

void CampaignData::openMission(const WideString& name)
{
    openedMissions.push_back(name);
}

// Nothing changes until the mission, the current world and the speech file lookup have all
// succeeded, so an early return leaves the mission unbriefed and its state intact. Calling it
// again for the same mission appends a second briefing.
void CampaignData::addMissionBriefing(const WideString& name)
{
    CoreMission* mission = findCoreMission(name);
    if (mission == nullptr)
        return;
    WideString speechFile;
    CampaignWorld* world = CampaignWorld::current();
    if (world == nullptr || !halcyx::isContentPath(halcyx::normalisePath(mission->missionFile)) ||
        !world->missionSpeechFile(mission->missionFile, speechFile))
        return;
    mission->state = CoreMission::Visited;
    addVisitedMission(name);
    briefingMissions.push_back(name);

    WideString briefing;
    halcyx::Dictionary texts;
    // A missing or unreadable text file does not undo the briefing; the text just stays empty. The
    // first key containing both fragments is used, for example MISSION_1_BRIEF.
    if (!speechFile.isEmpty() && halcyx::isContentPath(halcyx::normalisePath(speechFile)) && texts.load(speechFile)) {
        std::vector<WideString> keys;
        texts.getKeys(keys);
        for (const WideString& key : keys)
            if (key.find(WideString("MISSION_")) >= 0 && key.find(WideString("_BRIEF")) >= 0) {
                briefing = texts.get(key);
                break;
            }
    }
    // Pushed even when empty, because briefingTexts and briefingMissions are parallel lists and
    // entry i of one belongs to entry i of the other.
    briefingTexts.push_back(briefing);
}

// The name is listed even when no core mission has it, so other kinds of mission can be completed
// too.
void CampaignData::completeMission(const WideString& name)
{
    completedMissions.push_back(name);
    if (CoreMission* mission = findCoreMission(name))
        mission->colour = completedColour;
}

bool CampaignData::isMissionComplete(const WideString& name) const
{
    return std::find(completedMissions.begin(), completedMissions.end(), name) != completedMissions.end();
}

// The order of the tests matters: a completed vehicle location is entered as a revisit, and an
// uncompleted one returns before it could be marked Visited.
int32_t CampaignData::enterCoreMission(CoreMission& mission)
{
    if (isMissionComplete(mission.name))
        return MissionRevisit;
    if (mission.vehicleMission)
        return MissionVehicle;
    if (!mission.specialMission) {
        mission.state = CoreMission::Visited;
        addVisitedMission(mission.name);
    }
    return MissionCore;
}

void CampaignData::addVisitedMission(const WideString& name)
{
    if (std::find(visitedMissions.begin(), visitedMissions.end(), name) == visitedMissions.end())
        visitedMissions.push_back(name);
}

WideString bareFileName(const WideString& path)
{
    WideString name;
    halcyx::splitPath(path, nullptr, &name, nullptr);
    return name;
}

WideString CampaignData::encounterMissionName() const
{
    if (encounterForces.empty())
        return bareFileName(pendingMission);
    // Only the first drawn force decides the mission; the others have no influence on the name.
    const int32_t index = findRandomEncounter(encounterForces.front());
    if (index < 0) {
        halcyx::reportErrorAt(halcyx::warningChannel, "campaign/campaign", __LINE__, "invalid random encounter");
        return WideString("Z");
    }
    // The force's mission file is returned as stored, without passing through bareFileName as the
    // pending mission does.
    return randomForces[static_cast<size_t>(index)].missionFile;
}

} // namespace kyv
