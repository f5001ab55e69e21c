#include "campaign/CampaignData.h"

#include "game/entity/EntityRecords.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

std::unique_ptr<CampaignData> campaignData;

void CampaignData::reset()
{
    coreMissions.clear();
    enteringMission = 0;
    pendingMission = halcyx::WideString();
    pendingFromWorldMap = 0;
    encounterGroups.clear();
    groupRecords.clear();
    encounterSeed = 0;
    squadStore.clear();
    for (std::vector<EntityHandle>& group : storedGroups)
        group.clear();
    hasStoredGroups = 0;
    pendingMissionKind = 0;
    freshStart = 0;
    offeredMissions.clear();
    briefings.clear();
    handledNames.clear();
    worldMapExits = 0;
    toughGuy = 0;
    leaderExperience = 0;
    campaignFileName = halcyx::WideString();
}

bool CampaignData::readFromFile(const halcyx::WideString& path, halcyx::Status*, bool, bool, bool)
{
    reset();
    campaignFileName = path;
    // The campaign file's reader comes with the campaign; until then no campaign file reads.
    halcyx::reportErrorAt(halcyx::warningChannel, "campaign/campaign", __LINE__,
                          "The campaign file %s cannot be read yet", path.toUtf8().c_str());
    return false;
}

void CampaignData::startNew()
{
    // The campaign's variables and visited missions are set here with the campaign file.
}

bool CampaignData::loadSavedGame(const halcyx::WideString&, halcyx::Status&)
{
    // The campaign save's block is unpacked and read here with the campaign;
    // until then no campaign save loads.
    return false;
}

bool CampaignData::saveGame(const halcyx::WideString&, halcyx::Status*, SaveHeader*, Client*, int32_t)
{
    // The campaign save's block is packed and written here with the campaign;
    // until then no campaign save is written.
    return false;
}

bool CampaignData::isRevisit() const
{
    const halcyx::WideString extension(".sav");
    const uint32_t length = pendingMission.length();
    if (length < extension.length())
        return false;
    halcyx::WideString tail = pendingMission.substr(length - extension.length());
    tail.toLower();
    return tail.compare(extension) == 0;
}

const EncounterGroup* CampaignData::findEncounterGroup(const halcyx::WideString& name) const
{
    for (const EncounterGroup& group : groupRecords)
        if (group.name.compare(name) == 0)
            return &group;
    return nullptr;
}

void CampaignData::listGroupEntities(const EncounterGroup& group, std::vector<halcyx::WideString>& files,
                                     std::vector<int32_t>& counts, halcyx::Random&) const
{
    // Every unit of the group, as many as listed; the campaign's own draw
    // among variants comes with it.
    files = group.unitFiles;
    counts = group.unitCounts;
    counts.resize(files.size(), 1);
}

void CampaignData::setupEncounterUnit(EntityHandle)
{
    // Stances and orders of encounter units come with the campaign.
}

bool CampaignData::storeSquadMember(EntityHandle unit)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        if (!writeEntity(out, unit) || out.failed())
            return false;
    }
    file->seek(0);
    squadStore.push_back(file);
    return true;
}

bool CampaignData::restoreGroups(std::vector<std::vector<EntityHandle>>& groups) const
{
    if (!hasStoredGroups)
        return false;
    groups.assign(storedGroups.begin(), storedGroups.end());
    return true;
}

} // namespace kyv
