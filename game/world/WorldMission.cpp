// The world's mission: the mission header written and read, the campaign's
// mission saved, the mission opened with its speech file, and the briefing
// with the wrist computer's entries.
#include "game/world/World.h"

#include "common/Language.h"
#include "game/entity/Entity.h"
#include "game/gui/SaveHeader.h"
#include "game/world/XMission.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/UncompressFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

using halcyx::WideString;

// ---- Mission header, open and briefing

namespace {

// Versions of the "<world>" file read, and the first that carries a header.
constexpr int32_t kOldestWorldVersion = 1;
constexpr int32_t kNewestWorldVersion = 70;
// Worlds from 1 to 53 pass isWorldHeader, but readMissionHeaderFrom turns them down.
constexpr int32_t kFirstHeaderVersion = 54;
// Buffer of the compressed body.
constexpr int32_t kBodyBufferSize = 0x10000;

// Both ends of the version range are accepted: 70 passes and 71 does not.
bool isWorldHeader(const halcyx::TaggedHeader& header)
{
    return header.tag == halcyx::String("<world>") && header.version >= kOldestWorldVersion &&
        header.version <= kNewestWorldVersion;
}

// Versions 60 and 61 carry the saved-game byte first in their body.
bool hasSavedGameByte(int32_t version)
{
    return version == 60 || version == 61;
}

} // namespace

bool World::readMultiplayerHeader(halcyx::BIStream& in, MissionHeader& target)
{
    return target.read(in);
}

// Rebuilds the header's team and player lists from the world before writing, so that repeated
// saves do not pile up entries. Entries at the same place in the team lists, or in the player
// lists, belong together.
bool World::writeMissionHeader(halcyx::BOStream& out)
{
    header.teamNames.clear();
    header.teamIndices.clear();
    header.playerNames.clear();
    header.playerIndices.clear();
    header.playerTeams.clear();
    header.playerSlots.clear();
    // Team 0 is left out. The index is stored beside the name because disabled teams leave gaps:
    // with 1 and 3 enabled the indices are 1, 3.
    for (int32_t i = 1; i < TeamRecord::Count; ++i) {
        const TeamRecord& team = teams[static_cast<size_t>(i)];
        if (!team.enabled)
            continue;
        header.teamNames.push_back(team.name);
        header.teamIndices.push_back(i);
    }
    for (size_t i = 0; i < players.size(); ++i) {
        const Player& player = players[i];
        if (!player.isHuman())
            continue;
        header.playerNames.push_back(player.name);
        header.playerIndices.push_back(static_cast<int32_t>(i));
        header.playerTeams.push_back(player.info.team);
        header.playerSlots.push_back(player.info.colour);
    }
    return header.write(out);
}

bool World::readMissionHeader(const WideString& path, MissionHeader& target)
{
    // Cleared before the open, so a file that cannot be opened does not leave an earlier mission's
    // values behind.
    target.reset();
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file)
        return false;
    return readMissionHeaderFrom(file.get(), target);
}

// Reads in the file's order: tagged header, body length, then the compressed body that starts with
// the mission header. The file must stand at its start, and it stays open for the caller.
bool World::readMissionHeaderFrom(halcyx::File* file, MissionHeader& target)
{
    target.reset();
    if (!file)
        return false;
    halcyx::BIStream in(file, true);
    halcyx::TaggedHeader fileHeader;
    halcyx::readTaggedHeader(fileHeader, in);
    if (in.failed() || !isWorldHeader(fileHeader) || fileHeader.version < kFirstHeaderVersion)
        return false;
    in.readUInt(); // the body's length; the compressed block states it again
    in.sync();
    if (in.failed())
        return false;
    halcyx::RefPtr<halcyx::UncompressFile> body = halcyx::makeRef<halcyx::UncompressFile>();
    if (!body->open(file, kBodyBufferSize))
        return false;
    bool ok = true;
    {
        // The inner scope ends this stream before the body under it is closed.
        halcyx::BIStream bodyIn(body.get(), true);
        // The byte is read only for versions that have it; taking it from others would shift the
        // header by one. A value other than zero marks a saved game, which is refused.
        if (hasSavedGameByte(fileHeader.version) && bodyIn.readByte() != 0)
            ok = false;
        ok = ok && !bodyIn.failed() && target.read(bodyIn);
    }
    body->close();
    return ok;
}

// Takes the first member of player 1's squad and answers the whole squad of that member's owner.
// The list is a copy, so changing the squad while walking it does no harm to the walk.
std::vector<EntityHandle> World::humanSquadUnits()
{
    if (players.size() < 2 || !players[1].isHuman() || players[1].members.empty())
        return {};
    EntityHandle first = players[1].members.front();
    if (!first.isValid())
        return {};
    Player* owner = playerAt(first.get()->playerIndex());
    return owner != nullptr ? owner->members : std::vector<EntityHandle>();
}

