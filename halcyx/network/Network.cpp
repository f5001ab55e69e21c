#include "halcyx/network/Network.h"

namespace halcyx {

void Network::Handler::playerJoined(Peer)
{
}

void Network::Handler::playerLeft(Peer)
{
}

void Network::Handler::sessionLost()
{
}

void Network::Handler::receive(const void*, size_t, Peer)
{
}

Network::Peer Network::newPeer()
{
    static Peer last = noPeer;
    if (++last == noPeer)
        ++last; // after 2^32 - 1 players the ids wrap, never to 0
    return last;
}

} // namespace halcyx
