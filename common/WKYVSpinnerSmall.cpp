/*
 * Selects the small strip picture and leaves all other behaviour to WKYVSpinner.
 */
#include "common/WKYVSpinnerSmall.h"

namespace kyv {

using namespace halcyx;

WKYVSpinnerSmall::WKYVSpinnerSmall(WWindow* parent, Point position, int32_t digits)
    : WKYVSpinner(parent, position, digits, WideString("gui/font/spin_small"))
{
}

WKYVSpinnerSmall::~WKYVSpinnerSmall() = default;

} // namespace kyv
