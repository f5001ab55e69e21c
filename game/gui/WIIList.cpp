/*
 * Builds a parentless 67 by 37 item row and switches it to small icons.
 */
#include "game/gui/WIIList.h"

namespace kyv {

WIIList::WIIList(const halcyx::EventCallback& mouseCallback, const halcyx::EventCallback& dropCallback)
    : WIIBase(nullptr, halcyx::Rect{0, 0, kWidth, kHeight}, mouseCallback, dropCallback)
{
    smallIcons_ = true;
}

WIIList::~WIIList() = default;

} // namespace kyv
