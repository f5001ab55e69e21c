#pragma once
// The in-game main window in its least form: it runs modally inside the
// client's window while the client drives the world, and closes with Cancel
// on Escape. Its world view has no scrolling yet: the camera always stands
// at its scroll target.
#include "game/net/Client.h"

namespace kyv {

class WGameMain : public Client::ClientWindow {
public:
    // The window over the rectangle of the parent.
    WGameMain(halcyx::WWindow* parent, const halcyx::Rect& rect);

    // True: the in-game main window.
    bool isGameMain() const override { return true; }
    // Escape closes the game with Cancel.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
};

} // namespace kyv
