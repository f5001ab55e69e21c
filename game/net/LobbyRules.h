#pragma once
// The rules of the game setup lobby: which mission player slots, teams and
// colours a player may choose, what a choice changes in the player's entry,
// and the summary text of a mission and its game options. Pure functions over
// the lobby entries, the mission header and the options: the lobby offers
// what they allow, and the server checks every entry a peer sends with the
// same rules.
#include <cstdint>
#include <functional>
#include <vector>

#include "common/GameOptions.h"
#include "game/world/MissionHeader.h"
#include "game/world/PlayerInfo.h"
#include "halcyx/string/WideString.h"

namespace kyv::lobby {

// Colours a player may hold (the shared player-colour table).
constexpr int32_t colourCount = 16;
// The mission folder and its extension.
constexpr const char* missionFolder = "missions/";

// A mission name as the player sees it: the mission text of a key, or the key itself.
using MissionText = std::function<halcyx::WideString(const halcyx::WideString& key)>;

// The colour table's index of a colour number: always one of the 16 (the number taken unsigned).
int32_t colourIndex(int32_t colour);
// True when the mission is played in teams (entry 0 of the team list reads "auto select").
bool usesTeams(const MissionHeader& header);

// True when the player may take the header's human slot (an index into its seat lists).
bool isSlotAvailable(const MissionHeader& header, const std::vector<PlayerInfo>& players, const PlayerInfo& self,
                     size_t slot);
// The header's slots the player may take, in header order.
std::vector<size_t> availableSlots(const MissionHeader& header, const std::vector<PlayerInfo>& players,
                                   const PlayerInfo& self);
// The player's choice of slot list entry (0 automatic, k the k-th available slot): its
// mission player index and, in a custom game, the slot's team.
void chooseSlot(const MissionHeader& header, const std::vector<PlayerInfo>& players, PlayerInfo& self, int32_t entry);
// The player's choice of team list entry (0 no team, k the header's k-th team); the slot goes back to automatic.
void chooseTeam(const MissionHeader& header, PlayerInfo& self, int32_t entry);
// The slot list entry of the player's chosen slot (0 when it is not offered).
int32_t slotEntry(const MissionHeader& header, const std::vector<PlayerInfo>& players, const PlayerInfo& self);
// The team list entry of the player's team (0 when the header has no such team).
int32_t teamEntry(const MissionHeader& header, const PlayerInfo& self);

// True when the player may hold the colour: his own, or one nobody in the list holds.
bool isColourAvailable(const std::vector<PlayerInfo>& players, const PlayerInfo& self, int32_t colour);
// The colours the player may choose, ascending.
std::vector<int32_t> availableColours(const std::vector<PlayerInfo>& players, const PlayerInfo& self);

// What the server keeps of an entry a peer asks for, given its current one: a team, slot
// or colour the rules refuse keeps its current value.
void checkRequest(const MissionHeader& header, const std::vector<PlayerInfo>& players, const PlayerInfo& current,
                  PlayerInfo& wanted);

// True for a mission the lobby may read: a relative path under "missions/" with the
// mission extension, without drive, leading separator, backslash or "..".
bool isMissionPath(const halcyx::WideString& path);

// The team list's entries: entry 0, then every team's name as mission text; "Team 1".."Team 8"
// (with or without the blank) read as the localised team word and the digit.
std::vector<halcyx::WideString> teamListEntries(const MissionHeader& header, const MissionText& missionText);

// The text of the points limit's unit for the header's game type.
halcyx::WideString pointsLimitText(const MissionHeader& header, const MissionText& missionText);
// The gui text key of a time of day (an hour; negative: random).
const char* timeOfDayKey(float hour);
// The gui text key of a bandwidth: the nearest listed rate at or above it.
const char* bandwidthKey(int32_t bandwidth);
// The bandwidth knob's choice of a bandwidth (16, 8, 4, 2 give 0..3; others the nearest rate at or above).
int32_t bandwidthChoice(int32_t bandwidth);
// The marked-up summary of the mission and the rules the lobby shows.
halcyx::WideString summaryText(const MissionHeader& header, const GameOptions& options, const MissionText& missionText);

} // namespace kyv::lobby
