#pragma once
// A row of tabs: a group of WTab check boxes that draws the page picture of
// its selected tab and nothing else.
#include "halcyx/gui/WGroupBox.h"

namespace kyv {

class WTabGroup : public halcyx::WGroupBox {
public:
    // An empty group over the rectangle.
    WTabGroup(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WTabGroup() override;

    // Selects the box as the group box does, then repaints.
    void selectCheckBox(halcyx::WCheckBox* box) override;
    // The selected tab's page picture at (0, 0); nothing without one.
    void draw(halcyx::DrawContext& context) override;
    // True.
    bool isTransparent() const override;
};

} // namespace kyv
