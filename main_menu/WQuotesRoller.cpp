/*
 * Configures the shared text roller with a picture, a speed and two keys, then hands it the text.
 */
#include "main_menu/WQuotesRoller.h"

#include "halcyx/style/Style.h"

namespace kyv {

WQuotesRoller::WQuotesRoller(halcyx::WWindow* parent)
    : WTextRoller(parent, halcyx::WideString("gui/back/render2.jpg"), scrollSpeed, leftShiftKey, rightShiftKey)
{
    // In an 800-pixel window the column runs from 150 to 650.
    buildText(halcyx::Rect{150, 0, width() - 150, height()}, style() ? style()->mediumFont() : nullptr,
              halcyx::WideString("tables/quotes.txt"), false);
}

WQuotesRoller::~WQuotesRoller() = default;

} // namespace kyv
