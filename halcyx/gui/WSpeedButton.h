#pragma once
// A small captioned button that fires while it is held: once at the left
// press, again 450 ms later and then every 100 ms until the button is let go
// or the pointer leaves it.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class TimerTickEvent;

class WSpeedButton : public WWindow {
public:
    static constexpr int32_t kRepeatDelayMs = 450;
    static constexpr int32_t kRepeatPeriodMs = 100;

    // A button with the caption that fires the callback with ButtonPressEvents.
    WSpeedButton(WWindow* parent, const Rect& rect, const EventCallback& pressCallback, const WideString& caption);
    // Takes both timers off the time manager's list.
    ~WSpeedButton() override;

    // The face, pressed or raised, and the centred caption.
    void draw(DrawContext& context) override;
    uint8_t onMouseMove(const Point& point, KeyModifiers modifiers) override;
    uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    uint8_t onMouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers) override;

    // Sets the caption colour and repaints.
    void setTextColor(const ColorVector& color);
    // Whether the button is drawn pressed.
    bool isPressed() const { return pressed_; }

private:
    // The delay ran out: start repeating and fire once.
    void onRepeatDelay(const TimerTickEvent& event);
    // One repeat: fire once.
    void onRepeat(const TimerTickEvent& event);
    void stopTimers();

    bool pressed_ = false;
    EventCallback pressCallback_;
    Timer repeatDelayTimer_;
    Timer repeatTimer_;
    ColorVector captionColor_;
};

} // namespace halcyx
