#pragma once
// What the built-in campaign's three core missions hold beyond their yard:
// the outpost's fight (raiders, a laid mine, a buggy, grenades and a mine to
// lay in the supply crate), the bunker (a store behind a locked door, the
// quarter-master, a trader and the recruit master), the refinery's raiders,
// and each mission's triggers: its objective, completed by the triggers when
// the squad has done it, and the campaign's next step (the next location
// made known on the map and opened, an archive entry, the mission marked complete; the
// refinery's success ends the campaign on the win screen).
#include <cstdint>
#include <string>

namespace kyv {
class World;
}

namespace kyvcontent {

// The core missions' record names, in the order the campaign plays them.
inline constexpr const char* kOutpostName = "core_outpost";
inline constexpr const char* kBunkerName = "core_bunker";
inline constexpr const char* kRefineryName = "core_refinery";

// The ground rectangle (map units: min x, min z, max x, max z) a house of the mission stands on, which the yard's
// ground leaves out; false for a mission without one.
bool campaignStoreRectangle(const std::string& recordName, int32_t (&rectangle)[4]);

// The texts every campaign mission's speech file holds: objectives and archive titles.
std::string campaignScriptTexts();

// Writes the template of the recruit the bunker offers (the bunker's mission writes it); the error, or empty.
std::string writeCampaignTemplates();

// Adds what the core mission of the record name holds beyond its yard, and its triggers; nothing for any other
// mission. The raiders' seat (player 2) is there when the mission has raiders. The error, or empty.
std::string addCampaignScript(kyv::World& world, const std::string& recordName);

} // namespace kyvcontent
