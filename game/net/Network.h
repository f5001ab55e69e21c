#pragma once
// The network object that the front end asks whether a lobby program
// launched the game. No lobby launcher exists on this system, so the answer
// is always no and the lobby path is never taken; sessions, players and
// messages come with the multiplayer game.
#include "halcyx/memory/RefCount.h"

namespace kyv {

class Network : public halcyx::Object {
public:
    // True when a lobby program launched the game (never, on this system).
    virtual bool wasLobbyLaunched();
    // Connects the network to the lobby that launched the game (nothing without one).
    virtual void lobbyConnect();

protected:
    ~Network() override = default;
};

// A new network object over TCP/IP; the caller holds the one reference.
halcyx::RefPtr<Network> createTcpNetwork();

} // namespace kyv
