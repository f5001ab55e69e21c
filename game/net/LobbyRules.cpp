/*
 * Applies the rules for picking a team, slot and colour before a network game, and builds the
 * texts that show choices and options. In the team and slot choices entry 0 stands for no fixed
 * pick and entry n for position n - 1 of the header's teams or the slots on offer; the choose
 * functions turn an entry into player fields, and slotEntry and teamEntry turn the fields back.
 * isSlotAvailable is the rule behind the slot list, the choice and the check of a request. Nothing
 * is kept between calls.
 */
#include "game/net/LobbyRules.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/Language.h"
#include "halcyx/math/Conversion.h"

namespace kyv::lobby {

using halcyx::WideString;

namespace {

WideString gui(const char* key)
{
    return language.text(WideString(key));
}

// The number of complete human slots of the header (its three seat lists may differ in length).
size_t slotCount(const MissionHeader& header)
{
    return std::min({header.playerNames.size(), header.playerIndices.size(), header.playerTeams.size()});
}

// A mission text, or the key itself when the text is empty.
WideString shown(const MissionText& missionText, const WideString& key)
{
    const WideString text = missionText ? missionText(key) : WideString();
    return text.isEmpty() ? key : text;
}

std::string lower(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The digit of "Team N" or "TeamN" with N from 1 to 8; 0 for any other text.
char16_t teamDigit(const WideString& text)
{
    const std::string narrow = text.toUtf8();
    std::string rest;
    // The form with the space is tried first, because "Team" also begins it and would leave " 3",
    // which is too long. "Team 12" gives 0.
    if (narrow.rfind("Team ", 0) == 0)
        rest = narrow.substr(5);
    else if (narrow.rfind("Team", 0) == 0)
        rest = narrow.substr(4);
    if (rest.size() != 1 || rest[0] < '1' || rest[0] > '8')
        return 0;
    return static_cast<char16_t>(rest[0]);
}

// One summary line: label, the separator, the value.
void line(WideString& out, const char* labelKey, bool colon, const WideString& value)
{
    out += WideString("<Fy>");
    out += gui(labelKey);
    out += WideString(colon ? ":<C-> " : "<C-> ");
    out += value;
    out += WideString("\n");
}

WideString number(int32_t value)
{
    WideString text;
    text.format("%d", static_cast<int>(value));
    return text;
}

WideString decimal(float value)
{
    WideString text;
    text.format("%.02f", static_cast<double>(value));
    return text;
}

// The gui text of the key listed for the value, or the value's number when none is.
WideString choiceText(int32_t value, std::initializer_list<const char*> keys)
{
    // With three keys, 1 gives the second key's text and 3 gives "3".
    if (value >= 0 && static_cast<size_t>(value) < keys.size())
        return gui(keys.begin()[value]);
    return number(value);
}

WideString onOff(bool on)
{
    return gui(on ? "optionsNet_on" : "optionsNet_off");
}

} // namespace

int32_t colourIndex(int32_t colour)
{
    // The remainder is taken unsigned, as a signed one could be negative and so no index.
    return static_cast<int32_t>(static_cast<uint32_t>(colour) % static_cast<uint32_t>(colourCount));
}

bool usesTeams(const MissionHeader& header)
{
    return header.isTeamsOnly();
}

// A slot must match the player's team, except in a skirmish or in a normal game while the player
// has no team, and nobody else may hold it. `self` may stand in `players` too, because its own
// slot is accepted before the list is searched.
bool isSlotAvailable(const MissionHeader& header, const std::vector<PlayerInfo>& players, const PlayerInfo& self,
                     size_t slot)
{
    if (slot >= slotCount(header))
        return false;
    const bool anyTeam = header.gameType == MissionHeader::GameSkirmish ||
                         (header.gameType == MissionHeader::GameNormal && self.team == 0);
    if (!anyTeam && header.playerTeams[slot] != static_cast<int32_t>(self.team))
        return false;
    const int32_t index = header.playerIndices[slot];
    if (index == static_cast<int32_t>(self.missionPlayer))
        return true;
    for (const PlayerInfo& entry : players)
        if (static_cast<int32_t>(entry.missionPlayer) == index)
            return false;
    // Index 1 under the literal name "Human" is not offered, though a player who already holds it
    // has been accepted above.
    return !(index == 1 && header.playerNames[slot] == WideString("Human"));
}

std::vector<size_t> availableSlots(const MissionHeader& header, const std::vector<PlayerInfo>& players,
                                   const PlayerInfo& self)
{
    std::vector<size_t> slots;
    for (size_t slot = 0; slot < slotCount(header); ++slot)
        if (isSlotAvailable(header, players, self, slot))
            slots.push_back(slot);
    return slots;
}

// The entry counts from 1 within the slots available now, not within the header: with slots 0, 3
// and 4 available, entry 2 takes slot 3. An entry past the list changes nothing.
void chooseSlot(const MissionHeader& header, const std::vector<PlayerInfo>& players, PlayerInfo& self, int32_t entry)
{
    if (entry <= 0) {
        self.missionPlayer = 0;
        return;
    }
    const std::vector<size_t> slots = availableSlots(header, players, self);
    if (static_cast<size_t>(entry) > slots.size())
        return;
    const size_t slot = slots[static_cast<size_t>(entry) - 1];
    const int32_t index = header.playerIndices[slot];
    const int32_t team = header.playerTeams[slot];
    // The cast to 8 bits would turn 256 into 0, the automatic choice, so such an index is refused
    // before a field changes.
    if (index < 0 || index > 255)
        return;
    self.missionPlayer = static_cast<uint8_t>(index);
    if (header.gameType == MissionHeader::GameNormal && team >= 0 && team <= PlayerInfo::MaxTeam)
        self.team = static_cast<uint16_t>(team);
}

// Entry 0, or one beyond the header's teams, means no team; a listed number outside 0 to MaxTeam
// leaves the player as is. Otherwise the slot is dropped too, since the slots on offer can depend
// on the team.
void chooseTeam(const MissionHeader& header, PlayerInfo& self, int32_t entry)
{
    uint16_t team = 0;
    if (entry > 0 && static_cast<size_t>(entry) <= header.teamIndices.size()) {
        const int32_t number = header.teamIndices[static_cast<size_t>(entry) - 1];
        if (number < 0 || number > PlayerInfo::MaxTeam)
            return;
        team = static_cast<uint16_t>(number);
    }
    self.team = team;
    self.missionPlayer = 0;
}

// The reverse of chooseSlot: with slots 0, 3 and 4 available, the holder of slot 3 gets 2. No
// match gives 0.
int32_t slotEntry(const MissionHeader& header, const std::vector<PlayerInfo>& players, const PlayerInfo& self)
{
    const std::vector<size_t> slots = availableSlots(header, players, self);
    for (size_t i = 0; i < slots.size(); ++i)
        if (header.playerIndices[slots[i]] == static_cast<int32_t>(self.missionPlayer))
            return static_cast<int32_t>(i) + 1;
    return 0;
}

int32_t teamEntry(const MissionHeader& header, const PlayerInfo& self)
{
    for (size_t i = 0; i < header.teamIndices.size(); ++i)
        if (header.teamIndices[i] == static_cast<int32_t>(self.team))
            return static_cast<int32_t>(i) + 1;
    return 0;
}

// The player's own colour stays available even when `players` lists the player with it. The range
// is not tested here; checkRequest does that itself.
bool isColourAvailable(const std::vector<PlayerInfo>& players, const PlayerInfo& self, int32_t colour)
{
    if (colour == self.colour)
        return true;
    return std::none_of(players.begin(), players.end(), [colour](const PlayerInfo& e) { return e.colour == colour; });
}

std::vector<int32_t> availableColours(const std::vector<PlayerInfo>& players, const PlayerInfo& self)
{
    std::vector<int32_t> colours;
    for (int32_t colour = 0; colour < colourCount; ++colour)
        if (isColourAvailable(players, self, colour))
            colours.push_back(colour);
    return colours;
}

// Puts back the current team, slot or colour where the rules refuse the wanted one. The team is
// settled first, because the slot is judged with it. In a normal game a player without a team may
// ask for index 5 and team 2 together: a slot with that pair allows the team, and the slot is then
// tested as for a member of team 2.
void checkRequest(const MissionHeader& header, const std::vector<PlayerInfo>& players, const PlayerInfo& current,
                  PlayerInfo& wanted)
{
    // The team: none, one of the header's, or (custom games) the team of the slot asked for.
    if (wanted.team != current.team && wanted.team != 0) {
        bool allowed = std::find(header.teamIndices.begin(), header.teamIndices.end(),
                                 static_cast<int32_t>(wanted.team)) != header.teamIndices.end();
        if (!allowed && header.gameType == MissionHeader::GameNormal)
            for (size_t slot = 0; slot < slotCount(header); ++slot)
                allowed = allowed || (header.playerIndices[slot] == static_cast<int32_t>(wanted.missionPlayer) &&
                                      header.playerTeams[slot] == static_cast<int32_t>(wanted.team));
        if (!allowed)
            wanted.team = current.team;
    }
    // The slot: automatic, the one held, or one the rules offer to the entry with its new team.
    if (wanted.missionPlayer != current.missionPlayer && wanted.missionPlayer != 0) {
        PlayerInfo probe = current;
        probe.team = wanted.team;
        bool allowed = false;
        // The search goes on past a slot that fails, as another may carry the same index.
        for (size_t slot = 0; slot < slotCount(header) && !allowed; ++slot)
            allowed = header.playerIndices[slot] == static_cast<int32_t>(wanted.missionPlayer) &&
                      isSlotAvailable(header, players, probe, slot);
        if (!allowed)
            wanted.missionPlayer = current.missionPlayer;
    }
    if (wanted.colour != current.colour &&
        (wanted.colour < 0 || wanted.colour >= colourCount || !isColourAvailable(players, current, wanted.colour)))
        wanted.colour = current.colour;
}

// Accepts a path that starts with missionFolder and ends in .mis, whatever the case of its ASCII
// letters.
bool isMissionPath(const WideString& path)
{
    const std::string text = lower(path.toUtf8());
    if (text.rfind(missionFolder, 0) != 0 || text.find_first_of("\\:") != std::string::npos)
        return false;
    size_t start = 0;
    // The last segment is tested too: without a further slash `end` becomes the length, and
    // `start` then passes it. Only an exact ".." is refused, so "..a" goes through.
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    const size_t slash = text.rfind('/');
    const size_t dot = text.rfind('.');
    // The last dot must lie in the file name with at least one character before it, so a bare
    // ".mis" fails, as does "a.mis.txt".
    return dot != std::string::npos && dot > slash + 1 && text.substr(dot) == ".mis";
}

std::vector<WideString> teamListEntries(const MissionHeader& header, const MissionText& missionText)
{
    // This first entry shifts the header's teams by one, which matches what chooseTeam takes and
    // teamEntry returns.
    std::vector<WideString> entries{gui(usesTeams(header) ? "gameSetupAutoSelect" : "gameSetupNoTeam")};
    for (const WideString& name : header.teamNames) {
        WideString text = shown(missionText, name);
        // A digit of 0 counts as false, so a name other than team 1 to 8 stays as the mission
        // gives it.
        if (const char16_t digit = teamDigit(text)) {
            text = WideString(u"\u00D5\u00BD\u00B6\u00D3 ");
            text += digit;
        }
        entries.push_back(text);
    }
    return entries;
}

WideString pointsLimitText(const MissionHeader& header, const MissionText& missionText)
{
    switch (header.gameType) {
    case MissionHeader::GameNormal: {
        // The mission may supply its own wording; without it the skirmish text stands in.
        const WideString custom = missionText ? missionText(WideString("optionsNet_pointsLimit_custom")) : WideString();
        return custom.isEmpty() ? gui("optionsNet_pointsLimit_skirmish") : custom;
    }
    case MissionHeader::GameSkirmish:
        return gui("optionsNet_pointsLimit_skirmish");
    case MissionHeader::GameAssault:
        return gui("optionsNet_pointsLimit_assault");
    case MissionHeader::GameCaptureFlag:
        return gui("optionsNet_pointsLimit_ctf");
    case MissionHeader::GameScavengerHunt:
        return gui("optionsNet_pointsLimit_scavenger");
    default:
        return WideString();
    }
}

// Zero and negative hours are settled first, as both would otherwise fall under 7. Each band
// leaves out its upper bound: 6.5 is predawn, 7 is day, 13 evening and 18 night.
const char* timeOfDayKey(float hour)
{
    if (hour == 0.0f)
        return "tod_default";
    if (hour < 0.0f)
        return "tod_random";
    if (hour < 7.0f)
        return "tod_predawn";
    if (hour < 13.0f)
        return "tod_day";
    if (hour < 18.0f)
        return "tod_evening";
    return "tod_night";
}

// The choice falls as the number rises: up to 2 gives 3, up to 4 gives 2, up to 8 gives 1 and more
// gives 0. bandwidthKey indexes its four keys with the result, so it must stay from 0 to 3.
int32_t bandwidthChoice(int32_t bandwidth)
{
    if (bandwidth <= 2)
        return 3;
    if (bandwidth <= 4)
        return 2;
    if (bandwidth <= 8)
        return 1;
    return 0;
}

const char* bandwidthKey(int32_t bandwidth)
{
    static const char* const keys[] = {"optionsNet_bandwidth_slo", "optionsNet_bandwidth_lo", "optionsNet_bandwidth_med",
                                       "optionsNet_bandwidth_hi"};
    return keys[bandwidthChoice(bandwidth)];
}

// Builds blocks of lines parted by empty lines. Some lines depend on the settings: ctbSpeed
// appears only when turnBasedMulti is 0, the turn time limit only when it is not, and the points
// limit only in a team game.
WideString summaryText(const MissionHeader& header, const GameOptions& options, const MissionText& missionText)
{
    WideString out;
    line(out, "optionsNet_gameType", true, gameTypeDisplayName(header.gameType));
    line(out, "mission_maxPlayers", true, number(header.maxPlayers));
    line(out, "mission_name", true, shown(missionText, header.nameKey));
    line(out, "mission_author", true, shown(missionText, header.authorKey));
    line(out, "mission_description", true, shown(missionText, header.descriptionKey));
    out += WideString("\n");
    line(out, "optionsGame_turnBased", true,
         choiceText(options.turnBasedMulti,
                    {"optionsGame_turnBased_off", "optionsGame_turnBased_on", "optionsGame_turnBased_team"}));
    line(out, "optionsNet_bandwidth", true, gui(bandwidthKey(options.bandwidth)));
    line(out, "optionsNet_LOS", true,
         choiceText(options.lineOfSightType, {"optionsNet_LOS_squad", "optionsNet_LOS_team", "optionsNet_LOS_all"}));
    char violenceKey[48];
    // The keys count from 1, so level 0 uses optionsGame_violenceLevel_1. The sum is made in 64
    // bits because the largest int32_t plus 1 would overflow.
    std::snprintf(violenceKey, sizeof violenceKey, "optionsGame_violenceLevel_%d",
                  static_cast<int>(static_cast<int64_t>(options.violenceLevel) + 1));
    line(out, "optionsGame_violenceLevel", true, gui(violenceKey));
    out += WideString("\n");
    line(out, "optionsNet_gamePoints", false, number(options.gamePoints));
    line(out, "optionsNet_timeOfDay", false, gui(timeOfDayKey(options.timeOfDay)));
    line(out, "optionsNet_friendlyFire", false, decimal(options.friendlyFire));
    if (options.turnBasedMulti == 0)
        line(out, "optionsNet_ctbSpeed", false, decimal(options.ctbSpeed));
    line(out, "optionsNet_teamObserver", false, onOff(options.spectateAlliesOnly));
    line(out, "optionsNet_allowXP", false, onOff(options.allowXP));
    line(out, "optionsNet_customChars", false, onOff(options.customChars));
    line(out, "optionsNet_maxMembers", false, number(options.maxSquadMembers));
    out += WideString("\n");
    line(out, "optionsNet_numGames", false, number(options.numGames));
    line(out, "optionsNet_respawning", false, onOff(options.respawning));
    if (header.isTeamGame())
        line(out, "optionsNet_pointsLimit", false,
             number(options.pointsLimit) + WideString(" ") + pointsLimitText(header, missionText));
    if (options.turnBasedMulti != 0)
        line(out, "optionsNet_turnTimeLimitOn", false,
             options.turnTimeLimitOn ? number(options.turnTimeLimit) + WideString(" ") + gui("abrev_seconds")
                                     : onOff(false));
    if (options.gameTimeLimitOn) {
        const int32_t seconds = halcyx::toIntChecked(static_cast<double>(options.gameTimeLimit));
        // Whole minutes show without decimals: 600 seconds give "10" and 90 give "1.50".
        const WideString minutes = seconds % 60 == 0 ? number(seconds / 60)
                                                     : decimal(options.gameTimeLimit * 0.016666668f);
        line(out, "optionsNet_gameTimeLimitOn", false, minutes + WideString(" ") + gui("abrev_minutes"));
    } else {
        line(out, "optionsNet_gameTimeLimitOn", false, onOff(false));
    }
    return out;
}

} // namespace kyv::lobby
