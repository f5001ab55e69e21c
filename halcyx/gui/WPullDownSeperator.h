#pragma once
// A separator line between the items of a pull-down menu.
#include "halcyx/gui/WListItem.h"

namespace halcyx {

class WPullDownSeperator : public WListItem {
public:
    // A separator of the size (a width <= 0 fills the menu), no callbacks.
    explicit WPullDownSeperator(const Point& size);
    ~WPullDownSeperator() override;
    // Two faint lines across the middle.
    void draw(DrawContext& context) override;
    // True: what lies below shows through.
    bool isTransparent() const override;
};

} // namespace halcyx
