#pragma once
// The game client's end of a session: one network (a held reference), the
// session joined on it, and the network's events, which reach this object's
// handler operations during poll. Those do nothing here; the game client
// overrides them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halcyx/memory/RefCount.h"
#include "halcyx/network/Network.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class NetworkClient : public halcyx::Network::Handler {
public:
    NetworkClient() = default;
    // Leaves the session and gives the network back.
    ~NetworkClient() override;
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // Installs a new null network (the local server's partner).
    void connectLocal();
    // Disconnects, then installs the network, opening it with the address when it is closed.
    void setNetwork(halcyx::Network* network, const halcyx::WideString& address);
    // Leaves, closes and gives back the network.
    void disconnect();
    // The network's joinable sessions.
    void getSessions(std::vector<halcyx::Network::Session*>& out);
    // Joins the session with this client as the handler.
    void join(const halcyx::WideString& password, const halcyx::Network::Session* session);
    // Leaves the session (the network stays).
    void leave();
    // Sends one message to the host; false without a network or when refused.
    bool send(const void* data, size_t length, bool guaranteed);
    // Polls the network until nothing is left (at most maxPollMessages at a time).
    void poll();

    // The network (null when none).
    halcyx::Network* network() const { return network_.get(); }
    // A session has been joined and not left.
    bool isJoined() const { return joined_ != 0; }

    // Messages one poll hands on at most; the rest wait for the next poll.
    static constexpr int32_t maxPollMessages = 4096;

private:
    halcyx::RefPtr<halcyx::Network> network_;
    uint8_t joined_ = 0;
};

} // namespace kyv
