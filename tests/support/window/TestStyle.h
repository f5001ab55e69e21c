#pragma once
// A style for tests, built without the style file: every colour and number
// at its default, no fonts, and a normal cursor of its own (an 8 x 8 opaque
// white square with its hot spot at (2, 3)) unless asked for none.
#include "halcyx/style/Style.h"

namespace windowtest {

using namespace halcyx;

class TestStyle : public Style {
public:
    static constexpr Point kCursorHotSpot{2, 3};
    static constexpr int32_t kCursorSize = 8;

    explicit TestStyle(bool withCursor = true);
    // "testStyle".
    WideString name() const override;
    // Sets the normal font (borrowed by windows; the style holds a reference).
    void setNormalFont(Font* font) { fonts_[NormalFont].reset(font); }
    // Sets the font of a slot, the same way.
    void setFont(FontSlot slot, Font* font) { fonts_[slot].reset(font); }

protected:
    ~TestStyle() override = default;
};

} // namespace windowtest
