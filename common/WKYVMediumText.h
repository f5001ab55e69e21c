#pragma once
// A themed label in the style's game text colour and its medium font.
#include <cstdint>

#include "common/WKYVText.h"

namespace kyv {

class WKYVMediumText : public WKYVText {
public:
    // A label in "color_kyvText" and "font_medium".
    WKYVMediumText(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::WideString& text,
                   int32_t alignment);
    ~WKYVMediumText() override;
};

} // namespace kyv
