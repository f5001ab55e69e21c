#pragma once
// A themed label in the style's game text colour and its large font.
#include <cstdint>

#include "common/WKYVText.h"

namespace kyv {

class WKYVLargeText : public WKYVText {
public:
    // A label in "color_kyvText" and "font_large".
    WKYVLargeText(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::WideString& text, int32_t alignment);
    ~WKYVLargeText() override;
};

} // namespace kyv
