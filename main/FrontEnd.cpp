/*
 * Finds the application behind the root window and runs its loop until it is told to quit. A
 * listener that lives on the stack for the length of the loop turns the display's close event into
 * that quit request.
 */
#include "main/FrontEnd.h"

#include "halcyx/app/Application.h"
#include "halcyx/display/DisplayCloseEvent.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/window/WWindowManager.h"

namespace kyv {

namespace {

// With no title screen yet, closing the display's window ends the game.
class CloseQuits : public halcyx::EventHandler {
public:
    explicit CloseQuits(halcyx::Application& application) : application_(application)
    {
        halcyx::eventManager.addListener(halcyx::EventCallback(this, &CloseQuits::onClose),
                                         halcyx::DisplayCloseEvent::eventTypeId);
    }
    void onClose(const halcyx::DisplayCloseEvent&) { application_.quit(); }

private:
    halcyx::Application& application_;
};

} // namespace

void runGameFrontEnd(halcyx::WWindow* root)
{
    auto* manager = dynamic_cast<halcyx::WWindowManager*>(root);
    if (!manager || !manager->application())
        return;
    // The callback registered in the constructor points at this object, so it has to stay in scope
    // until the loop returns.
    CloseQuits closeQuits(*manager->application());
    bool running = true;
    manager->application()->loop(running);
}

} // namespace kyv
