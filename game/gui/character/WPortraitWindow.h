#pragma once
// The panel of the squad's six portraits beside the character and recruiting
// screens: it follows the squad positions every frame, lights the selected
// members, and turns clicks into the owner's actions (in a game: a click
// selects the member, a right click moves it to the back of the squad).
#include <array>
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class WindowEvent;
}

namespace kyv {

class WPortrait;

class WPortraitWindow : public halcyx::WWindow {
public:
    // What a recruiting screen that owns the panel answers and does.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual EntityHandle memberAt(int32_t index) = 0;
        virtual void onSquadSlotClicked(int32_t index) = 0;
        virtual void removeMember(int32_t index) = 0;
    };

    // The panel at (600, 0)-(800, 472) of the parent; positions from usableSlots on are dead with an owner.
    WPortraitWindow(halcyx::WWindow* parent, Owner* owner, bool showName, bool showPoints, int32_t usableSlots);
    ~WPortraitWindow() override;

    // True: the screen's art shows around the portraits.
    bool isTransparent() const override { return true; }
    // Each live portrait shows its squad position's member and its selected state.
    void onUpdate() override;

    // A left click on the position (Shift or Ctrl adds to the selection).
    void portraitClicked(int32_t index, bool add);
    // A right click on the position.
    void portraitRightClicked(int32_t index);

    WPortrait* portrait(int32_t index) const { return portraits_[static_cast<size_t>(index)]; }

private:
    void onPortraitClick(const halcyx::WindowEvent& event);
    void onPortraitRightClick(const halcyx::WindowEvent& event);
    // The squad position of a portrait, or -1.
    int32_t indexOf(const halcyx::WWindow* source) const;

    std::array<WPortrait*, 6> portraits_{};
    Owner* owner_ = nullptr;
};

} // namespace kyv
