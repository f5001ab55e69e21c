#pragma once
// The lobby of a game without one (single player, campaign): no controls; it
// starts the game on the local server at once and closes with Ok as soon as
// the start message arrives, so that every game looks like a lobby that
// returned Ok.
#include "game/net/Client.h"

namespace kyv {

class Server;

class WDummyGameSetup : public Client::ClientWindow {
public:
    // The window in the parent, with the client and its local server.
    WDummyGameSetup(halcyx::WWindow* parent, const halcyx::Rect& rect, Client* client, Server* server);

    // Starts the game, forced; a refused start is shown and the window stays open.
    void onUpdate() override;
    // The start arrived: closes with Ok.
    void gameStarting() override;

private:
    Client* client_ = nullptr;
    Server* server_ = nullptr;
};

} // namespace kyv
