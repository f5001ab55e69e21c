#pragma once
// The compiled-in rules that turn a character's race type, gender word and
// armour type into its sprite file, and that say what a race's sprite set can
// show (stances, size) and which item types an actor of a race may use. The
// three race-index tests sort rows of the race table into humanoids, robots
// and creatures. Every function is pure and compares words exactly.
#include <cstdint>

#include "game/core/GameData.h"
#include "halcyx/string/WideString.h"

namespace kyv {

// The sprite file of a character ("sprites/characters/...", "sprites/critters/...",
// "sprites/robots/..."), or empty for a race without one.
halcyx::WideString characterSpriteName(const halcyx::WideString& gender, const halcyx::WideString& race,
                                       const halcyx::WideString& armour);
// True when the race's sprite set shows the stance word.
bool spriteSupportsStance(const halcyx::WideString& race, const halcyx::WideString& stance);
// "small", "large" or "normal".
halcyx::WideString spriteSizeClass(const halcyx::WideString& race);
// True when an actor of the race may use or wear an item of the type in the posture.
bool canUseItemType(const halcyx::WideString& race, const halcyx::WideString& item, const halcyx::WideString& posture);
// True when an actor of the race may use an item of the type lying down.
bool canUseItemProne(const halcyx::WideString& race, const halcyx::WideString& item);
// Race index 0 to 15, 40 or 44.
bool isHumanoidRace(int32_t race);
// Race index 20 to 27.
bool isRobotRace(int32_t race);
// Race index 16 to 19, 28 to 33 or 41.
bool isCritterRace(int32_t race);
// The race's statistic limits from the game data.
GameData::RaceStats raceBaseStats(int32_t race);

} // namespace kyv
