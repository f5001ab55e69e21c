#pragma once
// The least of the campaign state that start-up and the front end need: the
// global that start-up creates and shut-down deletes, whether a campaign is
// loaded, and the load from a saved game. The campaign subsystem fills it in.
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/string/WideString.h"

namespace halcyx {
class Status;
}

namespace kyv {

class CampaignData {
public:
    // True when no campaign is loaded (it holds no core missions).
    bool isEmpty() const { return coreMissions.empty(); }
    // Clears the campaign data to its defaults, so that no campaign is loaded.
    void reset()
    {
        coreMissions.clear();
        enteringMission = 0;
    }
    // Loads the campaign state from a saved game, reporting to the status; false on failure.
    bool loadSavedGame(const halcyx::WideString& path, halcyx::Status& status);

    // The names of the campaign's core missions.
    std::vector<halcyx::WideString> coreMissions;
    // Set while the campaign starts a mission from its world map (its game time goes into the mission).
    uint8_t enteringMission = 0;
};

// The campaign state; null before start-up and after shut-down.
extern std::unique_ptr<CampaignData> campaignData;

} // namespace kyv
