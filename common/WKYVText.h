#pragma once
// The game's plain label: a WText in the style's console green and console
// font. The medium, large and lite labels derive from it. A label given a
// rectangle lower than its font reaches as far above and below it as the font
// needs, so that nothing of its letters is cut; its text stays centred on the
// rectangle given, and the rectangle given is what the label's position, size
// and mouse area stand for.
#include <cstdint>

#include "halcyx/gui/WText.h"

namespace kyv {

class WKYVText : public halcyx::WText {
public:
    // A label in "color_consoleGreen" and "font_console".
    WKYVText(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::WideString& text, int32_t alignment);
    ~WKYVText() override;

    // The font, with the window fitted to it around the rectangle given.
    void setFont(halcyx::Font* font) override;
    // The given rectangle's top-left corner moves to the point.
    void moveTo(const halcyx::Point& point) override;
    // The given rectangle takes the size; the window fits the font around it.
    void setSize(const halcyx::Point& size) override;

    // Rows the window reaches above the rectangle given, and that rectangle's height.
    int32_t overhangAbove() const { return above_; }
    int32_t givenHeight() const { return givenHeight_; }

private:
    // Makes the window as high as the font, centred on the rectangle given, when the font is the higher.
    void fitToFont();

    int32_t above_ = 0;
    int32_t givenHeight_ = 0;
};

} // namespace kyv
