#pragma once
// The tutorial menu. Created with the menu manager as parent it replaces the
// current front-end screen. Not built yet: it shows the "not available yet"
// box and then returns to a new title screen.
#include "game/gui/WNotAvailableScreen.h"

namespace kyv {

class WTutMain : public WNotAvailableScreen {
public:
    // The screen, 800 x 600, under the parent.
    explicit WTutMain(halcyx::WWindow* parent);
    ~WTutMain() override;

protected:
    // Back to a new title screen under the menu manager.
    void leave() override;
};

} // namespace kyv
