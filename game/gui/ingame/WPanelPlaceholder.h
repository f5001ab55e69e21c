#pragma once
// What a panel mode shows while its screen is still to come: a dark panel
// of the screen's size with the "not available yet" text. The main window's
// Return and Escape close it like any panel.
#include <cstdint>

#include "halcyx/window/WWindow.h"

namespace kyv {

class WPanelPlaceholder : public halcyx::WWindow {
public:
    // A panel of the size under the parent (placed by the parent's layout).
    WPanelPlaceholder(halcyx::WWindow* parent, const halcyx::Point& size);
    ~WPanelPlaceholder() override;

    // A dark panel with a frame and the text centred.
    void draw(halcyx::DrawContext& context) override;
};

} // namespace kyv
