#pragma once
// A scrolling list of text lines in the console font on a raised panel, with
// a scroll bar along the right edge that shows only when the lines do not fit.
// While the view is at the end, new lines keep the newest one in view.
#include <cstdint>
#include <vector>

#include "halcyx/math/ColorVector.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Font;
class ScrollEvent;
class WScrollBar;
} // namespace halcyx

namespace kyv {

class WTextBox : public halcyx::WWindow {
public:
    // An empty box with its (hidden) scroll bar.
    WTextBox(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WTextBox() override;

    // The panel and the lines in view.
    void draw(halcyx::DrawContext& context) override;

    // Appends one line; follows it when the view was at the end.
    void addLine(const halcyx::WideString& text);

    const std::vector<halcyx::WideString>& lines() const { return lines_; }
    halcyx::WScrollBar* scrollBar() const { return scrollBar_; }
    int32_t lineHeight() const { return lineHeight_; }

private:
    // Repaints on every scroll.
    void onScroll(const halcyx::ScrollEvent& event);
    // Shows the scroll bar exactly when the range does not fit in a page.
    void updateScrollBar();

    std::vector<halcyx::WideString> lines_;
    halcyx::WScrollBar* scrollBar_ = nullptr;
    halcyx::Font* lineFont_ = nullptr;
    int32_t lineHeight_ = 0;
    halcyx::ColorVector textColor_{0.0f, 0.0f, 0.0f};
};

} // namespace kyv
