#pragma once
// The options screen, 800 x 600. From the title screen and the campaign it
// runs modally and leaves with Cancel; in a mission it is a panel of the
// in-game main window, which says how it leaves. Not built yet: it shows the
// "not available yet" box and leaves when the box is closed.
#include <functional>
#include <utility>

#include "game/gui/WNotAvailableScreen.h"

namespace kyv {

class WOptionsWindow : public WNotAvailableScreen {
public:
    // The screen at (0, 0, 800, 600) of the parent.
    explicit WOptionsWindow(halcyx::WWindow* parent);
    ~WOptionsWindow() override;

    // What leaving does instead of closing with Cancel (the in-game main window
    // changes its panel mode, which closes this screen); empty: close.
    void setLeaveAction(std::function<void()> action) { leaveAction_ = std::move(action); }

protected:
    // The leave action when one is set, else close with Cancel.
    void leave() override;

private:
    std::function<void()> leaveAction_;
};

} // namespace kyv
