/*
 * Closes its window with Cancel on Escape and leaves the other keys to the base window.
 */
#include "game/net/WGameMain.h"

#include "halcyx/window/ExitCode.h"

namespace kyv {

namespace {

// The engine's key code of Escape.
constexpr uint8_t kEscapeKey = 11;

} // namespace

WGameMain::WGameMain(halcyx::WWindow* parent, const halcyx::Rect& rect) : ClientWindow(parent, rect)
{
}

bool WGameMain::onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers)
{
    // Returning true reports the key as handled, so the base class does not see Escape.
    if (keyCode == kEscapeKey) {
        requestClose(halcyx::kExitCancel);
        return true;
    }
    return ClientWindow::onKeyPress(keyCode, character, modifiers);
}

} // namespace kyv
