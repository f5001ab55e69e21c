#pragma once
// A scroller between an up arrow and a down arrow; each arrow click moves
// the scroller one line step. The bar's client receives the scroller's
// ScrollEvents with the scroller as their source.
#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class ButtonPressEvent;
class WImageButton;
class WScroller;

class WScrollBar : public WWindow {
public:
    // Arrows of the bar's width at both ends, the scroller between them.
    WScrollBar(WWindow* parent, const Rect& rect, const EventCallback& scrollCallback);
    ~WScrollBar() override;

    // True: the bar itself draws nothing.
    bool isTransparent() const override;
    // Passes the colour to the arrows and the scroller (the bar keeps its own).
    void setColor(const ColorVector& color) override;
    // Lays the arrows and the scroller out for the bar's size.
    void layout() override;

    WScroller* scroller() const { return scroller_; }
    WImageButton* upButton() const { return upButton_; }
    WImageButton* downButton() const { return downButton_; }

private:
    // Arrow clicks: one line step up or down unless the scroller is being dragged.
    void onStepUp(const ButtonPressEvent& event);
    void onStepDown(const ButtonPressEvent& event);

    WScroller* scroller_ = nullptr;
    WImageButton* upButton_ = nullptr;
    WImageButton* downButton_ = nullptr;
};

} // namespace halcyx
