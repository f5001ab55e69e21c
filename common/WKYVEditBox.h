#pragma once
// The game's text entry: an edit box without frame or fill, its text, its
// selection and its caret drawn in the console green over the screen's art.
#include "halcyx/gui/WEditBox.h"

namespace kyv {

class WKYVEditBox : public halcyx::WEditBox {
public:
    // As the engine box: parent, rectangle, text, change callback.
    WKYVEditBox(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::WideString& text,
                const halcyx::EventCallback& changeCallback);
    ~WKYVEditBox() override;

    // The selection, the text and the caret in the console green.
    void draw(halcyx::DrawContext& context) override;
    // True: the art behind the box shows through.
    bool isTransparent() const override;

    // Draws any edit box in the themed look, darkening its area first on request.
    static void drawThemed(halcyx::WEditBox& box, halcyx::DrawContext& context, bool darkBacking,
                           bool masked = false);
    // Draws every character as "*" (a password); the text itself is unchanged.
    void setMasked(bool masked) { masked_ = masked; }
    bool isMasked() const { return masked_; }

private:
    bool masked_ = false;
};

} // namespace kyv
