#include "common/WImagePullDown.h"

#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"

namespace kyv {

using namespace halcyx;

WImagePullDown::WImagePullDown(WWindow* parent, const Rect& rect, const EventCallback& cancelCallback,
                               const WideString& imageName)
    : WPullDown(parent, rect, cancelCallback), backgroundImage_(imageProxyCache.getProxy(imageName, 0))
{
}

WImagePullDown::~WImagePullDown() = default;

void WImagePullDown::draw(DrawContext& context)
{
    if (backgroundImage_)
        context.drawImage(*backgroundImage_, Point{0, 0});
}

} // namespace kyv
