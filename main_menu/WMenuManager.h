#pragma once
// The full-screen black window that holds the front end's one current
// screen: the title screen, a front-end screen, a game's client window or an
// end screen. Every window created with it as parent replaces the screen
// shown before and is centred.
#include <cstdint>

#include "halcyx/window/WWindow.h"

namespace kyv {

class WMenuManager : public halcyx::WWindow {
public:
    // Covers the parent, builds the first title screen and takes the focus.
    explicit WMenuManager(halcyx::WWindow* parent);
    ~WMenuManager() override;

    // Fills the manager with opaque black.
    void draw(halcyx::DrawContext& context) override;
    // Passes the request on to the screen with Cancel; never closes itself.
    // Without a screen: the fatal report "Menu did not exit correctly!!".
    void requestClose(int32_t code) override;
    // Closes the current screen (Cancel), links the new one and centres it.
    void addChild(halcyx::WWindow* child, bool atBottom = false) override;
    // Takes the new size and centres the screen.
    void onParentResized(const halcyx::Point& size) override;

    // Centres the current screen in the manager.
    void centreScreen();
};

} // namespace kyv
