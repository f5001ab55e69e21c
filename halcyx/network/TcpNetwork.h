#pragma once
// The TCP/IP kind of network, as far as this build has one: no lobby ever
// launches the game, and opening, hosting or joining fails with
// "net_noConnection", so the screens that start network work show that
// text. The rest behaves as a network that is in no session.
#include "halcyx/network/Network.h"

namespace halcyx {

class TcpNetwork : public Network {
public:
    // A closed network.
    TcpNetwork() = default;
    TcpNetwork(const TcpNetwork&) = delete;
    TcpNetwork& operator=(const TcpNetwork&) = delete;

    WideString className() const override;
    // False.
    bool wasLobbyLaunched() override;
    // False: there is no lobby to connect to.
    bool lobbyConnect(Handler* handler) override;
    // Empty.
    WideString lobbyPlayerName() override;
    // Throws XNetwork "net_noConnection".
    void open(const WideString& address) override;
    // Leaves, then marks the network closed.
    void close() override;
    // Throws XNetwork "net_noConnection".
    void host(const WideString& name, int32_t maxPlayers, const WideString& password, Handler* handler) override;
    // Throws XNetwork "net_noConnection".
    void join(const WideString& password, const Session* session, Handler* handler) override;
    // Clears the session state.
    void leave() override;
    // Clears out; throws XNetwork "net_CnotConnected" (the network never opens).
    void getSessions(std::vector<Session*>& out) override;
    // Nothing: no session is ever hosted.
    void setSessionInfo(const WideString& name, int32_t maxPlayers, const WideString& password,
                        const int32_t* userData) override;
    // True: in no session, every message is dropped.
    bool send(const void* data, size_t length, Peer to, bool guaranteed) override;
    // False: nothing ever arrives.
    bool poll() override;
    // 1, the answer outside a session.
    int32_t latency() override;
    // Nothing.
    void kickPlayer(Peer peer) override;

protected:
    ~TcpNetwork() override = default;
};

// A new TCP/IP network; the holder has the one reference.
RefPtr<Network> createTcpNetwork();

} // namespace halcyx
