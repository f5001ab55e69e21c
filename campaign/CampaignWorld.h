#pragma once
// What the campaign asks of the world it runs in: the world's generator for
// the draws of random encounters, whether a multiplayer game runs, the
// units of the human player's squad and the text file a mission names. The campaign sits below the world, so the
// world answers through this interface and makes itself the current one;
// without a world the campaign draws from a generator of its own.
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Random;
} // namespace halcyx

namespace kyv {

class CampaignWorld {
public:
    CampaignWorld() = default;
    CampaignWorld(const CampaignWorld&) = delete;
    CampaignWorld& operator=(const CampaignWorld&) = delete;
    // Stops being the current one.
    virtual ~CampaignWorld();

    // The world the campaign runs in now (null when none).
    static CampaignWorld* current();
    // Makes this the world the campaign runs in.
    void makeCurrentCampaignWorld();
    // The current world's generator, or the campaign's own when no world is current.
    static halcyx::Random& generator();

    // The world's generator.
    virtual halcyx::Random& campaignRandom() = 0;
    // True in a multiplayer game.
    virtual bool isCampaignMultiplayer() const = 0;
    // The units of the player of the human player's first squad member (empty when there is none).
    virtual std::vector<EntityHandle> humanSquadUnits() = 0;
    // The speech-file field of a mission file: its save header's when it begins with one, else its
    // mission header's; false when neither can be read.
    virtual bool missionSpeechFile(const halcyx::WideString& missionFile, halcyx::WideString& speechFile) = 0;

private:
    static CampaignWorld* current_;
};

} // namespace kyv
