#pragma once
// A label of the hardware render: text in the render's texture font at a
// screen point, in one colour, drawn at the flush over everything else.
#include <cstdint>

#include "halcyx/display/directx7/RenderItem.h"
#include "halcyx/math/Rect.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class DD7Font;

class RenderItem_String : public RenderItem {
public:
    // The longest text drawn (six vertices a character must stay within 32700).
    static constexpr uint32_t kMaxLength = 5450;

    // The text with its top left at (x, y) in the colour (ARGB), within the clip.
    RenderItem_String(DD7Font* font, int32_t x, int32_t y, uint32_t argb, const WideString& text, const Rect& clip);
    ~RenderItem_String() override;

    // "String".
    const char* type() const override;
    // Two triangles per glyph that meets the clip horizontally, one draw call.
    void draw(DD7Display& display) override;

    // The text and where it goes.
    const WideString& text() const { return text_; }
    int32_t x() const { return x_; }
    int32_t y() const { return y_; }
    uint32_t colour() const { return colour_; }

private:
    RefPtr<DD7Font> font_;
    int32_t x_;
    int32_t y_;
    uint32_t colour_;
    WideString text_;
    Rect clip_;
};

} // namespace halcyx
