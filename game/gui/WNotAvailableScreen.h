#pragma once
// What a front-end screen that is not built yet shows: nothing, and a
// moment after it appears the "not available yet" box over it; when the box
// is closed the screen leaves (closes with Cancel unless a screen says
// otherwise). The stand-in screens derive from it.
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
}

namespace kyv {

class WNotAvailableScreen : public halcyx::WWindow {
public:
    // A screen of the rectangle under the parent; the box follows at the next poll.
    WNotAvailableScreen(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WNotAvailableScreen() override;

    // The timer's callback: the box, then leave.
    void showBox(const halcyx::Event& event);

protected:
    // Leaves the screen once the box is closed: close with Cancel.
    virtual void leave();

private:
    halcyx::Timer boxTimer_;
};

} // namespace kyv
