#pragma once
// The pause window of panel mode 13: the pause picture with "paused" and
// "press any key" on it. It holds the mouse while it is open; any key or
// released mouse button closes the panels, which ends the pause.
#include <cstdint>

#include "halcyx/gui/WPicture.h"

namespace kyv {

class WGameMain;

class WPauseWin : public halcyx::WPicture {
public:
    // The picture at the main window's top left with its two texts; takes the mouse.
    explicit WPauseWin(WGameMain* main);
    ~WPauseWin() override;

    // Any key closes the panels; handled.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Any released button closes the panels; handled.
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

private:
    WGameMain* main_;
};

} // namespace kyv
