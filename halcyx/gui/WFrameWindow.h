#pragma once
// The plain panel inside a popup frame.
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WFrameWindow : public WWindow {
public:
    WFrameWindow(WWindow* parent, const Rect& rect);
    ~WFrameWindow() override;
    // Fills the window with the style's panel face colour.
    void draw(DrawContext& context) override;
};

} // namespace halcyx
