#pragma once
// The least of the campaign state that start-up needs: the global that
// start-up creates and shut-down deletes. The campaign subsystem fills it in.
#include <memory>

namespace kyv {

class CampaignData {
public:
    // True when no campaign is loaded (always, so far).
    bool isEmpty() const { return true; }
    // Clears the campaign data to its defaults.
    void reset() {}
};

// The campaign state; null before start-up and after shut-down.
extern std::unique_ptr<CampaignData> campaignData;

} // namespace kyv
