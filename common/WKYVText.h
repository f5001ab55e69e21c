#pragma once
// The game's plain label: a WText in the style's console green and console
// font. The medium, large and lite labels derive from it.
#include <cstdint>

#include "halcyx/gui/WText.h"

namespace kyv {

class WKYVText : public halcyx::WText {
public:
    // A label in "color_consoleGreen" and "font_console".
    WKYVText(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::WideString& text, int32_t alignment);
    ~WKYVText() override;
};

} // namespace kyv
