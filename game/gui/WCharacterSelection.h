#pragma once
// Character selection at the start of a new campaign. Created with the menu
// manager as parent it replaces the current front-end screen. Not built yet:
// it shows the "not available yet" box and then goes back the way it was given.
#include <functional>

#include "game/gui/WNotAvailableScreen.h"

namespace kyv {

class WCharacterSelection : public WNotAvailableScreen {
public:
    // The 800 x 600 screen under the parent; back opens the screen to return to.
    WCharacterSelection(halcyx::WWindow* parent, std::function<void()> back);
    ~WCharacterSelection() override;

protected:
    // Opens the screen to return to (which replaces this one).
    void leave() override;

private:
    std::function<void()> back_;
};

} // namespace kyv
