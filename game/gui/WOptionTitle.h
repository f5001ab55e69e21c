#pragma once
// The heading of an option: a left-aligned label in the large font and the
// button yellow that, unlike a plain label, is under the mouse, so that
// resting the pointer on it shows the option's help text.
#include "common/WKYVText.h"

namespace kyv {

class WOptionTitle : public WKYVText {
public:
    // A heading over the rectangle with the option's help text.
    WOptionTitle(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::WideString& text,
                 const halcyx::WideString& help);
    ~WOptionTitle() override;

    // Anywhere inside while visible.
    bool hitTest(const halcyx::Point& point) const override;
};

} // namespace kyv
