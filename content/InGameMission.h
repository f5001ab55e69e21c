#pragma once
// The in-game test mission (core/missions/test/ingame.mis) and its speech
// file (ingame.txt): the generated building map, whose two-storey house has a
// stair run and a ladder, with the human seat's squad of six members at its
// entry, a pistol, a knife, a rifle and a foot locker within their reach,
// raiders on a hostile computer seat and settlers on a friendly one, an armed
// settler lookout on the scenery seat by the house, and a briefing for the
// wrist computer.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the tutorial missions "campaigns/missions/tutorials/tut1.mis" (the
// in-game skirmish, both sides armed) and tut2a-tut2c (its variants on the
// two-region map) with their speech files; 0 on success.
int generateTutorialMissions(const GeneratorContext& context);
// Writes the in-game test mission and its speech file; 0 on success.
int generateInGameMission(const GeneratorContext& context);

} // namespace kyvcontent
