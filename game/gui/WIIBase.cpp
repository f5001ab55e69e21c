#include "game/gui/WIIBase.h"

namespace kyv {

using namespace halcyx;

WIIBase::WIIBase(WWindow* parent, const Rect& rect, const EventCallback& firstCallback,
                 const EventCallback& secondCallback)
    : WWindow(parent, rect), firstCallback_(firstCallback), secondCallback_(secondCallback)
{
}

WIIBase::~WIIBase() = default;

void WIIBase::setItem(EntityHandle item)
{
    if (item == item_)
        return;
    item_ = item;
    cachedName_ = WideString();
    needsRefresh_ = true;
    invalidate();
}

} // namespace kyv
