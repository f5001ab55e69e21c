#pragma once
// The HUD bar's invisible radio group of the minimap and log toggles: a
// group box that draws nothing; its selected box is the group's current one.
#include "halcyx/gui/WGroupBox.h"

namespace kyv {

class WMMGroup : public halcyx::WGroupBox {
public:
    // A group in the rectangle with nothing selected.
    WMMGroup(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WMMGroup() override;

    // Nothing: only the boxes show.
    void draw(halcyx::DrawContext& context) override;
    // True: the bar shows through.
    bool isTransparent() const override { return true; }
};

} // namespace kyv