void World::purgeCampaignDestroyed()
{
    entities_.purgeDestroyedEntities();
}

bool World::saveCampaignMission(const WideString& path, halcyx::Status* progress, SaveStateLink* link)
{
    SaveHeader empty;
    return saveMission(path, progress, &empty, link);
}

void World::pauseCampaignWorld()
{
    setPaused(true);
}

// An empty handle means no leader: a multiplayer world, no human in seat 1, or a first actor that
// is no longer valid.
EntityHandle World::campaignLeader()
{
    if (players.size() < 2 || multiplayer != 0 || !players[1].isHuman())
        return EntityHandle();
    EntityHandle leader = players[1].getActorMember(0);
    return leader.isValid() ? leader : EntityHandle();
}

void World::clearTriggersOnExit()
{
    if (missionFlagB != 0)
        triggers.clear();
}

// Finds the speech file of either kind of mission file: a save header is tried first, then a world
// header. When it answers false, speechFile is untouched.
bool World::missionSpeechFile(const WideString& missionFile, WideString& speechFile)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(missionFile, halcyx::openRead);
    if (!file)
        return false;
    {
        halcyx::BIStream in(file.get(), true);
        halcyx::TaggedHeader tagged;
        halcyx::readTaggedHeader(tagged, in);
        if (!in.failed() && tagged.tag == halcyx::String("<saveh>")) {
            // The probe has consumed the tag, and SaveHeader reads from the start of the file.
            in.seek(0);
            SaveHeader header;
            header.read(in);
            if (in.failed())
                return false;
            speechFile = header.speechFile;
            return true;
        }
    }
    // Back to the start again, since readMissionHeaderFrom reads the tagged header itself.
    file->seek(0);
    MissionHeader header;
    if (!readMissionHeaderFrom(file.get(), header))
        return false;
    speechFile = header.speechFile;
    return true;
}

// Loads the mission, then sets up its briefing. The saved-game mode is set from the extension
// before anything is read, and mapEnabled_ stays 0 until both steps are done.
void World::openMission(const WideString& path, bool full, halcyx::Status* status, SaveStateLink* link)
{
    missionPath = path;
    WideString extension;
    halcyx::splitPath(path, nullptr, nullptr, &extension);
    savedGameMode = sameTableName(extension, WideString("sav")) ? 1 : 0;

    mapEnabled_ = 0;
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file)
        XMissionRead::fail(WideString("Open"), path);
    // A reader that refuses the file answers false: nothing of it is taken as read.
    const bool read = loadMission(file.get(), full, status, link);
    file.reset();
    if (!read)
        XMissionRead::fail(WideString("Header"), path);
    setUpBriefing();
    mapEnabled_ = 1;
}

// Files the briefing text in the wrist computer and notes its sound. A saved game is passed over,
// as is a mission without a speech file.
void World::setUpBriefing()
{
    if (!sessionFlag || header.speechFile.isEmpty() || savedGameMode)
        return;
    WideString folder;
    WideString name;
    halcyx::splitPath(header.speechFile, &folder, &name, nullptr);

    std::vector<WideString> keys;
    speechText.getKeys(keys);
    const WideString mission("MISSION_");
    const WideString brief("_BRIEF");
    WideString briefing;
    // The first key holding both parts wins, in the order getKeys gives: MISSION_3_BRIEF would
    // match, MISSION_3_END would not. find answers a position, so 0 is a match too.
    for (const WideString& key : keys)
        if (key.find(mission) >= 0 && key.find(brief) >= 0) {
            briefing = speechText.get(key);
            break;
        }
    // Without a text no page is filed and briefingSoundPath keeps its value.
    if (briefing.isEmpty())
        return;
    addKadletEntry(language.text(WideString("kadlet_briefings")), briefing);
    // The speech file comes from content: both sounds are content names, and
    // the file manager keeps them inside the search path.
    briefingSoundPath = voiceFile(folder, name + WideString("_BRIEF"));
}

// The page names and their text lists run in parallel, so both must grow together. A known page
// gains the text unless it already holds the same one, which keeps a repeated call from filing it
// twice; an unknown page is added at the end with this text as its first.
void World::addKadletEntry(const WideString& page, const WideString& text)
{
    for (size_t i = 0; i < kadletPageNames.size(); ++i) {
        if (kadletPageNames[i].compare(page) != 0)
            continue;
        std::vector<WideString>& texts = kadletPageKeys[i];
        for (const WideString& known : texts)
            if (known.compare(text) == 0)
                return;
        texts.push_back(text);
        return;
    }
    kadletPageNames.push_back(page);
    kadletPageKeys.push_back({text});
}

} // namespace kyv
