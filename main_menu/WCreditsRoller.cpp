/*
 * Sets up the text roller with the credits' speed and keys, then fills it with the text.
 */
#include "main_menu/WCreditsRoller.h"

#include "halcyx/style/Style.h"

namespace kyv {

WCreditsRoller::WCreditsRoller(halcyx::WWindow* parent, const halcyx::WideString& pictureName,
                               const halcyx::WideString& textFileName, bool filter)
    : WTextRoller(parent, pictureName, scrollSpeed, leftControlKey, rightControlKey)
{
    // Without a style the font passed is null.
    buildText(halcyx::Rect{0, 0, width(), height()}, style() ? style()->largeFont() : nullptr, textFileName, filter);
}

WCreditsRoller::~WCreditsRoller() = default;

} // namespace kyv
