#pragma once
// A themed label that takes the mouse: a click plays the text sound and
// reports a WindowEvent. It can light up in a highlight colour and carry a
// second, right-hand column of text.
#include <cstdint>

#include "common/WKYVText.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/math/ColorVector.h"

namespace kyv {

class WKYVSelectText : public WKYVText {
public:
    // A console-green label that reports clicks through the callback.
    WKYVSelectText(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& clickCallback,
                   const halcyx::WideString& text, int32_t alignment);
    ~WKYVSelectText() override;

    // The main text and, with a second column, the second text.
    void draw(halcyx::DrawContext& context) override;
    // True: what lies below shows through.
    bool isTransparent() const override;
    // Inside the rectangle the label was given.
    bool hitTest(const halcyx::Point& point) const override;
    // Any button: the text sound, then the click report; consumed.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // Draws both texts in the highlight colour (repaints on a change).
    void setHighlighted(bool highlighted);
    // The colour of both texts while highlighted (repaints on a change).
    void setHighlightColor(const halcyx::ColorVector& color);
    // The second text's colour while not highlighted (repaints on a change).
    void setSecondColor(const halcyx::ColorVector& color);
    // The second column's text (repaints on a change).
    void setSecondText(const halcyx::WideString& text);

    bool isHighlighted() const { return highlighted_ != 0; }
    const halcyx::ColorVector& highlightColor() const { return highlightColor_; }
    const halcyx::ColorVector& secondColor() const { return secondColor_; }
    const halcyx::WideString& secondText() const { return secondText_; }

    // Where the second text starts; it is drawn only when this is above 0.
    // Screens set it directly before giving a second text.
    int32_t secondColumn = 0;

protected:
    // Reports a click: a WindowEvent naming the label.
    void fireClick();

private:
    uint8_t highlighted_ = 0;
    halcyx::ColorVector highlightColor_;
    halcyx::ColorVector secondColor_;
    halcyx::WideString secondText_;
    halcyx::EventCallback clickCallback_;
};

} // namespace kyv
