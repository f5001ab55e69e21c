#pragma once
// The local player's selection and current actor, as the in-game screens
// change them: select a unit alone or in addition, select a member by
// position or all of them, follow the first selected, and the dialogue
// partner. Every change of a unit's selected flag stamps it with the world's
// frame number + 1. All of it is the local screen's state: none of it goes
// into the lock step or the world checksum.
#include <cstdint>
#include <functional>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"

namespace kyv {

class Player;

class SquadSelection {
public:
    // Brings the view to a position (the view's glide).
    using Glide = std::function<void(const halcyx::Vector3& position)>;
    // True while selection changes are refused (the barter screen is open).
    using Refusal = std::function<bool()>;

    SquadSelection() = default;

    // Sets how the view is brought to a unit.
    void setGlide(Glide glide) { glide_ = std::move(glide); }
    // Sets what refuses the selection changes of the keys and the bar.
    void setRefusal(Refusal refusal) { refusal_ = std::move(refusal); }
    // Sets what cancels a pending skill or item target when the selection changes.
    void setCancelTargeting(std::function<void()> cancel) { cancelTargeting_ = std::move(cancel); }

    // The first selected living member in squad order; null when none (or no player).
    static EntityHandle selectedActor(Player* player);
    // Clears the selection first when exclusive, then flips the unit's selected flag.
    static void setSelected(Player& player, EntityHandle unit, bool exclusive);
    // A valid unit becomes the current actor.
    static void setCurrentActor(Player& player, EntityHandle unit);
    // The first selected member becomes the current actor; nothing when none is selected.
    static void followFirstSelected(Player& player);
    // The first selected becomes the current actor; with none, member 0 alone is selected and current.
    static void focusFirstSelected(Player& player);
    // A valid unit becomes the dialogue partner.
    static void setDialoguePartner(Player& player, EntityHandle unit);
    // No dialogue partner.
    static void clearDialoguePartner(Player& player);

    // Brings the view to a valid unit.
    void glideToUnit(EntityHandle unit) const;
    // Brings the view to the unit and makes it the current actor.
    void centerAndSelect(Player& player, EntityHandle unit) const;
    // Selects a member (alone when exclusive); a second exclusive press brings the view to it.
    void selectMember(Player& player, EntityHandle unit, bool exclusive) const;
    // selectMember on the index-th actor member.
    void selectMemberAt(Player& player, int32_t index, bool exclusive) const;
    // Selects the member driving the vehicle (alone when exclusive); a second exclusive press brings the view to the vehicle.
    void selectVehicle(Player& player, EntityHandle vehicle, bool exclusive) const;
    // Selects every member that may act now and follows the first selected (not in world mode 1).
    void selectAll(Player& player) const;

private:
    bool refused() const { return refusal_ && refusal_(); }
    void cancelTargeting() const
    {
        if (cancelTargeting_)
            cancelTargeting_();
    }

    Glide glide_;
    Refusal refusal_;
    std::function<void()> cancelTargeting_;
};

} // namespace kyv
