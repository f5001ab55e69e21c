/*
 * Keeps one network and a joined flag for the client's side of a session. setNetwork installs the
 * network, join registers this object as its handler, and poll then drives it until it has nothing
 * more or the session ends.
 */
#include "game/net/NetworkClient.h"

#include "halcyx/network/NullNetwork.h"
#include "halcyx/network/XNetwork.h"

namespace kyv {

using halcyx::Network;
using halcyx::WideString;
using halcyx::XNetwork;

NetworkClient::~NetworkClient()
{
    leave();
}

void NetworkClient::connectLocal()
{
    const halcyx::RefPtr<halcyx::NullNetwork> network = halcyx::createNullNetwork();
    setNetwork(network.get(), WideString());
}

void NetworkClient::setNetwork(Network* network, const WideString& address)
{
    // The old network is given up before the new one is checked or opened, so an exception below
    // leaves the client with none.
    disconnect();
    if (!network)
        throw XNetwork("gen_Cparams");
    if (!network->isOpen())
        network->open(address);
    network_.reset(network);
}

void NetworkClient::disconnect()
{
    leave();
    if (network_) {
        network_->close();
        network_.reset();
    }
}

void NetworkClient::getSessions(std::vector<Network::Session*>& out)
{
    if (!network_)
        throw XNetwork("net_CnoNetwork");
    network_->getSessions(out);
}

void NetworkClient::join(const WideString& password, const Network::Session* session)
{
    if (!network_)
        throw XNetwork("net_CnoNetwork");
    network_->join(password, session, this);
    joined_ = 1;
}

void NetworkClient::leave()
{
    // Cleared before the network is told, so the loop in poll stops after a handler that leaves.
    joined_ = 0;
    if (network_)
        network_->leave();
}

bool NetworkClient::send(const void* data, size_t length, bool guaranteed)
{
    if (!network_)
        return false;
    return network_->send(data, length, Network::noPeer, guaranteed);
}

void NetworkClient::poll()
{
    // A handler may leave or disconnect while it runs; the loop looks again each time.
    for (int32_t handled = 0; handled < maxPollMessages && joined_ && network_; ++handled) {
        // This reference keeps the network alive through its own poll when a handler calls
        // disconnect, which drops network_.
        const halcyx::RefPtr<Network> network = network_;
        if (!network->poll())
            break;
    }
}

} // namespace kyv
