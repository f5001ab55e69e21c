/*
 * Selects the large strip picture; layout, values and rolling all come from WKYVSpinner.
 */
#include "common/WKYVSpinnerLarge.h"

namespace kyv {

using namespace halcyx;

WKYVSpinnerLarge::WKYVSpinnerLarge(WWindow* parent, Point position, int32_t digits)
    : WKYVSpinner(parent, position, digits, WideString("gui/font/spin_large"))
{
}

WKYVSpinnerLarge::~WKYVSpinnerLarge() = default;

} // namespace kyv
