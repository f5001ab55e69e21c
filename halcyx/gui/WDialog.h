#pragma once
// A draggable window with a title bar (a coloured strip with a caption) and
// a raised frame; a click outside it while it is modal flashes the title.
#include <cstdint>

#include "halcyx/gui/WDraggableWindow.h"
#include "halcyx/time/Timer.h"

namespace halcyx {

class TimerTickEvent;
class WBackground;
class WText;

class WDialog : public WDraggableWindow {
public:
    // A dialog with the title; the parent's tree must have a style.
    WDialog(WWindow* parent, const Rect& rect, const WideString& title);
    // Stops the flash timer before the window parts go.
    ~WDialog() override;

    // The style's raised panel over the whole dialog.
    void draw(DrawContext& context) override;
    // Passes the new text to the caption.
    void onTextChanged() override;
    // Places the title strip and caption two pixels inside the edges, 16 high.
    void layout() override;
    // Flashes the title.
    void clickedOutside() override;
    // Starts ten flash steps, 25 milliseconds apart.
    void flash();

    int32_t flashCount() const { return flashCount_; }
    WBackground* titleBackground() const { return titleBackground_; }
    WText* titleText() const { return titleText_; }

private:
    // One flash step: alternates the strip between title-bar fill and panel face.
    void onFlashTick(const TimerTickEvent& event);

    Timer flashTimer_;
    int32_t flashCount_ = 0;
    WBackground* titleBackground_ = nullptr;
    WText* titleText_ = nullptr;
};

} // namespace halcyx
