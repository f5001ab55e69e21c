#pragma once
// The tool tip: green console text on a half-transparent black box beside
// the mouse. The window manager owns it, links it into the root, moves it to
// the mouse and sets its text; the tip looks the text up in the help table,
// sizes itself to the text and keeps itself on the screen.
#include "halcyx/window/WWindow.h"

namespace halcyx {
class WTextList;
}

namespace kyv {

class WPopupHelp : public halcyx::WWindow {
public:
    // A hidden tip without parent, drawn with the style's console font and green.
    explicit WPopupHelp(halcyx::Style* style);
    ~WPopupHelp() override;

    // The black ground and the green frame; the text list draws the text.
    void draw(halcyx::DrawContext& context) override;
    // Nothing: the tip shows itself once its text is set.
    void onShow() override;
    // Empty text hides the tip; any other text is looked up, laid out, sized, placed and shown.
    void onTextChanged() override;

    halcyx::WTextList* textList() const { return textList_; }

private:
    halcyx::WTextList* textList_ = nullptr;
    // The style given at construction; linking into the root does not change the tip's look.
    halcyx::Style* helpStyle_ = nullptr;
};

} // namespace kyv
