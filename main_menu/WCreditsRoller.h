#pragma once
// The credits: a picture with a text in the large font scrolling over its
// whole area at 0.03 pixels per millisecond; the Control keys do not close
// it. The text may go through the bad-word table.
#include "main_menu/WTextRoller.h"

namespace kyv {

class WCreditsRoller : public WTextRoller {
public:
    // Scroll speed in pixels per millisecond.
    static constexpr float scrollSpeed = 0.03f;
    // The left and right Control keys.
    static constexpr uint8_t leftControlKey = 18;
    static constexpr uint8_t rightControlKey = 19;

    // The picture, the text file and whether the bad-word table filters the text.
    WCreditsRoller(halcyx::WWindow* parent, const halcyx::WideString& pictureName,
                   const halcyx::WideString& textFileName, bool filter);
    ~WCreditsRoller() override;
};

} // namespace kyv
