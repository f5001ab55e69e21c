// The world's answers to its triggers: the main character's fate, the mission
// text, the in-game screen's text window, exit check and mission end, and
// what the conditions ask of the units, players, teams and tables.
#include <algorithm>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignMission.h"
#include "common/Language.h"
#include "common/Options.h"
#include "game/entity/Entity.h"
#include "game/world/NearestUnitSearch.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/sound/SoundManager.h"
#include "game/script/QuantityDescription.h"

namespace kyv {

using halcyx::WideString;

// Player 1 holds the main character, hence the need for at least two entries in the table. A
// network game, or one where player 1 is not human, has no main character, and the answer is then
// false, not true. The same conditions guard mainCharacter(), so the two must change together.
bool World::isMainCharacterDead()
{
    if (multiplayer != 0 || players.size() < 2 || !players[1].isHuman())
        return false;
    EntityHandle hero = players[1].getActorMember(0);
    // A handle gone stale counts as no main character.
    if (!hero.isValid())
        return false;
    return !hero.get()->isAlive();
}

// Returns the table's answer as it is. Unlike speechTextOrKey, it does not put the key in place of
// an empty text.
WideString World::missionText(const WideString& key)
{
    return speechText.get(key);
}

void World::collectMissionTextKeys(std::vector<WideString>& keys)
{
    speechText.getKeys(keys);
}

bool World::isTextShowing()
{
    return handler != nullptr && handler->isTextShowing();
}

void World::startExitCheck()
{
    if (handler != nullptr)
        handler->startExitCheck();
}

void World::showWorldText(const WideString& title, const WideString& text)
{
    if (handler != nullptr)
        handler->showText(title, text);
}

void World::playWorldTextVoice(const WideString& label)
{
    // The pause comes before the early return, so the music stops even for a mission without a
    // path or a label that has no voice.
    halcyx::soundManager.setMusicPaused(true);
    if (missionPath.isEmpty())
        return;
    WideString folder;
    halcyx::splitPath(missionPath, &folder, nullptr, nullptr);
    // The voice is looked for in the mission file's own folder. voiceFile gives an empty name for
    // a label with anything but letters, digits, '_' and '-', so a label with a space in it plays
    // nothing.
    const WideString voice = voiceFile(folder, label);
    if (!voice.isEmpty())
        halcyx::soundManager.playSound(SpeechVoiceId, voice, false, SpeechChannel);
}

void World::endMission(MissionExit exit)
{
    if (handler != nullptr)
        handler->endMission(exit);
}

// ---- What the conditions ask

void World::postTriggerMessage(const char* text)
{
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // written.
    printMessage("%s", text);
}

void World::findTaggedEntities(const WideString& tag, std::vector<EntityHandle>& out)
{
    if (tag.isEmpty())
        return;
    entities_.findTaggedEntities(tag, out);
}

// Lists enabled teams with a name, the same test isTeamInUse makes. Names are not checked for
// duplicates, so two teams of one name appear twice.
void World::collectTeamNames(std::vector<WideString>& names)
{
    for (const TeamRecord& team : teams)
        if (team.enabled != 0 && !team.name.isEmpty())
            names.push_back(team.name);
}

// Without a campaign a campaign variable reads as empty, and setVariable drops a write to one;
// neither falls back to the mission's variables.
WideString World::variableValue(bool campaign, const WideString& name)
{
    if (campaign)
        return campaignData ? campaignData->variables.get(name) : WideString();
    return variables.get(name);
}

// Works on its own copy of the zone, so the sense set here does not reach other users of it. A
// location with inside false gives a zone with inside 0, meaning everything outside it.
WorldZone World::triggerZone(const TriggerLocation& location)
{
    WorldZone zone = findZone(location.zone);
    // "Anywhere" restricts nothing, whatever the sense asked for.
    if (!zone.isAnywhere())
        zone.inside = location.inside ? 1 : 0;
    return zone;
}

// The first record of that name answers, enabled or not. When no team matches, total is left
// untouched, so the caller must look at the result before using it.
bool World::teamQuantity(const WideString& team, const QuantityDescription& quantity, const TriggerLocation& location,
                         int32_t& total)
{
    for (const TeamRecord& record : teams) {
        if (!(record.name == team))
            continue;
        total = record.queryQuantity(quantity, triggerZone(location));
        return true;
    }
    return false;
}

WideString World::triggerPlayerName(int32_t player)
{
    const Player* record = findPlayer(player);
    return record != nullptr ? record->name : WideString();
}

int32_t World::playerQuantity(int32_t player, const QuantityDescription& quantity, const TriggerLocation& location)
{
    Player* record = playerAt(player);
    return record != nullptr ? record->queryQuantity(quantity, triggerZone(location)) : 0;
}

int32_t World::killsOfPlayer(int32_t killer, int32_t victim)
{
    const Player* record = findPlayer(killer);
    return record != nullptr ? record->killsOfPlayer(victim) : 0;
}

// The zone is worked out once for the whole list. Each handle is dereferenced directly, so the
// list must hold live units only; an empty list sums to 0.
int32_t World::sumEntityQuantity(const std::vector<EntityHandle>& units, const QuantityDescription& quantity,
                                 const TriggerLocation& location)
{
    const WorldZone zone = triggerZone(location);
    int32_t sum = 0;
    for (EntityHandle unit : units)
        sum += unit.get()->queryQuantity(quantity, zone);
    return sum;
}

// Appends to the list without clearing it, so calls for several players can gather their squads in
// one list.
void World::collectSquad(int32_t player, std::vector<EntityHandle>& out)
{
    const Player* record = findPlayer(player);
    if (record != nullptr)
        out.insert(out.end(), record->members.begin(), record->members.end());
}

// The handle is returned without a check that it is still valid, so callers must test it, as
// isMainCharacterDead does.
EntityHandle World::mainCharacter()
{
    if (multiplayer != 0 || players.size() < 2 || !players[1].isHuman())
        return EntityHandle();
    return players[1].getActorMember(0);
}

void World::gatherVision(int32_t player, std::vector<EntityHandle>& vision)
{
    if (Player* record = playerAt(player))
        gatherPlayerVision(record, vision);
}

// The vision list must have been filled by gatherVision for the same player beforehand. Only a
// result of exactly 1 from the overload counts as visible.
bool World::isVisibleToPlayer(int32_t player, const std::vector<EntityHandle>& vision, EntityHandle unit)
{
    Player* record = playerAt(player);
    return record != nullptr && isVisibleToPlayer(record, vision, unit, true) == 1;
}

// ---- What the actions ask and change

EntityHandle World::playerController(int32_t player)
{
    Player* record = playerAt(player);
    if (record == nullptr)
        return EntityHandle();
    // A handle that is set but no longer valid is cleared in the player's record itself, so
    // callers get either a valid controller or a null handle.
    if (!record->controller.isNull() && !record->controller.isValid())
        record->controller = EntityHandle();
    return record->controller;
}

// The zone lives only while the callback runs, so the callback must not keep the reference.
void World::withZone(const WideString& name, const std::function<void(const WorldZone&)>& use)
{
    const WorldZone zone = findZone(name);
    use(zone);
}

void World::centerView(int32_t player, EntityHandle unit)
{
    if (handler != nullptr)
        handler->centerOnUnit(playerAt(player), unit);
}

void World::setVariable(bool campaign, const WideString& name, const WideString& value)
{
    if (!campaign)
        variables.set(name, value);
    else if (campaignData)
        campaignData->variables.set(name, value);
}

void World::setTimer(const WideString& name, int64_t seconds, bool countDown)
{
    timers.setTimer(name, seconds, countDown);
}

void World::startTimer(const WideString& name, bool countDown)
{
    timers.startTimer(name, countDown);
}

void World::addObjective(const WideString& key, bool popup)
{
    // The key is kept, not the text, and a key added twice is listed twice. The flag is only ever
    // raised here: a later call without popup does not lower it.
    missionStringsA.push_back(key);
    if (popup)
        missionFlagA = 1;
}

void World::completeObjective(const WideString& key)
{
    // isKeyDimmed looks in this list, so the objective shows as dimmed from now on. Its entry in
    // missionStringsA stays.
    missionStringsB.push_back(key);
    const WideString objective = speechText.get(key);
    WideString message = language.guiText().get(WideString("objective_complete"));
    // With a text the message is the general phrase, a colon and the objective; without one the
    // phrase stands alone, with no trailing colon.
    if (!objective.isEmpty())
        message = message + WideString(": ") + objective;
    announceMessage(message, 0);
}

void World::exitToCampaignMap()
{
    if (campaignData)
        campaignData->exitToWorldMap();
}

// The key is taken by value, so it outlives a trigger that is cleared along the way. Both early
// returns come before the first change, so an unknown key leaves the campaign as it was.
void World::gotoMission(WideString key)
{
    if (handler == nullptr || !campaignData)
        return;
    CoreMission* mission = campaignData->findCoreMission(key);
    if (mission == nullptr)
        return;
    // Everything needed afterwards is copied first: the exit may clear the triggers and the world's state.
    const WideString missionFile = mission->missionFile;
    mission->state = CoreMission::Visited;
    campaignData->addVisitedMission(key);
    campaignData->partyX = static_cast<float>(mission->x);
    campaignData->partyY = static_cast<float>(mission->y);
    // The pointer is kept in a local because the handler member is part of the world's state,
    // which the exit may clear.
    WorldHandler* window = handler;
    exitToCampaignMap();
    // Written after the exit, so nothing the exit does to these fields can override them, and
    // before the window is told to leave for the pending mission.
    campaignData->pendingMission = missionFile;
    campaignData->pendingKind = MissionCore;
    window->leaveForPendingMission();
}

// ---- Speech, sound, the debrief and movies

void World::collectSpeechNames(int32_t kind, std::vector<WideString>& names)
{
    if (kind == SpeechNode::KindNode)
        collectSpeechNodeNames(names);
    else
        collectSpeechListNames(names);
}

void World::forceSpeech(const WideString& name, const std::vector<EntityHandle>& units)
{
    const SpeechNode* entry = nullptr;
    // The first record of the name is used, whatever its kind. startConversation differs: it goes
    // on to the next record of that name when one could not be said.
    for (const SpeechNode& record : speechNodes)
        if (record.name == name) {
            entry = &record;
            break;
        }
    if (entry == nullptr)
        return;
    // Saying a line may add speech records: the entry is copied first.
    const SpeechNode said = *entry;
    // A node is said once, by the first unit able to; a list is said by every unit able to, each
    // drawing its own line. With units A (dead), B and C, a node is said by B alone, a list by B
    // and C. Each line said takes one step of the world's generator, so the order of units must be
    // the same on every machine.
    for (EntityHandle unit : units) {
        if (said.kind == SpeechNode::KindNode) {
            if (sayNodeLine(said, unit, EntityHandle()))
                return;
        } else {
            sayListLine(said, unit);
        }
    }
}

void World::playTriggerSound(int32_t id, const WideString& file)
{
    halcyx::soundManager.playSound(id, file, false, 0);
}

void World::playTriggerSoundAt(EntityHandle unit, const WideString& file)
{
    // The position is read once, at the call. The sound's id is the unit's index, so
    // isTriggerSoundPlaying with that number asks about this sound too.
    const halcyx::Vector3 at = unit.get()->getPosition();
    halcyx::soundManager.playSound3D(static_cast<int32_t>(unit.index()), file, at.x, at.y, at.z, 0.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, false, SpeechChannel);
}

bool World::isTriggerSoundPlaying(int32_t id)
{
    return halcyx::soundManager.isSoundPlaying(id);
}

void World::addDebriefLine(int32_t order, const WideString& key)
{
    DebriefLine line;
    line.order = order;
    line.key = key;
    debriefLines.push_back(line);
}

bool World::showDebrief()
{
    if (debriefLines.empty())
        return false;
    // Lines of equal order keep the order they were added in, alike on every machine.
    std::stable_sort(debriefLines.begin(), debriefLines.end(),
                     [](const DebriefLine& a, const DebriefLine& b) { return a.order < b.order; });
    // Relies on the sort above: the line of lowest order names the title. Orders 5, 1, 1 become 1,
    // 1, 5, and if the first key is "intro" the title is looked up as "title_intro", then as
    // "title_debrief".
    WideString title = speechText.get(WideString("title_") + debriefLines.front().key);
    if (title.isEmpty())
        title = speechText.get(WideString("title_debrief"));
    WideString text;
    for (const DebriefLine& line : debriefLines)
        text = text + speechText.get(line.key) + WideString("\n\n");
    // The result says whether there are lines, not whether a window showed them, so a world
    // without a handler answers the same.
    if (handler == nullptr)
        return true;
    setTextWindowClosed(false);
    handler->showText(title, text);
    handler->setDebriefVoicePosition(0);
    return true;
}

// Titles are compared without regard to case, so "Intro" is refused once "INTRO" is archived, even
// with another file. False means nothing was added.
bool World::archiveMovie(const WideString& title, const WideString& file)
{
    if (!campaignData)
        return false;
    WideString wanted(title);
    wanted.toLower();
    for (const WideString& archived : campaignData->archiveTitleKeys) {
        WideString known(archived);
        known.toLower();
        if (known == wanted)
            return false;
    }
    // The two lists run in parallel: a title and its file share an index, so they must always be
    // added together.
    campaignData->archiveTitleKeys.push_back(title);
    campaignData->archiveBinkFiles.push_back(file);
    return true;
}

void World::scheduleMovies()
{
    // Movies queued before the first tick play before the mission is seen.
    if (handler != nullptr)
        handler->scheduleMovies(tickCount == 0);
}

// ---- Units, teams and experience

void World::killInZone(const WideString& location, bool outside, const WideString& deathType)
{
    const WorldZone zone = findZone(location);
    std::vector<EntityHandle> handles;
    // The handles are gathered before the first kill, so the loop does not walk a table that a
    // death might change.
    collectEntityHandles(handles);
    for (EntityHandle handle : handles) {
        const bool inside = zone.containsEntity(handle);
        // With outside false this kills the units inside the zone, with outside true those not
        // inside it.
        if (inside != outside)
            handle.get()->killOutright(deathType);
    }
}

WideString World::teamRecordName(int32_t team)
{
    if (team < 0 || static_cast<size_t>(team) >= teams.size())
        return WideString();
    return teams[static_cast<size_t>(team)].name;
}

bool World::isTeamInUse(int32_t team)
{
    if (team < 0 || static_cast<size_t>(team) >= teams.size())
        return false;
    const TeamRecord& record = teams[static_cast<size_t>(team)];
    return record.enabled != 0 && !record.name.isEmpty();
}

void World::setTeamAlignment(int32_t row, int32_t column, int8_t value)
{
    // Both tables get the value, so the initial alignment follows the change. Only this row and
    // column are written; the opposite direction needs its own call.
    alignment.at(row, column) = value;
    initialAlignment.at(row, column) = value;
}

void World::setPlayerTeam(int32_t player, int32_t team)
{
    // The team is narrowed to 16 bits, so only 0 to 65535 come through unchanged.
    if (Player* record = playerAt(player))
        record->info.team = static_cast<uint16_t>(team);
}

void World::changeUnitPlayer(EntityHandle unit, int32_t player)
{
    Player* target = playerAt(player);
    Entity* entity = unit.get();
    // Checked before the old owner lets go, so a bad player number or a stale unit changes nothing
    // and the unit is not left without an owner.
    if (target == nullptr || !unit.isValid())
        return;
    // The old owner is found through the unit's player index, so this must come before
    // setPlayerIndex overwrites it.
    if (Player* owner = playerAt(entity->playerIndex()))
        owner->removeMember(unit);
    target->addMember(unit);
    entity->setPlayerIndex(player);
}

void World::addPlayerExperience(int32_t player, int32_t amount)
{
    Player* record = playerAt(player);
    if (record == nullptr)
        return;
    // The amount joins whatever is already pending, and awardExperience then handles the whole at
    // once.
    record->pendingExperience += static_cast<float>(amount);
    record->awardExperience();
}

// ---- The campaign

bool World::countMissionCompleted()
{
    // Counted where the game is shown: in the window, and on a headless peer in its stead, so that every peer
    // of a network game counts (and draws) alike.
    if (!isGameShown())
        return false;
    // Every peer counts every human squad alike, in table order: the draws stay in step.
    std::vector<Player*> counted;
    if (multiplayer != 0) {
        for (Player& player : players)
            if (player.isHuman())
                counted.push_back(&player);
    } else if (Player* local = localPlayer()) {
        counted.push_back(local);
    }
    for (Player* player : counted) {
        // Walks a copy of the squad, so the loop holds even if noting a completed mission changes
        // the members.
        const std::vector<EntityHandle> members = player->members;
        for (EntityHandle member : members)
            member.get()->noteMissionCompleted();
    }
    // True means the count was made, even if no player or unit was there to be counted.
    return true;
}

void World::explodeBrainExtractionSubject()
{
    if (!brainExtractionSubject.isNull() && !brainExtractionSubject.isValid())
        brainExtractionSubject = EntityHandle();
    brainExtractionSubject.get()->killOutright(WideString("Explode"));
}

// ---- The minimap

void World::jamMinimap(bool jammed)
{
    if (handler != nullptr)
        handler->jamMinimap(jammed);
}

void World::pingMinimap(const halcyx::Integer3& point, const halcyx::ColorVector& colour)
{
    if (handler != nullptr)
        handler->pingMinimap(point, colour);
}

// ---- Outcomes

int32_t World::triggerPlayerTeam(int32_t player)
{
    const Player* record = findPlayer(player);
    return record != nullptr ? record->info.team : 0;
}

void World::markPlayerWinner(int32_t player, bool winner)
{
    if (Player* record = playerAt(player))
        record->hasWon = winner ? 1 : 0;
}

void World::keepPlayerConditionCount(int32_t player, int32_t count)
{
    if (Player* record = playerAt(player))
        record->tally = count;
}

void World::markTeamWon(int32_t team, bool won)
{
    // A mark of 1 or 0, not a running count: marking a team twice still leaves 1. A number outside
    // the table is ignored.
    if (team >= 0 && static_cast<size_t>(team) < teams.size())
        teams[static_cast<size_t>(team)].wins = won ? 1 : 0;
}

EntityHandle World::nearestOwnUnit(EntityHandle observer, const halcyx::Vector3& position, float radius)
{
    // The search's nearest may lie beyond the radius; only a unit inside it counts.
    const NearestUnitSearch search(observer, position, radius, true, NearestUnitSearch::Own);
    // If any unit is in range, the nearest one is too. With a radius of 10 and the nearest own
    // unit at 12, inRange is empty and a null handle is returned; at 8 that unit is returned.
    return search.inRange.empty() ? EntityHandle() : search.nearest;
}

} // namespace kyv
