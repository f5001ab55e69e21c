/*
 * Fetches the page picture from the image cache once, at construction, and replaces the check
 * sound; selecting and unselecting are left to the check box.
 */
#include "common/WTab.h"

#include "halcyx/proxy/ProxyMapCache.h"

namespace kyv {

using namespace halcyx;

WTab::WTab(WWindow* parent, const Rect& rect, EventCallback callback, const WideString& pageImage, bool checked)
    : WCheckBox(parent, rect, callback, WideString(), checked)
{
    pageImage_ = imageProxyCache.getProxy(pageImage, 0);
    setCheckSound(WideString("sound/game/guiTabPress.wav"));
}

WTab::~WTab() = default;

void WTab::draw(DrawContext&)
{
}

bool WTab::isTransparent() const
{
    return true;
}

} // namespace kyv
