/*
 * Builds an item row that hands both callbacks to its base and turns the small icons off.
 */
#include "game/widgets/WIIArmor.h"

namespace kyv {

WIIArmor::WIIArmor(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& mouseCallback,
                   const halcyx::EventCallback& dropCallback)
    : WIIBase(parent, rect, mouseCallback, dropCallback)
{
    smallIcons_ = false;
}

WIIArmor::~WIIArmor() = default;

} // namespace kyv
