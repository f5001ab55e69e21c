#pragma once
// What the campaign asks of the game window a campaign mission runs in: the
// local player's squad and groups, the session's saved-game link, a progress
// window, the "could not save" message and closing the window. The in-game
// window sits above the campaign, so it answers through this interface and
// makes itself the current one while it is open.
#include <memory>
#include <vector>

#include "game/entity/handle/EntityHandle.h"

namespace halcyx {
class Status;
} // namespace halcyx

namespace kyv {

class SaveStateLink;

class CampaignGameWindow {
public:
    CampaignGameWindow() = default;
    CampaignGameWindow(const CampaignGameWindow&) = delete;
    CampaignGameWindow& operator=(const CampaignGameWindow&) = delete;
    // Stops being the current one.
    virtual ~CampaignGameWindow();

    // The open game window (null when none).
    static CampaignGameWindow* current();
    // Makes this the open game window.
    void makeCurrentGameWindow();

    // The local player's members in squad order; false when the window has no local player.
    virtual bool localMembers(std::vector<EntityHandle>& members) = 0;
    // The local player's five unit groups; false when the window has no local player.
    virtual bool localGroups(std::vector<std::vector<EntityHandle>>& groups) = 0;
    // The link through which a saved game carries the session's record (null when none).
    virtual SaveStateLink* saveLink() = 0;
    // A progress window over the game window, removed when released.
    virtual std::unique_ptr<halcyx::Status> openProgress() = 0;
    // Tells the player the game could not be saved ("saveFile_fail").
    virtual void showSaveFailed() = 0;
    // Closes the game window with exit code 16.
    virtual void closeGameWindow() = 0;

private:
    static CampaignGameWindow* current_;
};

} // namespace kyv
