#pragma once
// A static label: the window's text drawn by the style in the window's
// rectangle with an alignment, a font and the window colour. The mouse
// passes through it.
#include <cstdint>

#include "halcyx/window/WWindow.h"

namespace halcyx {

class WText : public WWindow {
public:
    // A label in the style's console font and window text colour.
    WText(WWindow* parent, const Rect& rect, const WideString& text, int32_t alignment);
    // The same with the font given.
    WText(WWindow* parent, const Rect& rect, const WideString& text, Font* font, int32_t alignment);
    ~WText() override;

    // The style's text drawing over (0, 0, width, height), not underlined.
    void draw(DrawContext& context) override;
    // True: what lies below shows through.
    bool isTransparent() const override;
    // False: never under the mouse.
    bool hitTest(const Point& point) const override;
    // Stores the label font (null: the style's normal font); no repaint.
    void setFont(Font* font) override;
    // Repaints.
    void onTextChanged() override;
    // Stores the alignment and repaints when it differs.
    void setAlignment(int32_t alignment);

    int32_t alignment() const { return alignment_; }
    Font* labelFont() const { return labelFont_; }

protected:
    int32_t alignment_;
    Font* labelFont_ = nullptr;
};

} // namespace halcyx
