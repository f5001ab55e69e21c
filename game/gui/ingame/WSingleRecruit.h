#pragma once
// The single-player recruiting panel (panel mode 8 of the in-game main
// window): it offers the campaign's recruit pool and changes the local
// player's squad in the running world at once. A recruit becomes a member
// at once, a dismissed member goes back to the pool; the leader stays. On
// closing, new members are placed at the recruiter and the characters not
// taken are destroyed. Outside a campaign (a tutorial) there is no pool to
// take a dismissed member of the squad's own: he stays with the squad.
#include <cstdint>
#include <vector>

#include "game/gui/character/WRecruit.h"
#include "game/world/SavedSelection.h"

namespace kyv {

class Player;
class WGameMain;
class WGameWorld;

class WSingleRecruit : public WRecruit {
public:
    // The panel over the in-game main window: the pool's candidates made, the leader shown.
    WSingleRecruit(WGameMain& main, WGameWorld* view);
    // Restores the local player's saved selection.
    ~WSingleRecruit() override;

    // The number of the local player's actor members.
    int32_t memberCount() override;
    EntityHandle memberAt(int32_t index) override;
    int32_t memberSlots() override;
    // The selected candidate joins the local player; its pool state becomes "remove".
    void addMember(int32_t index) override;
    // The member (never the leader) leaves the squad and the map and is offered again, pool state "add" when
    // the pool takes him back (goesToPool); otherwise he rejoins the squad when the panel closes.
    void removeMember(int32_t index) override;
    // Back to panel mode 0.
    void finish() override;
    bool leaderFixed() const override { return true; }
    // New members placed at the recruiter; the candidates not taken destroyed.
    void onClose() override;

private:
    // Reads the pool's characters into the world and keeps those that may be offered.
    void makeCandidates();
    Player* localPlayer() const;
    // Whether the pool takes the dismissed member back: in a campaign always, outside one (a tutorial)
    // only a recruit the pool offered.
    static bool goesToPool(Entity& member);

    WGameMain& main_;
    WGameWorld* view_ = nullptr;
    SavedSelection savedSelection_;
    std::vector<EntityHandle> dismissed_; // members dismissed on this screen that no pool takes, in order
    uint8_t closed_ = 0;
};

} // namespace kyv
