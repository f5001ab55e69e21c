/*
 * Adds a second action to an image check box: releasing button 2 fires rightCallback_ and leaves
 * checked_ unchanged, while other buttons take the base class path. Drawing tints the image
 * through its palette.
 */
#include "game/gui/ingame/WSpecialCheckBox.h"

#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/image/Palette.h"
#include "halcyx/render/DrawContext.h"

namespace kyv {

WSpecialCheckBox::WSpecialCheckBox(halcyx::WWindow* parent, const halcyx::Point& position,
                                   const halcyx::EventCallback& leftCallback, const halcyx::WideString& upImageName,
                                   const halcyx::WideString& downImageName)
    : WImageCheckBox(parent, position, leftCallback, upImageName, downImageName, false)
{
}

WSpecialCheckBox::~WSpecialCheckBox() = default;

uint8_t WSpecialCheckBox::onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers)
{
    if (button != 2)
        return WImageCheckBox::onMouseRelease(point, button, modifiers);
    releaseMouse();
    rightCallback_.fire(halcyx::CheckBoxChangeEvent(this, checked_));
    return 1;
}

void WSpecialCheckBox::draw(halcyx::DrawContext& context)
{
    // While pressed, the box shows the opposite of its state: an unchecked one looks down, a
    // checked one up.
    const bool down = checked_ != pressed_;
    halcyx::Image* shown = down ? checkedImage() : uncheckedImage();
    if (shown == nullptr)
        return;
    if (halcyx::Palette* p = shown->palette()) {
        // The palette keeps its adjustment between draws, so an old tint is cleared before
        // deciding on a new one.
        p->resetColorAdjust();
        if (down || alwaysTint_)
            p->setColorize(color(), 1.0f, 1.0f);
    }
    context.drawImage(*shown, halcyx::Point{0, 0});
}

} // namespace kyv
