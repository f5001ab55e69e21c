/*
 * Builds the message panel's two overlapping text boxes as child windows and leaves the painting
 * to them.
 */
#include "game/widgets/WMessageDisplay.h"

#include "common/WTextBox.h"
#include "game/widgets/WCurrentTextBox.h"

namespace kyv {

using namespace halcyx;

WMessageDisplay::WMessageDisplay(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
    const int32_t w = width();
    const int32_t h = height();
    currentBox_ = new WCurrentTextBox(this, Rect{0, 0, w, h});
    // The halving rounds down, so a height of 101 gives the history box 50.
    historyBox_ = new WTextBox(this, Rect{0, 0, w, h / 2});
    historyBox_->hide();
}

WMessageDisplay::~WMessageDisplay() = default;

bool WMessageDisplay::isTransparent() const
{
    return true;
}

void WMessageDisplay::messageExpired(const WideString&)
{
}

} // namespace kyv
