#pragma once
// The quotes: the picture "gui/back/render2.jpg" with the text
// "tables/quotes.txt" in the medium font scrolling over its middle at 0.015
// pixels per millisecond; the Shift keys do not close it.
#include "main_menu/WTextRoller.h"

namespace kyv {

class WQuotesRoller : public WTextRoller {
public:
    // Scroll speed in pixels per millisecond.
    static constexpr float scrollSpeed = 0.015f;
    // The left and right Shift keys.
    static constexpr uint8_t leftShiftKey = 16;
    static constexpr uint8_t rightShiftKey = 17;

    explicit WQuotesRoller(halcyx::WWindow* parent);
    ~WQuotesRoller() override;
};

} // namespace kyv
