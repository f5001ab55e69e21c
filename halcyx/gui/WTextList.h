#pragma once
// A scrolling pane of marked-up text: it owns the laid-out text and a
// vertical scroll bar along its right edge, and keeps the newest line in
// view while it is scrolled to the end.
#include <cstdint>
#include <memory>

#include "halcyx/gui/FormattedText.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class ScrollEvent;
class WScrollBar;

class WTextList : public WWindow {
public:
    // Width of the scroll bar in pixels.
    static constexpr int32_t ScrollBarWidth = 11;

    // An empty pane with the font, following the end of its text.
    WTextList(WWindow* parent, const Rect& rect, Font* font);
    // Deletes the text when it owns it.
    ~WTextList() override;

    // Draws the visible lines (centred vertically when short and asked to).
    void draw(DrawContext& context) override;
    // True: the pane has no background.
    bool isTransparent() const override;
    // replaceText with mode 0 (the window's own text is not used).
    void setText(const WideString& text) override;
    // The text's font; lines already laid out keep theirs.
    void setFont(Font* font) override;
    // Scrolls 30 pixels per notch; consumed.
    uint8_t onMouseWheel(const Point& point, float delta, KeyModifiers modifiers) override;
    // After a resize: moves the scroll bar, sets the wrap width, updates the range.
    void layout() override;

    // Appends marked-up text; mode 0 then shows the top, others keep the offset.
    void appendText(const WideString& text, int32_t mode);
    // Clears the text, then appends; mode 0 shows the top.
    void replaceText(const WideString& text, int32_t mode);
    // The text colour from here on (and the scroll bar's colour on request).
    void setTextColor(const ColorVector& colour, bool alsoScrollBar);
    // Whether a short text is centred vertically.
    void setOption(bool centreWhenShort);
    // Scrolls to an offset (limited to the range); atEnd follows it.
    void scrollTo(int32_t offset);
    // The scroll bar moved.
    void onScroll(const ScrollEvent& event);
    // Shows the bar, limits the offset and hands the range to the scroll bar.
    void updateScroll();

    FormattedText& formattedText() const { return *formattedText_; }
    WScrollBar* scrollBar() const { return scrollBar_; }
    int32_t scrollOffset() const { return scrollOffset_; }
    // The largest offset: max(0, text height - pane height).
    int32_t largestOffset() const;
    bool atEnd() const { return atEnd_; }
    bool centreWhenShort() const { return centreWhenShort_; }
    bool ownsText() const { return ownsText_; }
    float opacity() const { return opacity_; }
    void setOpacity(float opacity) { opacity_ = opacity; }

private:
    WScrollBar* scrollBar_ = nullptr;
    std::unique_ptr<FormattedText> formattedText_;
    float opacity_ = 1.0f;
    bool centreWhenShort_ = true;
    int32_t scrollOffset_ = 0;
    bool ownsText_ = true;
    bool atEnd_ = true;
};

} // namespace halcyx
