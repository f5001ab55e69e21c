/*
 * Puts a pull-down menu on a fixed background picture. openDropDown creates the menu and sets
 * where its items start; once the caller has added items, fitDropDown can restore the picture's
 * size.
 */
#include "common/WImagePullDown.h"

#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"

namespace kyv {

using namespace halcyx;

namespace {
constexpr int32_t kDropDownGap = 4;
constexpr int32_t kDropDownInset = 10;
} // namespace

WImagePullDown::WImagePullDown(WWindow* parent, const Rect& rect, const EventCallback& cancelCallback,
                               const WideString& imageName)
    : WPullDown(parent, rect, cancelCallback), backgroundImage_(imageProxyCache.getProxy(imageName, 0))
{
}

WImagePullDown::~WImagePullDown() = default;

WImagePullDown* WImagePullDown::openDropDown(WWindow* owner, const Rect& under, const EventCallback& cancelCallback)
{
    // With left 20 and bottom 50 in under, the area runs from (20, 54) to (160, 354); the width of
    // under plays no part.
    const Rect area{under.left, under.bottom + kDropDownGap, under.left + kDropDownWidth,
                    under.bottom + kDropDownGap + kDropDownHeight};
    auto* menu = new WImagePullDown(owner, area, cancelCallback, WideString("gui/misc/drop_down"));
    // Has to precede the first item, since it sets where the next one is placed.
    menu->setNextPosition(kDropDownInset, kDropDownInset);
    return menu;
}

void WImagePullDown::fitDropDown()
{
    setSize(Point{kDropDownWidth, kDropDownHeight});
}

// The base class's draw is not called, so its panel stays away even when the picture is missing.
void WImagePullDown::draw(DrawContext& context)
{
    if (backgroundImage_)
        context.drawImage(*backgroundImage_, Point{0, 0});
}

} // namespace kyv
