#pragma once
// The wait window's progress bar: a console-green frame around a black
// trough, filled from the left in a darker green.
#include "halcyx/gui/WProgressBar.h"

namespace kyv {

class WKYVProgressBar : public halcyx::WProgressBar {
public:
    // An empty bar in the rectangle.
    WKYVProgressBar(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WKYVProgressBar() override;

    // The frame, the trough and the filled part.
    void draw(halcyx::DrawContext& context) override;
};

} // namespace kyv
