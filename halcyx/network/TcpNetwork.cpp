#include "halcyx/network/TcpNetwork.h"

#include "halcyx/network/XNetwork.h"

namespace halcyx {

RefPtr<Network> createTcpNetwork()
{
    return makeRef<TcpNetwork>();
}

WideString TcpNetwork::className() const
{
    return WideString("TcpNetwork");
}

bool TcpNetwork::wasLobbyLaunched()
{
    return false;
}

bool TcpNetwork::lobbyConnect(Handler*)
{
    return false;
}

WideString TcpNetwork::lobbyPlayerName()
{
    return WideString();
}

void TcpNetwork::open(const WideString&)
{
    throw XNetwork("net_noConnection");
}

void TcpNetwork::close()
{
    leave();
    address_ = WideString();
    open_ = 0;
}

void TcpNetwork::host(const WideString&, int32_t, const WideString&, Handler*)
{
    throw XNetwork("net_noConnection");
}

void TcpNetwork::join(const WideString&, const Session*, Handler*)
{
    throw XNetwork("net_noConnection");
}

void TcpNetwork::leave()
{
    inSession_ = 0;
    hosting_ = 0;
    sessionName_ = WideString();
    password_ = WideString();
}

void TcpNetwork::getSessions(std::vector<Session*>& out)
{
    out.clear();
    throw XNetwork("net_CnotConnected");
}

void TcpNetwork::setSessionInfo(const WideString&, int32_t, const WideString&, const int32_t*)
{
}

bool TcpNetwork::send(const void*, size_t, Peer, bool)
{
    return true; // in no session: dropped
}

bool TcpNetwork::poll()
{
    return false;
}

int32_t TcpNetwork::latency()
{
    return 1;
}

void TcpNetwork::kickPlayer(Peer)
{
}

} // namespace halcyx
