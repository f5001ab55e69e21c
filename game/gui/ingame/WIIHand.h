#pragma once
// A hand slot of the HUD bar: an item row that follows, every frame, what the
// actor holds in one hand and draws it over the hand's picture with what a
// player needs before acting: the active hand, whether the item can be used
// or is broken, the magazine gauge, the firing mode and its action points,
// the throwables left and the aimed-shot box. Clicks are reported on
// release; the slot itself only sends the aimed-shot commands.
#include <array>
#include <cstdint>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "game/gui/WIIBase.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {
class Event;
}

namespace kyv {

class Client;
class WCheck;

class WIIHand : public WIIBase {
public:
    // The eight pictures, in order.
    enum Picture : int32_t { Down, Up, DownAmmo, UpAmmo, DownTargetOff, UpTargetOff, DownTargetOn, UpTargetOn, PictureCount };
    // Where the aimed-shot box sits in the slot.
    static constexpr halcyx::Rect kTargetBoxRect{117, 47, 138, 66};
    // The magazine gauge: rows 0..38 up from y 44, a dash on every other row below the fill.
    static constexpr int32_t kGaugeRows = 38;
    static constexpr int32_t kGaugeBottom = 44;

    // What the hint lines depend on.
    struct HintState {
        bool aiming = false;
        bool broken = false;
        bool usable = true;
        bool outOfAmmo = false;
        int32_t capacity = 0;
        int32_t modeCount = 0;
    };

    // A slot for a hand (0 left, 1 right; also its window id) with the HUD bar's callbacks.
    WIIHand(halcyx::WWindow* parent, Client* client, const halcyx::Rect& rect, const halcyx::EventCallback& mouseCallback,
            const halcyx::EventCallback& dropCallback, int32_t handIndex);
    ~WIIHand() override;

    // Follows another actor.
    void setActor(EntityHandle actor);
    // Reads the hand afresh, then the row's own update.
    void onUpdate() override;
    // Pictures, texts, gauge, icon.
    void draw(halcyx::DrawContext& context) override;
    // Press, move and release: a click is reported on release, a drag as in every row.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // The aimed-shot box: left click toggled it; right click over it.
    void onTargetToggled(const halcyx::Event& event);
    void onTargetRightClick(const halcyx::Event& event);
    // Rewrites the hint lines of the tool tip.
    void buildHints();
    int32_t handIndex() const override { return handIndex_; }

    // The help keys of the hint lines for a state, in order.
    static std::vector<const char*> hintKeys(const HintState& state);
    // A colour after the item state: deep red when not usable, darkened when broken, red-shifted when empty.
    static halcyx::ColorVector stateColor(halcyx::ColorVector colour, bool usable, bool broken, float ammoRatio);
    // The gauge rows (0 at the bottom) that get a dash at a fill ratio.
    static std::vector<int32_t> gaugeRows(float ammoRatio);

    EntityHandle actor() const { return actor_; }
    WCheck* targetBox() const { return targetBox_; }
    const halcyx::WideString& modeName() const { return modeName_; }
    int32_t apCost() const { return apCost_; }
    float ammoRatio() const { return ammoRatio_; }
    bool isActiveHand() const { return isActiveHand_; }
    bool targetingAvailable() const { return targetingAvailable_; }
    bool pressed() const { return pressed_; }
    bool usable() const { return usable_; }
    bool broken() const { return broken_; }
    bool outOfAmmo() const { return outOfAmmo_; }
    int32_t capacity() const { return capacity_; }
    int32_t modeCount() const { return modeCount_; }
    int32_t stackTotal() const { return stackTotal_; }
    bool aiming() const { return aiming_; }
    int32_t aimLocation() const { return aimLocation_; }
    // The colour the pictures were last drawn with and the icon's tint.
    const halcyx::ColorVector& pictureColor() const { return pictureColor_; }

private:
    // Whether the actor's attributes forbid aimed shots.
    bool aimedShotsForbidden();
    // Whether the held item is a weapon whose current mode allows aimed shots.
    bool heldWeaponAims();
    // Draws a picture (when it exists) at the point with the colour modulation.
    void drawPicture(halcyx::DrawContext& context, int32_t picture, const halcyx::Point& at,
                     const halcyx::ColorVector& colour);

    Client* client_ = nullptr;
    halcyx::WideString modeName_;
    int32_t apCost_ = 0;
    float ammoRatio_ = -1.0f;
    EntityHandle actor_;
    bool isActiveHand_ = false;
    bool targetingAvailable_ = false;
    bool pressed_ = false;
    bool usable_ = false;
    bool broken_ = false;
    bool outOfAmmo_ = false;
    int32_t capacity_ = 0;
    int32_t modeCount_ = 0;
    int32_t handIndex_ = 0;
    int32_t stackTotal_ = 0;
    bool aiming_ = false;
    int32_t aimLocation_ = -1;
    std::array<halcyx::RefPtr<halcyx::Image>, PictureCount> pictures_;
    WCheck* targetBox_ = nullptr;
    halcyx::ColorVector pictureColor_{1.0f, 1.0f, 1.0f};
};

} // namespace kyv
