#pragma once
// A select label that lights up while the pointer is over it and reports a
// click on the release rather than the press (and without a sound).
#include <cstdint>

#include "common/WKYVSelectText.h"

namespace kyv {

class WKYVHiliteText : public WKYVSelectText {
public:
    // A select label that acts on release.
    WKYVHiliteText(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& clickCallback,
                   const halcyx::WideString& text, int32_t alignment);
    ~WKYVHiliteText() override;

    // Consumed; nothing else.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Reports the click; consumed.
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Highlights the label.
    void onMouseEnter(const halcyx::Point& point) override;
    // Takes the highlight away.
    void onMouseLeave() override;
};

} // namespace kyv
