/*
 * Turns scroll offsets into cell indexes and back, so that an owner can refill the grid and return
 * to its place.
 */
#include "game/widgets/WInventoryListBox.h"

#include <algorithm>

#include "halcyx/gui/WListItem.h"

namespace kyv {

WInventoryListBox::WInventoryListBox(halcyx::WWindow* parent, const halcyx::Rect& rect) : WListBox(parent, rect)
{
    setOpaque(false);
}

WInventoryListBox::~WInventoryListBox() = default;

void WInventoryListBox::draw(halcyx::DrawContext&) {}

bool WInventoryListBox::isTransparent() const
{
    return true;
}

int32_t WInventoryListBox::getTopIndex() const
{
    const std::vector<halcyx::WListItem*>& rows = getItems();
    // A cell ending exactly at the scroll offset is already out of view: with offset 37, a bottom
    // of 37 is skipped.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->layoutRect().bottom > getScrollOffset())
            return static_cast<int32_t>(i);
    return 0;
}

void WInventoryListBox::setTopIndex(int32_t index)
{
    const int32_t count = static_cast<int32_t>(getItems().size());
    if (count == 0)
        return;
    scrollToIndex(std::clamp(index, 0, count - 1));
}

} // namespace kyv
