#pragma once
// The game server's end of a session: the networks it hosts on (a held
// reference each, in the order added), the published session description,
// and the networks' events, which reach this object's handler operations
// during poll. Those do nothing here; the game server overrides them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halcyx/memory/RefCount.h"
#include "halcyx/network/Network.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class NetworkServer : public halcyx::Network::Handler {
public:
    NetworkServer() = default;
    // Stops hosting and closes and gives back every network.
    ~NetworkServer() override;
    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;

    // Adds a new null network (the host player's own client comes over it).
    void addLocalNetwork();
    // Opens the network when closed, hosts on it at once while hosting, and adds it.
    void addNetwork(halcyx::Network* network);
    // Closes, removes and gives back the network when it is in the list.
    void removeNetwork(halcyx::Network* network);
    // Closes, removes and gives back every network, front first.
    void removeAllNetworks();
    // Stores the description and hosts on every network, in list order.
    void host(const halcyx::WideString& name, int32_t maxPlayers, const halcyx::WideString& password);
    // Leaves the session on every network.
    void stopHosting();
    // Stores the description and, while hosting, publishes it on every network.
    void setSessionInfo(const halcyx::WideString& name, int32_t maxPlayers, const halcyx::WideString& password);
    // Stores the four user values and, while hosting, publishes them on every network.
    void setSessionData(const std::array<int32_t, 4>& userData);
    // Polls every network once per pass until a pass handles nothing (at most maxPollPasses passes).
    virtual void poll();
    // Sends to every player of every network; true when every network accepted.
    bool broadcast(const void* data, size_t length, bool guaranteed);
    // Sends to one peer through every network; true when every network accepted.
    bool sendTo(const void* data, size_t length, halcyx::Network::Peer to, bool guaranteed);
    // Asks every network to remove the peer.
    virtual void kickPlayer(halcyx::Network::Peer peer);

    // The networks, in the order added.
    const std::vector<halcyx::RefPtr<halcyx::Network>>& networks() const { return networks_; }
    // host has been called and stopHosting not since.
    bool isHosting() const { return hosting_ != 0; }
    // The stored description.
    const halcyx::WideString& sessionName() const { return sessionName_; }
    const halcyx::WideString& password() const { return password_; }
    int32_t maxPlayers() const { return maxPlayers_; }
    const std::array<int32_t, 4>& userData() const { return userData_; }

    // Passes one poll makes at most; what is left waits for the next poll.
    static constexpr int32_t maxPollPasses = 4096;

private:
    std::vector<halcyx::RefPtr<halcyx::Network>> networks_;
    uint8_t hosting_ = 0;
    halcyx::WideString sessionName_;
    halcyx::WideString password_;
    int32_t maxPlayers_ = 0;
    std::array<int32_t, 4> userData_{};
};

} // namespace kyv
