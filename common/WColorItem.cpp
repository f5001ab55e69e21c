/*
 * Paints a colour chip that follows the hover state and turns a mouse release into a choice.
 * Entering and leaving only request a repaint, because draw reads the hover state itself.
 */
#include "common/WColorItem.h"

#include "halcyx/gui/WPullDown.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using namespace halcyx;

WColorItem::WColorItem(const Point& size, const EventCallback& selectCallback, const EventCallback& activateCallback,
                       const ColorVector& swatchColor, int32_t index, bool inset)
    : WListItem(size, selectCallback, activateCallback), swatchColor_(swatchColor), index_(index), inset_(inset)
{
}

WColorItem::~WColorItem() = default;

void WColorItem::draw(DrawContext& context)
{
    Rect area{0, 0, width(), height()};
    if (inset_) {
        area.left = 8;
        area.right = width() - 8;
    }
    // An inset chip 100 wide and 20 high fills x 8 to 92 and y 0 to 20 under the pointer,
    // otherwise x 10 to 90 and y 2 to 18.
    if (!isMouseInside()) {
        area.left += 2;
        area.top += 2;
        area.right -= 2;
        area.bottom -= 2;
    }
    context.rect(area, swatchColor_.toColor32(), true);
}

bool WColorItem::isTransparent() const
{
    // draw leaves the margins around the chip unpainted, so the window below has to supply them.
    return true;
}

uint8_t WColorItem::onMousePress(const Point&, uint8_t, KeyModifiers)
{
    return 1;
}

uint8_t WColorItem::onMouseRelease(const Point&, uint8_t, KeyModifiers)
{
    activate();
    return 1;
}

void WColorItem::onMouseEnter(const Point&)
{
    invalidate();
}

void WColorItem::onMouseLeave()
{
    invalidate();
}

void WColorItem::activate()
{
    // The choice is reported before the menu closes. The parent is looked up after the callback,
    // so a handler must not delete this chip.
    activateCallback_.fire(WindowEvent(this));
    if (auto* menu = dynamic_cast<WPullDown*>(parent()))
        menu->close(kExitCancel);
}

} // namespace kyv
