#pragma once
// The grid of an inventory window: a list box that draws no background of its
// own (only its cells and scroll bar show), flows its 67 by 37 cells left to
// right and scrolls by lines; it can name and restore its first visible cell.
#include <cstdint>

#include "halcyx/gui/WListBox.h"

namespace kyv {

class WInventoryListBox : public halcyx::WListBox {
public:
    // An empty, transparent grid over the rectangle.
    WInventoryListBox(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WInventoryListBox() override;

    // Nothing: the panel's art shows between the cells.
    void draw(halcyx::DrawContext& context) override;
    bool isTransparent() const override;
    // The index of the first cell whose line is in view; 0 when empty.
    int32_t getTopIndex() const;
    // Scrolls to the line of the cell, the index held to the cells there are.
    void setTopIndex(int32_t index);
};

} // namespace kyv
