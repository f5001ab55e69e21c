#include "game/net/Network.h"

namespace kyv {

bool Network::wasLobbyLaunched()
{
    return false;
}

void Network::lobbyConnect()
{
    // The session transport of the multiplayer game connects here.
}

halcyx::RefPtr<Network> createTcpNetwork()
{
    return halcyx::makeRef<Network>();
}

} // namespace kyv
