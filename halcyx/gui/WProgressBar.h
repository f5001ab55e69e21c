#pragma once
// A bar in a sunken panel, filled from the left by a fraction.
#include <cstdint>

#include "halcyx/window/WWindow.h"

namespace halcyx {

class WProgressBar : public WWindow {
public:
    // An empty bar in the rectangle.
    WProgressBar(WWindow* parent, const Rect& rect);
    ~WProgressBar() override;

    // The sunken panel, then the raised fill.
    void draw(DrawContext& context) override;
    // Fills (width - 4) x the fraction (limited to 0..1); repaints only on a change.
    void setFraction(float fraction);

    int32_t filledWidth() const { return filledWidth_; }

private:
    int32_t filledWidth_ = 0;
};

} // namespace halcyx
