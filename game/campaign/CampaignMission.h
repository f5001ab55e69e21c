#pragma once
// The locations of a campaign's world map: the common mission record
// (position, radius, colour, name and mission file), the core (story)
// mission with its state and flags, and the special mission met by chance.
// They list their properties once; the campaign file stores them as "<esh>"
// property blocks through that list.
#include <cstdint>

#include "game/entity/stream/EntityStreamStruct.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class CampaignMission : public EntityStreamStruct {
public:
    // "Name", "Loc x", "Loc y", "Color", "Radius", "MissionFile".
    void describeProperties(EntityStream& stream) override;

    int32_t x = 0;
    int32_t y = 0;
    int32_t radius = 50;
    halcyx::Vector3 colour{0.0f, 1.0f, 0.0f}; // red, green, blue
    halcyx::WideString name{"Unknown"};
    halcyx::WideString missionFile;
};

class CoreMission : public CampaignMission {
public:
    enum State : int32_t { Covered = 0, UnCovered = 1, Visited = 2 };

    // The common properties, then "State" (as its text), "Is Bunker", "vehicleMission", "specialMission".
    void describeProperties(EntityStream& stream) override;
    // The name shown for the location: a vehicle mission's name, else its generic mission text (looked up once).
    halcyx::WideString displayName();

    int32_t state = Covered;
    bool isBunker = false;
    bool vehicleMission = false;
    bool specialMission = false;
    halcyx::WideString displayNameCache; // not stored
};

class SpecialMission : public CampaignMission {
public:
    // The common properties, then "Should Morph" and "Once Only".
    void describeProperties(EntityStream& stream) override;

    bool shouldMorph = false;
    bool onceOnly = true;
};

// The colour of a bunker location.
inline const halcyx::Vector3 bunkerColour{0.0f, 1.0f, 0.6f};
// The colour of a completed location.
inline const halcyx::Vector3 completedColour{0.8f, 0.8f, 0.8f};

// The value of the key in the locale's generic mission texts ("locale/game/generic_mission.txt");
// empty when the key is missing. The file is read on every call.
halcyx::WideString genericMissionText(const halcyx::WideString& key);

} // namespace kyv
