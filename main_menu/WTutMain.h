#pragma once
// The tutorial menu: the four tutorial missions and back to the single-player
// menu; Escape goes back, Alt+L quick-loads. Created with the menu manager as
// parent it replaces the current front-end screen.
#include <cstdint>

#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
}

namespace kyv {

class WTutMain : public halcyx::WWindow {
public:
    // The number of tutorial missions.
    static constexpr int32_t kTutorialCount = 4;

    // The 800 x 600 menu under the parent (the menu manager).
    explicit WTutMain(halcyx::WWindow* parent);
    ~WTutMain() override;

    // A new single-player menu under the menu manager; the code is not used.
    void requestClose(int32_t code) override;
    // Escape: back; Alt+L: the quick load; every key is consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    // Plays the tutorial mission of the index (0 to 3) on a local server, then a new tutorial menu.
    void startTutorial(int32_t index);
    // The mission file of the tutorial of the index.
    static const char* missionFile(int32_t index);

private:
    template <int32_t Index> void onTutorial(const halcyx::Event&) { startTutorial(Index); }
};

} // namespace kyv
