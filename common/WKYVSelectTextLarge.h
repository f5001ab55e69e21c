#pragma once
// A clickable themed label in the game text colour and the large font; its
// second text and highlight keep the select label's colours.
#include <cstdint>

#include "common/WKYVSelectText.h"

namespace kyv {

class WKYVSelectTextLarge : public WKYVSelectText {
public:
    // A select label in "color_kyvText" and "font_large".
    WKYVSelectTextLarge(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& clickCallback,
                        const halcyx::WideString& text, int32_t alignment);
    ~WKYVSelectTextLarge() override;
};

} // namespace kyv
