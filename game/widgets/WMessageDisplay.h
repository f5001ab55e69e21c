#pragma once
// The in-game message panel: a box of current messages over its whole area
// and a hidden history box over its upper half. The boxes keep the sizes
// they were built with.
#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WCurrentTextBox;
class WTextBox;

class WMessageDisplay : public halcyx::WWindow {
public:
    // Builds both boxes for the rectangle.
    WMessageDisplay(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WMessageDisplay() override;

    // True: the screen below shows through.
    bool isTransparent() const override;

    // Hears of each message the current box drops (nothing is done with it).
    void messageExpired(const halcyx::WideString& text);

    WCurrentTextBox* currentBox() const { return currentBox_; }
    WTextBox* historyBox() const { return historyBox_; }

private:
    WCurrentTextBox* currentBox_ = nullptr;
    WTextBox* historyBox_ = nullptr;
};

} // namespace kyv
