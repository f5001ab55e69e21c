#pragma once
// What the campaign asks of the world it runs in: the world's generator for
// the draws of random encounters, whether a multiplayer game runs, the
// units of the human player's squad and the text file a mission names. The campaign sits below the world, so the
// world answers through this interface and makes itself the current one;
// without a world the campaign draws from a generator of its own.
#include <cstdint>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Random;
class Status;
} // namespace halcyx

namespace kyv {

class SaveStateLink;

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
    // Removes the entities destroyed so far from the entity table (nothing by default).
    virtual void purgeCampaignDestroyed() {}
    // Saves the running mission to the path behind an empty save header, the session's record through
    // the link; false when it fails (and by default, without a mission).
    virtual bool saveCampaignMission(const halcyx::WideString& /*path*/, halcyx::Status* /*progress*/,
                                     SaveStateLink* /*link*/)
    {
        return false;
    }
    // Pauses the world (counted); nothing by default.
    virtual void pauseCampaignWorld() {}
    // The squad leader: player 1's first actor member when the world has two players, runs no
    // multiplayer game and player 1 is human; else the null handle.
    virtual EntityHandle campaignLeader() { return EntityHandle(); }
    // Retypes every spawn point that is not a vehicle for a revisit: "Revisit" becomes "Specific
    // Player" of player 1, any other "Generic" of player 0; the desired team becomes 0.
    virtual void retypeSpawnPointsForRevisit() {}
    // Deletes every trigger when the mission asks for it on exit ("Nuke Triggers on Exit").
    virtual void clearTriggersOnExit() {}

private:
    static CampaignWorld* current_;
};

} // namespace kyv
