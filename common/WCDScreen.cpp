/*
 * Holds one cached picture for the window's lifetime, paints it unscaled and recentres the window
 * when its parent changes size.
 */
#include "common/WCDScreen.h"

#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"

namespace kyv {

using namespace halcyx;

WCDScreen::WCDScreen(WWindow* parent, const Rect& rect, const WideString& pictureName)
    : WWindow(parent, rect), picture_(imageProxyCache.getProxy(pictureName, 0))
{
}

WCDScreen::~WCDScreen() = default;

void WCDScreen::draw(DrawContext& context)
{
    if (picture_)
        context.drawImage(*picture_, Point{0, 0});
}

void WCDScreen::onParentResized(const Point& size)
{
    // An 800 x 600 window in a 1024 x 768 parent moves to (112, 84).
    moveTo(Point{(size.x - width()) / 2, (size.y - height()) / 2});
}

} // namespace kyv
