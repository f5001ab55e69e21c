#include "game/gui/WNotAvailableScreen.h"

#include "game/gui/NotAvailable.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

WNotAvailableScreen::WNotAvailableScreen(halcyx::WWindow* parent, const halcyx::Rect& rect) : WWindow(parent, rect)
{
    // A timer rather than the constructor or an update: the box runs modally,
    // and a modal run started from a poll nests cleanly.
    boxTimer_.start(halcyx::EventCallback(this, &WNotAvailableScreen::showBox), 1, false);
}

WNotAvailableScreen::~WNotAvailableScreen() = default;

void WNotAvailableScreen::showBox(const halcyx::Event&)
{
    if (isClosing())
        return;
    showNotAvailable(this);
    // Closed while the box was up: that close stands.
    if (!isClosing())
        leave();
}

void WNotAvailableScreen::leave()
{
    requestClose(halcyx::kExitCancel);
}

} // namespace kyv
