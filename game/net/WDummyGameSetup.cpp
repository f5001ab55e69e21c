/*
 * Starts the local server's game from the update loop without asking the player, and closes with
 * Ok when the client's start notice arrives.
 */
#include "game/net/WDummyGameSetup.h"

#include "common/WKYVMessageBox.h"
#include "game/net/Server.h"
#include "halcyx/string/Exception.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

WDummyGameSetup::WDummyGameSetup(halcyx::WWindow* parent, const halcyx::Rect& rect, Client* client, Server* server)
    : ClientWindow(parent, rect), client_(client), server_(server)
{
}

void WDummyGameSetup::onUpdate()
{
    ClientWindow::onUpdate();
    // Each update tries again until the server reports that it is started; without a server
    // nothing happens.
    if (!server_ || server_->isStarted())
        return;
    try {
        server_->startGame(true);
    } catch (const halcyx::XRuntime& error) {
        WKYVMessageBox::showException(this, error);
    }
}

void WDummyGameSetup::gameStarting()
{
    requestClose(halcyx::kExitOk);
}

} // namespace kyv
