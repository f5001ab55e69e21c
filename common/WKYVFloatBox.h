#pragma once
// A number entry in the game's look: the art behind it darkened, the number,
// selection and caret drawn in the console green, no frame.
#include "halcyx/gui/WFloatBox.h"

namespace kyv {

class WKYVFloatBox : public halcyx::WFloatBox {
public:
    // As the engine box: parent, rectangle, float value, change callback.
    WKYVFloatBox(halcyx::WWindow* parent, const halcyx::Rect& rect, float value,
                 const halcyx::EventCallback& changeCallback);
    ~WKYVFloatBox() override;

    // Darkens the area (even when empty), then the themed text, selection and caret.
    void draw(halcyx::DrawContext& context) override;
    // True: the art behind the box shows through.
    bool isTransparent() const override;
};

} // namespace kyv
