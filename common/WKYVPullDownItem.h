#pragma once
// A row of the game's drop-down menus: only its caption, in the console
// green, or the console highlight while the pointer is over it.
#include "halcyx/gui/WPullDownItem.h"

namespace kyv {

class WKYVPullDownItem : public halcyx::WPullDownItem {
public:
    // As the engine item: size, icon (null: none), caption, select and activate callbacks, indent.
    WKYVPullDownItem(const halcyx::Point& size, halcyx::Image* icon, const halcyx::WideString& caption,
                     const halcyx::EventCallback& selectCallback, const halcyx::EventCallback& activateCallback,
                     bool indented);
    ~WKYVPullDownItem() override;

    // The caption, left-aligned 8 pixels in.
    void draw(halcyx::DrawContext& context) override;
};

} // namespace kyv
