#pragma once
// A square colour field and a value bar beside it: the field picks two
// components of a colour, the bar the third, in one of six RGB or HSV modes.
// Every change under the mouse is reported as a ColorChangedEvent.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/image/Image.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class TimerTickEvent;

class WColorPicker : public WWindow {
public:
    // Modes: field x / field y / bar.
    enum Mode : int32_t {
        ModeRed = 0,        // green / blue / red
        ModeGreen = 1,      // blue / red / green
        ModeBlue = 2,       // red / green / blue
        ModeHue = 3,        // saturation / value / hue
        ModeSaturation = 4, // hue / value / saturation
        ModeValue = 5,      // hue / saturation / value
    };
    // The drag states.
    enum DragMode : int32_t { DragNone = 0, DragField = 1, DragBar = 2 };

    // A 295 x 264 picker at the point, showing the colour in the mode.
    WColorPicker(WWindow* parent, const Point& position, const ColorVector& color, const EventCallback& changeCallback,
                 int32_t mode, uint8_t allowOverbright, uint8_t showBar);
    // Disconnects the callback, stops both timers and releases the images.
    ~WColorPicker() override;

    // The frame, the field, the bar and their markers.
    void draw(DrawContext& context) override;
    // False: the picker paints every pixel.
    bool isTransparent() const override;
    // Moves the markers to show the colour (no event); the same colour does nothing.
    void setColor(const ColorVector& color) override;
    // Drags the field or bar marker and reports the colour.
    uint8_t onMouseMove(const Point& point, KeyModifiers modifiers) override;
    // A left press on the field or the bar starts a drag.
    uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    // Ends a drag and reports the colour once more.
    uint8_t onMouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers) override;

    // Changes the mode, keeping the colour and moving the markers.
    void setMode(int32_t mode);

    // The state, for the picker's users.
    const ColorVector& color() const { return currentColor_; }
    int32_t mode() const { return colorMode_; }
    int32_t dragMode() const { return dragMode_; }
    const Point& cursorPos() const { return cursorPos_; }
    int32_t barPos() const { return barPos_; }
    const Rect& fieldRect() const { return fieldRect_; }
    const Rect& barRect() const { return barRect_; }
    bool isFieldTimerRunning() const { return fieldTimer_.isRunning(); }
    bool isBarTimerRunning() const { return barTimer_.isRunning(); }

private:
    // The colour the markers point at.
    ColorVector colorFromPositions() const;
    // The colour of field fractions x, y and bar value b in the current mode.
    ColorVector colorAt(float x, float y, float b) const;
    // Keeps the markers on the field and the bar.
    void clampPositions();
    // Sets a marker from a point in window coordinates, by the drag mode.
    void trackPoint(const Point& point);
    // Timer tick: repaints while dragging.
    void onTimer(const TimerTickEvent& event);

    Rect fieldRect_{2, 2, 262, 262};
    Rect barRect_{273, 2, 293, 262};
    Point cursorPos_{0, 0};
    int32_t barPos_ = 0;
    ColorVector currentColor_;
    int32_t dragMode_ = DragNone;
    int32_t colorMode_ = ModeValue;
    uint8_t allowOverbright_ = 0;
    uint8_t showBar_ = 1;
    EventCallback changeCallback_;
    RefPtr<Image> pickerImage_;
    RefPtr<Image> notchImage_;
    Timer fieldTimer_;
    Timer barTimer_;
};

} // namespace halcyx
