#pragma once
// An integer entry in the game's look: the art behind it darkened, the number,
// selection and caret drawn in the console green, no frame.
#include "halcyx/gui/WIntBox.h"

namespace kyv {

class WKYVIntBox : public halcyx::WIntBox {
public:
    // As the engine box: parent, rectangle, integer value, change callback.
    WKYVIntBox(halcyx::WWindow* parent, const halcyx::Rect& rect, int32_t value,
               const halcyx::EventCallback& changeCallback);
    ~WKYVIntBox() override;

    // Darkens the area (even when empty), then the themed text, selection and caret.
    void draw(halcyx::DrawContext& context) override;
    // True: the art behind the box shows through.
    bool isTransparent() const override;
};

} // namespace kyv
