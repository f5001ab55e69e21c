#pragma once
// The game's front end between start-up and shut-down. For now it only runs
// the application loop over the root window until the game is told to quit;
// the title screen and the menu manager come here.
namespace halcyx {
class WWindow;
}

namespace kyv {

// The game run entry: returns when the front end ends (the exit code is set).
void runGameFrontEnd(halcyx::WWindow* root);

} // namespace kyv
