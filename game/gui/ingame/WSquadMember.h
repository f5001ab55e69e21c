#pragma once
// A button of the squad bar: it stands for one position of the local
// player's squad (the HUD bar tells it every frame which entity that is),
// shows the member's name, a health bar and its state by colour, flashes red
// when the member is hurt and green when its sentry acts, carries a tool tip
// with name and hit points, and turns clicks into the squad click logic.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/image/Image.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
class Font;
} // namespace halcyx

namespace kyv {

class WGameWorld;

class WSquadMember : public halcyx::WWindow {
public:
    // The longest health bar and its place.
    static constexpr int32_t kBarLength = 67;
    static constexpr int32_t kBarLeft = 7;
    // The blink period, the blinks' ticks and the quiet times after a red and a green flash (ms).
    static constexpr int32_t kFlashPeriod = 150;
    static constexpr int32_t kFlashTicks = 5;
    static constexpr int32_t kQuietAfterRed = 20000;
    static constexpr int32_t kQuietAfterGreen = 10000;
    // The pictures, the click sound and the tool-tip keys.
    static constexpr const char* kUpImage = "gui/btn/squad_up";
    static constexpr const char* kDownImage = "gui/btn/squad_dn";
    static constexpr const char* kClickSound = "sound/game/BUTN_Character.wav";
    static constexpr const char* kTipKey = "squadmember";
    static constexpr const char* kDeadTipKey = "squadmember_dead";

    // The button of a slot (0-5) in the rectangle; the world view is kept for the targeting cursor.
    WSquadMember(halcyx::WWindow* parent, const halcyx::Rect& rect, int32_t slot, WGameWorld* view);
    // Takes the timers off the timer list and releases the pictures.
    ~WSquadMember() override;

    // Picture, health bar and name, in the member's state and flash colours.
    void draw(halcyx::DrawContext& context) override;
    // True: the bar shows around the picture.
    bool isTransparent() const override { return true; }
    // Follows the member: shown or hidden, cursor, health, death, portrait, selection, turn, sentry, tool tip.
    void onUpdate() override;
    // A valid member: click sound and the squad click logic; always handled.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // The member was hurt: ends a green flash, (re)starts the red one and the 20-second quiet time.
    void flashAttacked();
    // The member's sentry acted: a green flash unless quiet or flashing red.
    void flashSentry();
    // The flash timers' ticks: toggle, count, stop after 5 ticks, repaint.
    void onFlashATick(const halcyx::Event& event);
    void onFlashBTick(const halcyx::Event& event);

    // The text drawn for a name: the name when it fits width - 8, else its longest fitting start and "...".
    static halcyx::WideString fitName(const halcyx::WideString& name, halcyx::Font* font, int32_t width);
    // The help text of the key when its conversions are exactly the expected ones ('s' text, 'd' integer), else the fallback.
    static halcyx::WideString checkedHelpFormat(const char* key, const char* conversions, const char16_t* fallback);

    // ---- State
    EntityHandle member() const { return member_; }
    void setMember(EntityHandle member) { member_ = member; }
    int32_t slot() const { return slot_; }
    const halcyx::WideString& displayName() const { return displayName_; }
    bool selected() const { return selected_; }
    bool onTurn() const { return onTurn_; }
    int32_t sentryAccuracy() const { return sentryAccuracy_; }
    bool dead() const { return dead_; }
    int32_t healthLength() const { return healthLength_; }
    const halcyx::ColorVector& barColour() const { return barColour_; }
    bool redFlashOn() const { return redOn_; }
    bool greenFlashOn() const { return greenOn_; }
    const halcyx::Timer& redTimer() const { return redTimer_; }
    const halcyx::Timer& greenTimer() const { return greenTimer_; }
    const halcyx::Timer& quietTimer() const { return quietTimer_; }
    halcyx::Image* upImage() const { return upImage_.get(); }
    halcyx::Image* downImage() const { return downImage_.get(); }

private:
    // The tool tip and display name from the member.
    void rebuildName(Entity& entity, int32_t hitPoints, int32_t maxHitPoints);

    EntityHandle member_;
    halcyx::RefPtr<halcyx::Image> upImage_;
    halcyx::RefPtr<halcyx::Image> downImage_;
    WGameWorld* view_ = nullptr;
    halcyx::WideString portraitName_;
    halcyx::WideString displayName_;
    bool selected_ = false;
    bool onTurn_ = false;
    int32_t sentryAccuracy_ = -1;
    bool dead_ = false;
    int32_t healthLength_ = 0;
    int32_t slot_ = 0;
    halcyx::ColorVector barColour_{0.0f, 1.0f, 0.0f};
    bool redOn_ = false;
    int32_t redTicks_ = 0;
    halcyx::ColorVector redColour_{2.0f, 0.5f, 0.5f};
    halcyx::Timer redTimer_;
    bool greenOn_ = false;
    int32_t greenTicks_ = 0;
    halcyx::ColorVector greenColour_{1.5f, 2.0f, 1.5f};
    halcyx::Timer greenTimer_;
    halcyx::Timer quietTimer_;
    halcyx::WideString clickSound_;
};

} // namespace kyv
