#pragma once
// The single-player menu: tutorials, a new campaign, loading a saved game,
// back to the title screen; Escape goes back, Alt+L quick-loads. Created with
// the menu manager as parent it replaces the current front-end screen.
#include <cstdint>

#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
}

namespace kyv {

class WSingleMain : public halcyx::WWindow {
public:
    // The 800 x 600 menu under the parent (the menu manager).
    explicit WSingleMain(halcyx::WWindow* parent);
    ~WSingleMain() override;

    // A new title screen under the menu manager; the code is not used.
    void requestClose(int32_t code) override;
    // Escape: back; Alt+L: the quick load; every key is consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    // A new tutorial menu under the menu manager.
    void onTutorials(const halcyx::Event& event);
    // Reads the standard campaign and goes on to character selection; an error box when it cannot be read.
    void startNewCampaign();
    // The load screen; a chosen game runs, then this menu comes back.
    void onLoad(const halcyx::Event& event);

private:
    void onNewCampaign(const halcyx::Event& event);
};

} // namespace kyv
