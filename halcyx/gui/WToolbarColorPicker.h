#pragma once
// A small framed colour swatch for a property bar; its owner reads the
// colour back with getColor after each change.
#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class ColorChangedEvent;
class WColorPickButton;

class WToolbarColorPicker : public WWindow {
public:
    // A 100 x 26 picker at the point showing the colour.
    WToolbarColorPicker(WWindow* parent, const Point& position, const ColorVector& color,
                        const EventCallback& changeCallback);
    // Disconnects the change callback.
    ~WToolbarColorPicker() override;

    // The sunken frame.
    void draw(DrawContext& context) override;
    // True: only the frame is painted.
    bool isTransparent() const override;
    // Sets the swatch's colour.
    void setColor(const ColorVector& color) override;
    // The swatch's colour.
    ColorVector getColor() const;
    // The swatch button.
    WColorPickButton* swatch() const { return swatch_; }

private:
    // A change of the swatch: tells the owner with a window event.
    void swatchChanged(const ColorChangedEvent& event);

    EventCallback changeCallback_;
    WColorPickButton* swatch_ = nullptr;
};

} // namespace halcyx
