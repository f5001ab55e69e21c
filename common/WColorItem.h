#pragma once
// A colour chip row: a rectangle of one colour that grows by 2 pixels on
// every side while the pointer is over it. Released on, it reports itself
// and closes the menu that holds it.
#include <cstdint>

#include "halcyx/gui/WListItem.h"
#include "halcyx/math/ColorVector.h"

namespace kyv {

class WColorItem : public halcyx::WListItem {
public:
    // A chip of the size showing the colour; index is its place in the source list;
    // inset leaves 8 pixels free at the left and the right.
    WColorItem(const halcyx::Point& size, const halcyx::EventCallback& selectCallback,
               const halcyx::EventCallback& activateCallback, const halcyx::ColorVector& swatchColor, int32_t index,
               bool inset);
    ~WColorItem() override;

    // The colour rectangle, 2 pixels smaller on every side unless the pointer is over it.
    void draw(halcyx::DrawContext& context) override;
    // True: what lies below shows through.
    bool isTransparent() const override;
    // Consumed; a press alone chooses nothing.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Activates the chip; consumed.
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Repaint so the chip follows the pointer.
    void onMouseEnter(const halcyx::Point& point) override;
    void onMouseLeave() override;
    // Fires the activate callback, then closes the holding menu (Cancel).
    void activate() override;
    using halcyx::WListItem::activate;

    const halcyx::ColorVector& swatchColor() const { return swatchColor_; }
    int32_t index() const { return index_; }
    bool inset() const { return inset_; }

private:
    halcyx::ColorVector swatchColor_;
    int32_t index_ = 0;
    bool inset_ = false;
};

} // namespace kyv
