#pragma once
// A colour swatch button that opens the colour dialog when pressed and passes
// every change of colour in it on to its owner.
#include "halcyx/gui/WColoredButton.h"

namespace halcyx {

class ButtonPressEvent;
class ColorChangedEvent;

class WColorPickButton : public WColoredButton {
public:
    // A button over the rectangle showing the colour.
    WColorPickButton(WWindow* parent, const Rect& rect, const ColorVector& color, const EventCallback& changeCallback,
                     const WideString& caption);
    // A 90 x 14 button with its top-left corner at the point.
    WColorPickButton(WWindow* parent, const Point& position, const ColorVector& color,
                     const EventCallback& changeCallback, const WideString& caption);
    // Disconnects the change callback.
    ~WColorPickButton() override;

    // Press callback: runs the colour dialog modally, then repaints.
    void pick(const ButtonPressEvent& event);
    // Each change in the dialog: takes the colour and passes the event on.
    void dialogChanged(const ColorChangedEvent& event);

private:
    EventCallback changeCallback_;
};

} // namespace halcyx
