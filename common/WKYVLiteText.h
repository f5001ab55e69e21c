#pragma once
// A themed label in the style's game text colour and its lite font.
#include <cstdint>

#include "common/WKYVText.h"

namespace kyv {

class WKYVLiteText : public WKYVText {
public:
    // A label in "color_kyvText" and "font_lite".
    WKYVLiteText(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::WideString& text, int32_t alignment);
    ~WKYVLiteText() override;
};

} // namespace kyv
